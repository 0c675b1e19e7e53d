#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QPointer>

#include "platform/gui/Dialog.h"
#include "workstation/views/GridDrags.h"
#include "workstation/views/GridVisualsBinding.h"

// The column and list visuals tool windows. Neither changes a definition itself: every click
// becomes a command or a message to the bound grid view, which applies it. Their drag handles
// carry "KovColor" and "KovOrder" to other views; their swatches take dropped colours.
namespace olbem {

// What both windows share: swatches painted from the bound view (a VisualsTarget), handles that
// start drags, colour drops on the swatches. Unbound, the controls are disabled and the swatches
// empty; Exit still works.
class VisualsWindow : public platform::gui::Dialog {
    Q_OBJECT

public:
    struct Swatch {
        int control;
        int code; // the attribute code sent with a dropped colour
    };
    VisualsWindow(int templateId, std::vector<DragHandle> handles, std::vector<Swatch> swatches);
    ~VisualsWindow() override;

    bool OnInitDialog() override;
    // The bound view's window; null while unbound or once it is gone.
    platform::gui::Window* BoundView() const { return m_boundWindow.data(); }
    // The colour a swatch shows; nothing while unbound.
    virtual bool SwatchColour(int control, std::uint32_t& colour) const = 0;
    // Repaints the swatches and enables the controls by the binding.
    void RepaintSwatches();
    // A drop of a colour at a point of the window; false when no swatch is there.
    bool DropColour(const QPoint& point, std::uint32_t colour);
    // The swatch under a point of the window, 0 none.
    int SwatchAt(const QPoint& point) const;
    // The drag a handle starts (the view is first asked for what the drag needs).
    HandleDrag PrepareDrag(const DragHandle& handle);

protected:
    // The view bound, null while unbound or once its window is gone; binding null unbinds.
    VisualsTarget* Bound() const { return m_boundWindow ? m_bound : nullptr; }
    void Bind(VisualsTarget* target);
    // What both windows send their view (0 while unbound), the clicks they take, and the main
    // window's colour palette their swatches open.
    platform::gui::LRESULT Send(std::uint32_t msg, platform::gui::WPARAM w,
                                platform::gui::LPARAM l) const;
    static bool Clicked(std::uint32_t msg, platform::gui::WPARAM w);
    static void ShowColourPalette();

    virtual void OnColourDropped(const Swatch& swatch, std::uint32_t colour) = 0;
    virtual HandleDrag DragData(const DragHandle& handle) = 0;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void EnableControls(bool bound);

private:
    VisualsTarget* m_bound = nullptr;
    QPointer<platform::gui::Window> m_boundWindow; // the bound view's end unbinds it
    class ColourTarget;
    std::vector<DragHandle> m_handles;
    std::vector<Swatch> m_swatches;
    std::unique_ptr<ColourTarget> m_target;
    int m_pressed = -1; // the handle under the pressed button
    QRect m_pressedRect;
};

} // namespace olbem
