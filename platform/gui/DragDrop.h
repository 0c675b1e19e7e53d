#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMimeData;
class QWidget;

// Drag and drop in the platform's manner over Qt's: drop targets registered on windows,
// drag-over and drop answered with drop effects, and drags started with DoDragDrop.
//
// Effects: 0 none, 1 copy, 2 move, 4 link, and 8, the workstation's own "delete". Inside
// this process an effect travels as it is (8 rides Qt's move action and comes back to the
// source as 8); a drop into another program reports what Qt reports. A source deletes only
// when its own message tells it to, never because of a returned effect.
namespace platform::gui {

class Window;

constexpr int DROPEFFECT_NONE = 0;
constexpr int DROPEFFECT_COPY = 1;
constexpr int DROPEFFECT_MOVE = 2;
constexpr int DROPEFFECT_LINK = 4;
constexpr int DROPEFFECT_DELETE = 8;

// Key state of a drag (the platform's MK_ bits).
constexpr std::uint32_t MK_LBUTTON = 0x01;
constexpr std::uint32_t MK_RBUTTON = 0x02;
constexpr std::uint32_t MK_SHIFT = 0x04;
constexpr std::uint32_t MK_CONTROL = 0x08;

// The payloads of a drag started here (as MakeMimeData makes them), marked as this
// process's own. The caller hands the data to DoDragDrop.
QMimeData* MakeDragData(const std::map<std::uint32_t, std::string>& payloads);
// True only for data made by MakeDragData in this process (another program's drag, or data
// made any other way, is foreign).
bool IsFromThisProcess(const QMimeData* data);

// What a drop target reads of a drag.
class DataObject {
public:
    explicit DataObject(const QMimeData* data) : m_data(data) {}
    bool IsDataAvailable(std::uint32_t format) const;
    std::optional<std::string> GetData(std::uint32_t format) const;
    bool IsFromThisProcess() const { return platform::gui::IsFromThisProcess(m_data); }
    const QMimeData* MimeData() const { return m_data; }

private:
    const QMimeData* m_data;
};

// A drop target: embedded in its owner window and registered on it; the owner keeps it
// for the window's life (or revokes it). Only drag-over and drop decide anything; entering
// is answered as a drag-over and leaving does nothing unless a target says otherwise.
class DropTarget : public QObject {
public:
    DropTarget();
    ~DropTarget() override;

    // The window accepts drops through this target from now on; false for a null window or
    // one that already has a target.
    bool Register(Window* window);
    void Revoke();
    Window* Owner() const { return m_owner.data(); }

    virtual int OnDragEnter(Window* window, const DataObject& data, std::uint32_t keyState,
                            QPoint point) {
        return OnDragOver(window, data, keyState, point);
    }
    // The drop effect to show.
    virtual int OnDragOver(Window* window, const DataObject& data, std::uint32_t keyState,
                           QPoint point) {
        return DROPEFFECT_NONE;
    }
    virtual void OnDragLeave(Window* window) {}
    // Whether the drop was performed; the effect is the last drag-over's answer.
    virtual bool OnDrop(Window* window, const DataObject& data, int effect, QPoint point) {
        return false;
    }
    // The MK_ key state at the drop being handled (Shift, Ctrl and the buttons).
    std::uint32_t DropKeyState() const { return m_dropKeyState; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<Window> m_owner;
    int m_lastEffect = DROPEFFECT_NONE;
    std::uint32_t m_dropKeyState = 0;
};

// Starts a drag of `data` (taken over) from `source` with the allowed effects, and returns
// the effect the drop ended with: a target of this process reports its own effect; else
// Qt's action (copy 1, move 2, link 4) or 0 when nothing took it.
int DoDragDrop(QMimeData* data, int allowedEffects, QWidget* source);

// In place of Qt's modal drag loop (tests drive the drop themselves); null restores it.
using DragLoop = std::function<void(QMimeData* data, int allowedEffects, QWidget* source)>;
void SetDragLoop(DragLoop loop);

// What a window's registered target makes of a drag, through the same events a real drag
// delivers: the drag-over effect, and for a drop whether it was performed.
struct DropOutcome {
    int effect = DROPEFFECT_NONE;
    bool performed = false;
};
// The modifiers are the keys held during the drag and at the drop.
int SendDragOver(QWidget* window, const QMimeData* data, QPoint point, int allowedEffects,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
DropOutcome SendDrop(QWidget* window, const QMimeData* data, QPoint point, int allowedEffects,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace platform::gui
