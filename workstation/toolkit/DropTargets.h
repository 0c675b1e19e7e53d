#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Window.h"

// The workstation's drop targets: each reads one or two formats of a drag and turns
// drag-over and drop into a private message sent to its owner window, whose answer decides.
//
// Formats as read here (their writers are the grid views, the broker views, the colour
// pickers and the frames):
//   "CnumCucode"  text: symbol ids, each followed by '@'
//   "_VeskStock"  text describing a dragged holding, passed on untouched
//   "_DelSymbols" 12 bytes: the live-object id of the grid view that started the drag
//   "KovColor"    8 bytes; the first 32-bit value (little-endian) is a COLORREF
//   "_MainDoc"    12 bytes: the live-object id of a frame's active document
// A text ends at its first NUL or at the payload's end; a 32-bit payload shorter than 4
// bytes counts as absent. Texts reach the owner as a std::string* valid during the call.
namespace olbem {

// The text of the format, nothing when absent.
std::optional<std::string> DropText(const platform::gui::DataObject& data, const char* format);
// The first 32-bit value of the format, nothing when absent or shorter than 4 bytes.
std::optional<std::uint32_t> DropValue32(const platform::gui::DataObject& data, const char* format);

// "_DelSymbols" naming the source view; "_MainDoc" naming the document.
std::string DelSymbolsPayload(const platform::gui::Window& source);
std::string MainDocPayload(const platform::gui::Document& document);
// The live view a "_DelSymbols" drag of this process names; null otherwise.
platform::gui::View* ResolveDelSymbols(const platform::gui::DataObject& data);
// The live document a "_MainDoc" drag of this process names; null for another program's
// drag, a stale id or anything else.
platform::gui::Document* ResolveMainDoc(const platform::gui::DataObject& data);

// One format named at run time and one message: drag-over asks the owner (message, 0, 0)
// when the drag offers the format; a drop sends (message, 1, first 32-bit value). The drop
// is always reported as not performed, so the source sees no effect. Never set: no effect.
class GOleDropTarget : public platform::gui::DropTarget {
public:
    bool SetFormat(const std::string& format, int message);
    int OnDragOver(platform::gui::Window* window, const platform::gui::DataObject& data,
                   std::uint32_t keyState, QPoint point) override;
    bool OnDrop(platform::gui::Window* window, const platform::gui::DataObject& data, int effect,
                QPoint point) override;

private:
    std::string m_format;
    int m_message = 0;
};

// The order entry: "_VeskStock" (asked with WmSymbolsDropped, 1, &text on drag-over), else
// "CnumCucode" (copy); a drop sends (WmSymbolsDropped, 0, &text) with '@' turned to ';'.
class TOleDropTarget : public platform::gui::DropTarget {
public:
    int OnDragOver(platform::gui::Window* window, const platform::gui::DataObject& data,
                   std::uint32_t keyState, QPoint point) override;
    bool OnDrop(platform::gui::Window* window, const platform::gui::DataObject& data, int effect,
                QPoint point) override;
};

// The main frame: a symbol drag of a grid view of this process shows the delete effect and,
// dropped, posts WmDeleteSymbols to that view, which then deletes what it dragged. Any other
// "_DelSymbols" (another program's, a gone view, forged bytes) is refused.
class TDelDropTarget : public platform::gui::DropTarget {
public:
    int OnDragOver(platform::gui::Window* window, const platform::gui::DataObject& data,
                   std::uint32_t keyState, QPoint point) override;
    bool OnDrop(platform::gui::Window* window, const platform::gui::DataObject& data, int effect,
                QPoint point) override;
};

// The MetaStock export pages: "CnumCucode" when the owner answers non-zero to
// (WmSymbolsDropped2, 0, 0); a drop sends (WmSymbolsDropped2, 1, &text) with '@' turned to ','.
class XOleDropTarget : public platform::gui::DropTarget {
public:
    int OnDragOver(platform::gui::Window* window, const platform::gui::DataObject& data,
                   std::uint32_t keyState, QPoint point) override;
    bool OnDrop(platform::gui::Window* window, const platform::gui::DataObject& data, int effect,
                QPoint point) override;
};

} // namespace olbem
