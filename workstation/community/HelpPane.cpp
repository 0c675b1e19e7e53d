/*
 * Shows local help pages in a tool window and carries clicks on their training-card links to a
 * callback. ShowPage puts a path through Allows before loading it, and the page class puts later
 * main-frame navigations through the same check. A script injected into the page catches clicks on
 * data-tcard elements and calls a bridge object over a web channel; the bridge calls OnCard, which
 * runs the handler. Script, channel and RunScript share ApplicationWorld, because objects of one
 * script world are not visible in another.
 */
#include "workstation/community/HelpPane.h"

#include <algorithm>

#include <QFile>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "workstation/community/HView.h"

namespace olbem {

namespace fs = std::filesystem;

namespace {

// What a help page's script may reach: its training cards, and nothing else.
class CardBridge : public QObject {
    Q_OBJECT

public:
    explicit CardBridge(HelpPane* pane) : QObject(pane), m_pane(pane) {}
    Q_INVOKABLE void card(int action, const QString& name) { m_pane->OnCard(action, name); }

private:
    HelpPane* m_pane;
};

// Main-frame navigation goes through the pane's Allows and subframe navigation is refused
// outright. The null from createWindow means a link that asks for a new window opens nothing.
class HelpPage : public QWebEnginePage {
public:
    HelpPage(HelpPane* pane, QObject* parent)
        : QWebEnginePage(HView::PrivateProfile(), parent), m_pane(pane) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return isMainFrame && m_pane->Allows(url);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    HelpPane* m_pane;
};

// Qt's channel library must come before the code that constructs QWebChannel, hence the join.
// window.bridge is filled asynchronously, so a card click before that is cancelled without a call.
// The listener runs in the capture phase, and closest() makes a click on an element inside the
// link count too. A data-tcard of 12 with data-name x ends as card(12, 'x').
QString PaneScript() {
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString js;
    if (f.open(QIODevice::ReadOnly))
        js = QString::fromUtf8(f.readAll());
    return js +
           QStringLiteral(
               "\nnew QWebChannel(qt.webChannelTransport, function (c) {"
               " window.bridge = c.objects; });\n"
               "document.addEventListener('click', function (e) {"
               " var a = e.target && e.target.closest ? e.target.closest('[data-tcard]') : null;"
               " if (!a) return;"
               " e.preventDefault();"
               " var n = parseInt(a.getAttribute('data-tcard'), 10);"
               " if (window.bridge && !isNaN(n))"
               "  window.bridge.help.card(n, a.getAttribute('data-name') || '');"
               "}, true);\n");
}

} // namespace

HelpPane::HelpPane(fs::path folder, QWidget* parent)
    : Window(parent, Qt::Tool), m_folder(std::move(folder)) {
    resize(420, 300);
    m_browser = new QWebEngineView(this);
    auto* page = new HelpPage(this, m_browser);
    m_browser->setPage(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    auto* channel = new QWebChannel(page);
    // registerObject takes no ownership; the bridge is deleted as a child of the pane.
    channel->registerObject(QStringLiteral("help"), new CardBridge(this));
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("qeb-help"));
    script.setSourceCode(PaneScript());
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // DocumentCreation puts the click listener in place before the page's own content exists.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
    connect(page, &QWebEnginePage::loadStarted, this, [this] { m_loading = true; });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool) {
        m_loading = false;
        SetWindowText(Page()->title().toStdString());
    });
}

HelpPane::~HelpPane() = default;

QWebEnginePage* HelpPane::Page() const {
    return m_browser->page();
}

// Compares canonical paths part by part: with the folder /h/help, /h/help/a/b.htm passes but
// /h/help2/a.htm does not, though its text begins the same. Directories, missing files and paths
// that cannot be resolved are refused.
bool HelpPane::Allows(const QUrl& url) const {
    if (!url.isLocalFile())
        return false;
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(m_folder, ec);
    if (ec)
        return false;
    const fs::path file = fs::weakly_canonical(fs::path(url.toLocalFile().toStdString()), ec);
    if (ec || !fs::is_regular_file(file, ec))
        return false;
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end();
}

bool HelpPane::ShowPage(const fs::path& page, const std::string& fragment) {
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(page.string()));
    if (!fragment.empty())
        url.setFragment(QString::fromStdString(fragment));
    if (!Allows(url))
        return false;
    // Set ahead of loadStarted, so a caller that asks IsLoading before the signal arrives already
    // gets true.
    m_loading = true;
    Page()->setUrl(url);
    show();
    raise();
    return true;
}

void HelpPane::OnCard(int action, const QString& name) {
    if (m_card)
        m_card(action, name.toStdString());
}

void HelpPane::RunScript(const QString& script) {
    Page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

} // namespace olbem

#include "HelpPane.moc"
