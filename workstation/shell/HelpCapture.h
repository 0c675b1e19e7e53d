#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <QPoint>
#include <QPointer>

#include "platform/core/Language.h"
#include "platform/gui/Dialog.h"
#include "workstation/shell/HelpPages.h"
#include "workstation/shell/MainFrame.h"

class QWidget;

namespace olbem {

// The interactive help monitor (dialog 373): in capture mode it shows the help topic of the
// window under the pointer, it shows the contents and the topics of menu items, carries out
// the help pages' training cards and glides the guided pointer.
class Capture : public platform::gui::Dialog, public HelpGuide {
    Q_OBJECT

public:
    static constexpr std::uint32_t kGlideTimer = 1000, kGlideTickMs = 20;
    static constexpr int kGlideSteps = 100;
    static constexpr std::uintptr_t kStopClick = 100, kStopMenu = 1;

    // Messages go to `mainWindow` (the frame; not owned).
    explicit Capture(platform::gui::Window* mainWindow, QWidget* parent = nullptr);
    ~Capture() override;

    bool OnInitDialog() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    void OnTimer(std::uint32_t id) override;

    // Shows a page and gives its window (null when it could not be shown).
    using Display =
        std::function<QWidget*(const std::filesystem::path& page, const std::string& fragment)>;
    void SetDisplay(Display display) { m_display = std::move(display); }
    void SetFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    const std::filesystem::path& Folder() const { return m_folder; }
    void SetLanguage(std::function<platform::Language()> language) {
        m_language = std::move(language);
    }

    // HelpGuide
    void GlideTo(const QPoint& screen, int mode, platform::gui::Window* window) override;
    void RegisterToolbarItem(const Button* item) override;
    void StartCapture() override;
    void ShowContents() override;
    void ShowHelpContext(std::uint32_t id) override;

    // The pointer at that screen point in capture mode.
    void OnCaptureMove(const QPoint& screen);
    // A left button press anywhere: ends a glide and capture mode.
    void OnLeftButtonDown();
    // A training card of a help page: action 0 to 9 and a name of the name table.
    void OnTrainingCard(int action, const std::string& name);

    bool Capturing() const { return m_capturing; }
    bool Gliding() const { return HasTimer(kGlideTimer); }
    const std::string& LastTopic() const { return m_lastTopic; }
    QWidget* HelpWindow() const { return m_helpWindow; }
    // The topic of the window at that screen point; empty when none.
    std::string TopicAt(const QPoint& screen, QWidget** under = nullptr) const;
    // Puts the help window's bottom-left corner on the main window's client area's one.
    void PlaceHelpWindow(QWidget* helpWindow) const;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowTopic(const std::string& topic);
    void EndCapture();
    void EndGlide();
    void ClickMouse(const QPoint& screen);

    platform::gui::Window* m_main;
    Display m_display;
    std::filesystem::path m_folder;
    std::function<platform::Language()> m_language;
    std::map<int, std::string> m_itemNames; // band button command id -> its name
    bool m_capturing = false;
    std::string m_lastTopic;
    QPointer<QWidget> m_helpWindow;
    QPoint m_glideDistance;
    double m_remaining = 0;
    int m_stepNumber = 0;
    QPoint m_glideStart, m_glidePoint;
    int m_glideMode = 0;
    QPointer<platform::gui::Window> m_glideWindow;
    std::uintptr_t m_stop = 0;
    bool m_watchingClicks = false;
};

// WmGuidedPointer's point: x in the low and y in the high 16 bits, each signed (screens
// left of or above the primary one have negative coordinates).
QPoint GuidedPointerPoint(platform::gui::WPARAM w);

} // namespace olbem
