#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <QWidget>

#include "platform/gui/CmdTarget.h"
#include "platform/gui/Messages.h"

// The window base: a QWidget with numbered messages, window timers by id, a control id and
// command routing. Every window of the system derives from it (or wraps one in it).
namespace platform::gui {

class Window : public QWidget, public CmdTarget {
    Q_OBJECT

public:
    using MessageFn = std::function<LRESULT(WPARAM, LPARAM)>;

    explicit Window(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~Window() override;

    // Queues the message; it arrives through WindowProc after the messages posted before
    // it. From another thread use PostToHandle, which checks that the window still lives.
    // A message still queued when the window goes away is dropped.
    void PostMessage(std::uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Delivers the message now (UI thread) and returns the handler's result.
    LRESULT SendMessage(std::uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends the message to every descendant window of this one (depth first, in creation
    // order), not to this window itself.
    void SendMessageToDescendants(std::uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // One handler per message number; a later one replaces it. Derived classes may also
    // override WindowProc and call the base for what they leave.
    void OnMessage(std::uint32_t msg, MessageFn fn);
    virtual LRESULT WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam);
    // What happens to a message nobody handles: WM_TIMER calls OnTimer, WM_COMMAND routes
    // the command (low word of wParam) from this window, WM_CLOSE closes; else 0.
    virtual LRESULT DefWindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam);

    // Window timers by the caller's id; setting a live id again restarts it with the new
    // interval. A killed timer never fires again.
    bool SetTimer(std::uint32_t id, std::uint32_t intervalMs);
    bool KillTimer(std::uint32_t id);
    bool HasTimer(std::uint32_t id) const { return m_timers.count(id) != 0; }
    virtual void OnTimer(std::uint32_t id) {}

    // Control id inside a dialog or parent window; -1 for none (statics without id).
    int GetDlgCtrlID() const { return m_ctrlId; }
    void SetDlgCtrlID(int id) { m_ctrlId = id; }

    // The window's text (caption or control text), UTF-8.
    std::string GetWindowText() const;
    void SetWindowText(const std::string& text);

    // The Window that is this widget or the nearest one above it; null when none.
    static Window* FromWidget(QWidget* widget);

    // A number naming this window while it lives (never reused in the process), for worker
    // threads and for payloads that must not carry pointers.
    std::uint32_t Handle() const { return m_handle; }
    // UI thread: the live window of that number, or null.
    static Window* FromHandle(std::uint32_t handle);
    // Any thread: posts to the window of that number; false when it is gone.
    static bool PostToHandle(std::uint32_t handle, std::uint32_t msg, WPARAM wParam = 0,
                             LPARAM lParam = 0);

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    std::map<std::uint32_t, MessageFn> m_handlers;
    std::map<std::uint32_t, int> m_timers; // our id -> Qt timer id
    std::map<int, std::uint32_t> m_byQtId; // Qt timer id -> our id
    int m_ctrlId = -1;
    std::uint32_t m_handle = 0;
};

// A control's id for widgets that are not Windows (kept as a dynamic property).
int ControlId(const QWidget* widget);
void SetControlId(QWidget* widget, int id);
// The descendant of `parent` with that control id, null when none.
QWidget* FindControl(const QWidget* parent, int id);

} // namespace platform::gui
