/*
 * Embeds a web engine view that shows HTML handed over by the program. Starting a load sets
 * m_loading, and RunScript queues its scripts while that is set. The loadingChanged handler either
 * retries the load or calls OnLoadFinished, which lets the queue run. The channel setup, the page
 * script and RunScript share ApplicationWorld, so they see the same window.bridge while the page's
 * own scripts do not.
 */
#include "workstation/community/HView.h"

#include <QCoreApplication>
#include <QFile>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <utility>

#include "workstation/community/THtml.h"
#include "workstation/toolkit/SharedHelpers.h"

namespace olbem {

const char* const HView::kBaseAddress = "qrc:/qeb/html/";

namespace {

// Only the pane's own loads pass (the program's, which the engine reports as typed): links,
// form posts, script navigations, reloads and frames of a page are refused.
class PanePage : public QWebEnginePage {
public:
    PanePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    bool acceptNavigationRequest(const QUrl&, NavigationType type, bool isMainFrame) override {
        return isMainFrame && type == NavigationTypeTyped;
    }
    // Returning null drops a page's request for a new window.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

// The channel calls the function back only after its handshake, so window.bridge is not yet set
// when this script returns.
QString ChannelScript() {
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString js;
    if (f.open(QIODevice::ReadOnly))
        js = QString::fromUtf8(f.readAll());
    return js + QStringLiteral("\nnew QWebChannel(qt.webChannelTransport, function (c) {"
                               " window.bridge = c.objects; });\n");
}

} // namespace

namespace {
QWebEngineProfile* g_privateProfile = nullptr;
}

QWebEngineProfile* HView::PrivateProfile() {
    if (g_privateProfile == nullptr) {
        // A QWebEngineProfile made without a storage name is off the record.
        g_privateProfile = new QWebEngineProfile;
        g_privateProfile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        g_privateProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        // Deleted as the application ends, before the engine it started (as the browser's).
        qAddPostRoutine([] { delete std::exchange(g_privateProfile, nullptr); });
    }
    return g_privateProfile;
}

HView::HView(QWidget* parent) : View(parent) {
    m_browser = new QWebEngineView(this);
    // Qt wants a page deleted before its profile. The page belongs to the browser widget, so panes
    // must be gone before the application's post routines run.
    auto* page = new PanePage(PrivateProfile(), m_browser);
    m_browser->setPage(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);

    m_channel = new QWebChannel(page);
    page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    QWebEngineScript channel;
    channel.setName(QStringLiteral("qeb-channel"));
    channel.setSourceCode(ChannelScript() + QString::fromUtf8(THtml::PageScript()));
    channel.setWorldId(QWebEngineScript::ApplicationWorld);
    // Injected at document creation, the helpers exist before the page's content is parsed.
    channel.setInjectionPoint(QWebEngineScript::DocumentCreation);
    channel.setRunsOnSubFrames(false);
    page->scripts().insert(channel);

    // Only the ends of the pane's own loads count: a refused navigation ends too.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        const QString scheme = info.url().scheme();
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus ||
            (scheme != QLatin1String("about") && scheme != QLatin1String("qrc") &&
             scheme != QLatin1String("data")))
            return;
        // A navigation the page started (and was refused) cancels the load under way: it ends
        // stopped or failed.
        if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus && !m_html.isNull() &&
            m_retries++ < kMaxRetries) {
            // The counter is tested at 0, 1 and 2, so a page is reloaded up to three times and the
            // fourth failure is accepted as the end. The blank page has a null m_html and is not
            // retried.
            Page()->setHtml(m_html, QUrl(QString::fromLatin1(kBaseAddress)));
            return;
        }
        OnLoadFinished(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
    OnMessage(WmHtmlRequest, [this](platform::gui::WPARAM w, platform::gui::LPARAM l) {
        if (w == 0)
            ShowResource(int(l));
        // The answer is 10 whether or not the resource was found.
        return platform::gui::LRESULT(10);
    });
}

HView::~HView() = default;

QWebEnginePage* HView::Page() const {
    return m_browser->page();
}

void HView::OnInitialUpdate() {
    m_loading = true;
    m_html = QString();
    Page()->setUrl(QUrl(QStringLiteral("about:blank")));
}

// The resource is read before any state changes, which is why a missing one leaves the current
// page and its load alone.
bool HView::ShowResource(int resourceId) {
    std::string html;
    if (!LoadHtmlResource(resourceId, html))
        return false;
    ShowHtml(QString::fromStdString(html));
    return true;
}

// The flag is set before setHtml because loading is asynchronous; a script sent in between would
// otherwise run on the old page. Scripts still waiting are kept and run on the new page.
void HView::ShowHtml(const QString& html) {
    m_loading = true;
    m_html = html;
    m_retries = 0;
    Page()->setHtml(html, QUrl(QString::fromLatin1(kBaseAddress)));
}

// The result is ignored, so waiting scripts run after a failed load too. The flag must be cleared
// first, or RunScript would queue them again, and the queue is moved out so that the loop does not
// walk a container that RunScript can extend. The title is set to the page's address.
void HView::OnLoadFinished(bool) {
    m_loading = false;
    m_title = Page()->url().toString().toStdString();
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& [script, done] : waiting)
        RunScript(script, std::move(done));
}

void HView::RunScript(const QString& script, std::function<void(const QVariant&)> done) {
    if (m_loading) {
        m_waiting.emplace_back(script, std::move(done));
        return;
    }
    if (done)
        Page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                              [done = std::move(done)](const QVariant& v) { done(v); });
    else
        Page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

} // namespace olbem
