#pragma once

#include <string>

#include <QImage>

#include "charting/GShape.h"
#include "charting/SignalMarker.h"

// A signal: a small picture of fixed size pinned by its anchor offset to a (date, value)
// point: a bitmap resource, a text in an ellipse, or a marker the main window supplies.
// Black in the picture is transparent. Record ("Signal", schema 0): the shape record, then
// int32 width, height, design width, design height, signal offset x, y, signal id, has-text,
// CString text, int32 text colour, the FontDef record. Sizes never go below 0.
namespace vantrel {

class Signal : public GShape {
    Q_OBJECT
    QEB_DECLARE_SERIAL(Signal)
public:
    explicit Signal(QWidget* parent = nullptr);

    void Draw(platform::gui::DC& dc, const QRect& rect, platform::gui::COLORREF colour, bool clear,
              bool printing) override;
    int Describe(std::string& out, const std::string& dateFormat) override;
    int TrackHandle(int flags, vantrel::Handle* handle) override;
    void AfterCreate() override;
    void SetSignal(int id, int angle, const QPoint& offset) override;
    QPoint GetAnchorOffset() const override { return QPoint(m_AnchorOffX, m_AnchorOffY); }

    // The signal offset scaled to the size and rotated by the angle: old anchor offset minus
    // the new one (which is stored).
    QPoint RotateAnchor();
    void SetSize(QSize size);
    // The face (marker or text) into rect; 0 when the signal has neither.
    int PaintFace(platform::gui::DC& dc, const QRect& rect, platform::gui::COLORREF colour);
    // The picture the signal shows, black where it is transparent.
    QImage Picture(platform::gui::COLORREF colour);

    SignalMarker* m_Marker = nullptr; // not owned
    std::string m_SigText = "1";
    int m_HasText = 0;

protected:
    std::string* ItemText() override { return &m_SigText; }
    void WriteExtra(platform::Archive& ar) override;
    std::function<void()> ReadExtra(platform::Archive& ar) override;
};

} // namespace vantrel
