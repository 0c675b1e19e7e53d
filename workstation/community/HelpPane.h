#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/gui/Window.h"

class QWebEnginePage;
class QWebEngineView;

namespace olbem {

// The small help window: pages of one help folder only, with their training-card links
// (elements with data-tcard="action" and data-name="name") passed to the card handler.
class HelpPane : public platform::gui::Window {
    Q_OBJECT

public:
    explicit HelpPane(std::filesystem::path folder, QWidget* parent = nullptr);
    ~HelpPane() override;

    // Shows the page (a file of the folder) at the fragment, and the window.
    bool ShowPage(const std::filesystem::path& page, const std::string& fragment);
    using Card = std::function<void(int action, const std::string& name)>;
    void SetCard(Card card) { m_card = std::move(card); }
    void OnCard(int action, const QString& name);

    // Inside the folder, after links and "..": what the pane may show.
    bool Allows(const QUrl& url) const;
    QWebEnginePage* Page() const;
    bool IsLoading() const { return m_loading; }
    // Runs a script in the pane's own script world once the page is loaded.
    void RunScript(const QString& script);

private:
    std::filesystem::path m_folder;
    QWebEngineView* m_browser = nullptr;
    Card m_card;
    bool m_loading = false;
};

} // namespace olbem
