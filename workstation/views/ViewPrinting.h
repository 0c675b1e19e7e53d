#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Language.h"
#include "platform/gui/Printing.h"
#include "platform/gui/ViewPrinting.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/GridCommands.h"

// A grid view's pages: Print and Print Preview over the view's rows, the report parameters
// asked before a preview.
namespace platform::gui {
class CmdTarget;
class MDIChildWnd;
class Window;
} // namespace platform::gui

namespace olbem {

class GridPrinter;
class GridViewCore;
class TList;

class GridPrinting : public platform::gui::PrintableView {
public:
    // What the printing needs of its view: the target of the print commands, the window whose
    // timer closes a print-only frame and that owns the report dialog, the core and the pages
    // (GridPrinter), the list, the language of the captions, the query opened again and the
    // frame.
    struct Host {
        platform::gui::CmdTarget& target;
        platform::gui::Window* window = nullptr;
        GridViewCore& core;
        GridPrinter& printer;
        std::function<TList&()> list;
        std::function<platform::Language()> language;
        std::function<bool()> openQuery;
        std::function<platform::gui::MDIChildWnd*()> frame;
    };

    // Adds the print commands to the view.
    explicit GridPrinting(Host host);

    // A view opened only to be printed: its frame closes once the job ends.
    void SetPrintOnly(bool on) { m_printOnly = on; }
    bool PrintOnly() const { return m_printOnly; }

    bool OnPreparePrinting(platform::gui::PrintInfo& info) override;
    void OnBeginPrinting(platform::gui::DC& dc, platform::gui::PrintInfo& info) override;
    void OnPrint(platform::gui::DC& dc, platform::gui::PrintInfo& info) override;
    void OnEndPrinting(platform::gui::DC* dc, platform::gui::PrintInfo& info) override;

    const PrintLayout& Layout() const { return m_layout; }

protected:
    std::string PreviewTitle() const override;

private:
    Host m_host;
    bool m_printOnly = false;
    PrintLayout m_layout;
    platform::gui::PrintJob m_job;
};

} // namespace olbem
