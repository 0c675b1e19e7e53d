#pragma once

#include <string>

#include "charting/GShape.h"

// A text box: a rectangle of fixed size showing one line of text in its own font and colours.
// Record ("Text", schema 0): the shape record, then int32 text colour, CString text,
// int32 width, height, and the FontDef record.
namespace vantrel {

class Text : public GShape {
    Q_OBJECT
    QEB_DECLARE_SERIAL(Text)
public:
    explicit Text(QWidget* parent = nullptr);

    void Draw(platform::gui::DC& dc, const QRect& rect, platform::gui::COLORREF colour, bool clear,
              bool printing) override;
    void Place(const QRect& rect) override;
    // The box hangs from its anchor at its top-left corner, as Place puts it: re-anchoring
    // from the window must give the same point, or the box creeps on every deselection.
    QPoint GetAnchorOffset() const override { return QPoint(0, 0); }
    int PrepareMenu() override { return 1; }
    void Refresh() override;

    std::string m_Text = "New Text";

protected:
    std::string* ItemText() override { return &m_Text; }
    void WriteExtra(platform::Archive& ar) override;
    std::function<void()> ReadExtra(platform::Archive& ar) override;
};

} // namespace vantrel
