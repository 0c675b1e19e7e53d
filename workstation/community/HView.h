#pragma once

#include <deque>
#include <functional>
#include <string>

#include <QString>
#include <QVariant>

#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"

class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// The browser pane of the HTML dialogs: blank until it is given an HTML resource, which it
// shows under one fixed internal address. Its pages cannot navigate anywhere else, and only
// they get the script bridge. Scripts sent before a page has loaded wait for it and then run
// in the order they came.
namespace olbem {

// wParam 0, lParam an HTML resource id; answered with 10.
inline constexpr std::uint32_t WmHtmlRequest = res::WmHtmlRequest;

class HView : public platform::gui::View {
    Q_OBJECT

public:
    // The address the pages are shown under; relative references resolve under it.
    static const char* const kBaseAddress;

    explicit HView(QWidget* parent = nullptr);
    ~HView() override;

    // Shows about:blank.
    void OnInitialUpdate();
    // The resource page of that id in the current language; false when there is none (the
    // pane keeps what it shows).
    bool ShowResource(int resourceId);
    // A page of the program's own making, under the same address and rules.
    void ShowHtml(const QString& html);

    // Runs the script in the pane's own script world (not the page's), when the page showing
    // now or being loaded is ready; the callback gets the script's value.
    void RunScript(const QString& script, std::function<void(const QVariant&)> done = {});
    // Objects the page's scripts may call (bridge.<name> in the pane's script world).
    QWebChannel* Channel() const { return m_channel; }
    QWebEngineView* Browser() const { return m_browser; }
    QWebEnginePage* Page() const;
    bool IsLoading() const { return m_loading; }
    std::string Title() const { return m_title; }

    // The off-the-record profile of every pane.
    static QWebEngineProfile* PrivateProfile();

private:
    void OnLoadFinished(bool ok);

    QWebEngineView* m_browser = nullptr;
    QWebChannel* m_channel = nullptr;
    bool m_loading = false;
    static constexpr int kMaxRetries = 3;
    QString m_html; // the page being loaded
    int m_retries = 0;
    std::deque<std::pair<QString, std::function<void(const QVariant&)>>> m_waiting;
    std::string m_title;
};

} // namespace olbem
