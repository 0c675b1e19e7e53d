#include "platform/gui/PropertySheet.h"

#include <algorithm>

#include <QCloseEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QTabBar>

namespace platform::gui {

namespace {
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
} // namespace

PropertyPage::PropertyPage(int templateId) : Dialog(templateId, nullptr, Qt::Widget) {}

bool PropertyPage::OnApply() {
    m_modified = false;
    OnOK();
    if (PropertySheet* s = Sheet())
        s->PageModifiedChanged();
    return true;
}

void PropertyPage::SetModified(bool modified) {
    m_modified = modified;
    if (PropertySheet* s = Sheet())
        s->PageModifiedChanged();
}

PropertySheet* PropertyPage::Sheet() const {
    return qobject_cast<PropertySheet*>(parentWidget());
}

std::string PropertyPage::Caption() const {
    if (Template())
        return Template()->caption;
    const DialogTemplate* t = Resources::FindDialog(TemplateId());
    return t ? t->caption : std::string();
}

PropertySheet::PropertySheet(const std::string& caption, QWidget* parent)
    : Window(parent, Qt::Dialog) {
    SetWindowText(caption);
    m_tabs = new QTabBar(this);
    // The sheet's own buttons speak the interface's language.
    const bool arabic = Resources::CurrentLayoutDirection() == Qt::RightToLeft;
    m_ok = new QPushButton(arabic ? QStringLiteral("موافق") : QStringLiteral("OK"), this);
    m_cancel = new QPushButton(arabic ? QStringLiteral("إلغاء") : QStringLiteral("Cancel"), this);
    m_apply = new QPushButton(arabic ? QStringLiteral("تطبيق") : QStringLiteral("Apply"), this);
    m_apply->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { PressButton(IDOK); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { PressButton(IDCANCEL); });
    connect(m_apply, &QPushButton::clicked, this, [this] { PressButton(ID_APPLY_NOW); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) {
        if (i != m_active)
            SetActivePage(i);
    });
}

PropertySheet::~PropertySheet() {
    if (m_loop)
        m_loop->exit(-1);
    // The pages belong to their owner, not to the sheet.
    for (auto& p : m_pages)
        if (p) {
            p->hide();
            p->setParent(nullptr);
        }
}

void PropertySheet::AddPage(PropertyPage* page) {
    m_pages.emplace_back(page);
    page->setParent(this);
    page->hide();
    if (m_created) {
        m_tabs->addTab(QString::fromStdString(page->Caption()));
        Layout();
    }
}

PropertyPage* PropertySheet::GetPage(int index) const {
    return index >= 0 && index < int(m_pages.size()) ? m_pages[std::size_t(index)].data() : nullptr;
}

bool PropertySheet::Create() {
    if (m_created)
        return true;
    m_created = true;
    const QSignalBlocker block(m_tabs);
    for (auto& p : m_pages)
        m_tabs->addTab(p ? QString::fromStdString(p->Caption()) : QString());
    // Every page is sized by its template; the sheet fits the largest.
    for (auto& p : m_pages)
        if (p)
            p->Create();
    Layout();
    return m_pages.empty() || SetActivePage(0);
}

void PropertySheet::Layout() {
    QSize page(0, 0);
    for (auto& p : m_pages)
        if (p)
            page = page.expandedTo(p->size());
    const int tabsHeight = m_tabs->sizeHint().height();
    m_tabs->setGeometry(kMargin, kMargin, page.width(), tabsHeight);
    const QPoint pageAt(kMargin, kMargin + tabsHeight);
    for (auto& p : m_pages)
        if (p)
            p->move(pageAt);
    const int buttonsY = pageAt.y() + page.height() + kMargin;
    const int width = page.width() + 2 * kMargin;
    int x = width - kMargin - kButtonWidth;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (QPushButton* b : {m_apply, m_cancel, m_ok}) {
        b->setGeometry(rtl ? width - x - kButtonWidth : x, buttonsY, kButtonWidth, kButtonHeight);
        x -= kButtonWidth + 6;
    }
    resize(width, buttonsY + kButtonHeight + kMargin);
}

bool PropertySheet::SetActivePage(int index) {
    PropertyPage* next = GetPage(index);
    if (!next)
        return false;
    if (PropertyPage* current = GetPage(m_active)) {
        if (current != next && !current->OnKillActive())
            return false;
        current->hide();
    }
    next->Create();
    m_active = index;
    {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    next->show();
    next->OnSetActive();
    return true;
}

bool PropertySheet::ApplyAll() {
    if (PropertyPage* current = GetPage(m_active); current && !current->OnKillActive())
        return false;
    for (auto& p : m_pages)
        if (p && p->Template() && !p->OnApply())
            return false;
    PageModifiedChanged();
    OnApplied();
    return true;
}

void PropertySheet::PressButton(int id) {
    if (id == IDOK) {
        if (ApplyAll())
            EndDialog(IDOK);
    } else if (id == ID_APPLY_NOW) {
        ApplyAll();
    } else if (id == IDCANCEL) {
        for (auto& p : m_pages)
            if (p && p->Template())
                p->OnReset();
        EndDialog(IDCANCEL);
    }
}

void PropertySheet::PageModifiedChanged() {
    bool any = std::any_of(m_pages.begin(), m_pages.end(),
                           [](const QPointer<PropertyPage>& p) { return p && p->IsModified(); });
    m_apply->setEnabled(any);
}

int PropertySheet::DoModal() {
    if (!Create())
        return -1;
    return RunModal(*this, m_loop, m_result);
}

void PropertySheet::EndDialog(int result) {
    EndModal(*this, m_loop, m_result, result);
}

void PropertySheet::closeEvent(QCloseEvent* e) {
    if (m_loop) {
        e->ignore();
        PressButton(IDCANCEL);
        return;
    }
    Window::closeEvent(e);
}

} // namespace platform::gui
