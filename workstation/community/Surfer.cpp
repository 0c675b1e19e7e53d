/*
 * Shows web pages in a document view and frames it with a tool bar for moving back, forward and
 * home. An address enters through NavigateTo, which checks it, remembers it for Home and hands it
 * to the Qt web engine. When the engine reports a finished load or a changed URL, the address
 * comes back through OnLoadFinished into the document title and the frame's caption. The frame's
 * commands go to whichever Surfer is its active view. Ordinary views share one stored profile, and
 * with it cookies and cache.
 */
#include "workstation/community/Surfer.h"

#include <QBoxLayout>
#include <QCoreApplication>

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <utility>

#include "platform/core/PathMap.h"
#include "platform/gui/Document.h"
#include "platform/gui/MessageBox.h"
#include "workstation/community/HView.h"
#include "workstation/toolkit/NToolBar.h"
#include "workstation/toolkit/TMessage.h"

namespace olbem {

namespace {
std::function<void(const std::string&)>& RefusalReporter() {
    static std::function<void(const std::string&)> reporter;
    return reporter;
}
} // namespace

// ---- Surfer ----

namespace {
QWebEngineProfile* g_storedProfile = nullptr;
}

// Built on first use. A QWebEngineProfile with a name keeps its data on disk, and both paths are
// set before a page can use the profile.
QWebEngineProfile* Surfer::StoredProfile() {
    if (g_storedProfile == nullptr) {
        g_storedProfile = new QWebEngineProfile(QStringLiteral("Surfer"));
        const QString dir =
            QString::fromStdString((platform::PathMap::Root() / "Browser").string());
        g_storedProfile->setPersistentStoragePath(dir);
        g_storedProfile->setCachePath(dir + QStringLiteral("/Cache"));
        // Kept until the application ends, then deleted before the engine stops: the engine's
        // own end, registered as the profile started it, runs after this one. Left to the
        // process's exit, its threads still ran while the statics went.
        qAddPostRoutine([] { delete std::exchange(g_storedProfile, nullptr); });
    }
    return g_storedProfile;
}

Surfer::Surfer(bool offTheRecord, QWidget* parent) : View(parent), m_offTheRecord(offTheRecord) {
    setObjectName(QStringLiteral("Surfer"));
    m_browser = new QWebEngineView(this);
    // The page belongs to the browser widget and goes with it. The profile is shared and not owned
    // here; Qt requires it to outlive its pages.
    m_browser->setPage(
        new QWebEnginePage(offTheRecord ? HView::PrivateProfile() : StoredProfile(), m_browser));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    connect(m_browser->page(), &QWebEnginePage::loadFinished, this, &Surfer::OnLoadFinished);
    // A page restored from the back-forward cache ends no load.
    connect(m_browser->page(), &QWebEnginePage::urlChanged, this, [this] { OnLoadFinished(true); });
}

Surfer::~Surfer() = default;

// The host test refuses text that has the right scheme but names no server. An address without a
// scheme is refused as well, since nothing is added to it here.
bool Surfer::IsWebAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void Surfer::SetRefusalReporter(std::function<void(const std::string&)> reporter) {
    RefusalReporter() = std::move(reporter);
}

void Surfer::NavigateTo(const std::string& address) {
    if (!IsWebAddress(address)) {
        // Another user's file: or javascript: address would show or run local content.
        if (RefusalReporter())
            RefusalReporter()(address);
        else
            ThemedMessageBox(address, platform::gui::MB_OK | platform::gui::MB_ICONEXCLAMATION);
        return;
    }
    // Set only after the check, so a refused address leaves the earlier Home address in place.
    // Links followed inside the page do not change it.
    m_url = address;
    m_browser->setUrl(QUrl(QString::fromStdString(address)));
}

void Surfer::Back() {
    m_browser->back();
}

void Surfer::Forward() {
    m_browser->forward();
}

void Surfer::Home() {
    if (!m_url.empty())
        m_browser->setUrl(QUrl(QString::fromStdString(m_url)));
}

// The result flag is ignored: a failed load still puts the view's current URL in the title. The
// document comes first because SurferFrm::CaptionTitle prefers its title when the frame is
// redrawn.
void Surfer::OnLoadFinished(bool) {
    const std::string address = m_browser->url().toString().toStdString();
    if (platform::gui::Document* doc = GetDocument())
        doc->SetTitle(address);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<TMDIChildWnd*>(w)) {
            frame->SetWindowText(address);
            frame->RedrawNonClient();
            break;
        }
}

// ---- SurferFrm ----

SurferFrm::SurferFrm(QWidget* parent) : TMDIChildWnd(parent) {
    setObjectName(QStringLiteral("SurferFrm"));
    for (std::uint32_t id : {res::ID_BUTTON32929, res::ID_FORWARD, res::ID_HOME}) {
        AddCommand(id, [this, id] {
            if (Surfer* s = ActiveSurfer())
                id == res::ID_BUTTON32929 ? s->Back()
                : id == res::ID_FORWARD   ? s->Forward()
                                          : s->Home();
        });
        // Always enabled, whatever the history holds; back and forward in the engine do nothing
        // when there is no page to go to.
        AddUpdate(id, [](platform::gui::CmdUI& ui) { ui.Enable(true); });
    }
    Create();
}

SurferFrm::~SurferFrm() = default;

// A second call keeps the existing bar and returns 0. On failure the unique_ptr destroys the
// unfinished bar and m_bar stays null, which showEvent checks for.
int SurferFrm::Create() {
    if (m_bar)
        return 0;
    auto bar = std::make_unique<NToolBar>();
    if (!bar->Create(this, CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                     int(kToolBarId)) ||
        !bar->LoadToolBar(res::IDR_TOOLBAR1))
        return -1;
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    bar->EnableDocking(CBRS_ALIGN_TOP);
    bar->SetOwner(this);
    // The frame's layout gives the bar its own height, not what is left.
    bar->setFixedHeight(std::max(bar->sizeHint().height(), bar->ButtonSize().height()) + 2);
    m_bar = bar.release();
    return 0;
}

// A frame can be shown many times; the indexOf test inserts the bar only once.
void SurferFrm::showEvent(QShowEvent* e) {
    // The document template lays the view out; the bar goes above it.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()); box && m_bar && box->indexOf(m_bar) < 0)
        box->insertWidget(0, m_bar);
    TMDIChildWnd::showEvent(e);
}

// The window text is used only when there is no document. An empty title from either source falls
// back to the base caption.
std::string SurferFrm::CaptionTitle() const {
    const platform::gui::Document* doc = ActiveDocument();
    const std::string title = doc ? doc->GetTitle() : GetWindowText();
    return title.empty() ? TMDIChildWnd::CaptionTitle() : title;
}

Surfer* SurferFrm::ActiveSurfer() const {
    return dynamic_cast<Surfer*>(GetActiveView());
}

} // namespace olbem
