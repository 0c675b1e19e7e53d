/*
 * Shows a pick tree of sectors, with companies under them on request, and posts a double-clicked
 * choice to another window by its handle. Entries are added first and owned here; tree items carry
 * only raw pointers to them, so the entries must outlive the items. ShowFor sets target and mode,
 * then rebuilds the tree, sectors before companies, because a company hangs under a sector item
 * that is already there. The double click reads the selection back through those pointers and
 * posts one message.
 */
#include "workstation/views/Sectors.h"

#include <optional>

#include <QTreeWidget>

#include "platform/gui/Window.h"
#include "workstation/resources/ResourceIds.h"

namespace olbem {
namespace pg = platform::gui;

namespace {
constexpr int kEntryRole = Qt::UserRole + 1;
}

// Nine digits at most keep the value within 999999999, which fits even a 32-bit long, so the sum
// needs no overflow check. "0420" gives 420, while an empty id, "12A" or "-5" gives none.
std::optional<long> Sectors::CompanyNumber(const std::string& symbolId) {
    if (symbolId.empty() || symbolId.size() > 9)
        return std::nullopt;
    long number = 0;
    for (char c : symbolId) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

Sectors::Sectors(QWidget* parent) : pg::Dialog(res::IDD_SECTORS, parent) {}

Sectors::~Sectors() = default;

int Sectors::AddSector(const std::string& name, int code) {
    auto e = std::make_unique<Entry>();
    e->name = name;
    e->code = code;
    // The entry sits behind its own pointer, so its address, which a tree item may hold, stays put
    // when the vector grows. A tree already filled shows the new entry only after the next fill.
    m_sectors.push_back(std::move(e));
    return 1;
}

int Sectors::AddCompany(const std::string& name, const std::string& text, int value,
                        int sectorCode) {
    auto e = std::make_unique<Entry>();
    e->name = name;
    e->text = text;
    e->value = value;
    e->sectorCode = sectorCode;
    m_companies_.push_back(std::move(e));
    return 1;
}

QTreeWidget* Sectors::Tree() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_SECTORS_TREE));
}

const Sectors::Entry* Sectors::EntryOf(const QTreeWidgetItem* item) {
    if (!item)
        return nullptr;
    return static_cast<const Entry*>(item->data(0, kEntryRole).value<void*>());
}

void Sectors::FillSectorTree() {
    QTreeWidget* tree = Tree();
    if (!tree)
        return;
    for (const auto& e : m_sectors) {
        auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(e->name)});
        item->setData(0, kEntryRole, QVariant::fromValue(static_cast<void*>(e.get())));
        tree->addTopLevelItem(item);
    }
    tree->sortItems(0, Qt::AscendingOrder);
}

// Without a tree the loop does not run and the answer is null. Should two sectors share a code,
// the upper one in the sorted tree wins.
QTreeWidgetItem* Sectors::FindSectorItem(int code) const {
    QTreeWidget* tree = Tree();
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        if (const Entry* e = EntryOf(item); e && e->code == code)
            return item;
    }
    return nullptr;
}

void Sectors::FillCompanyTree() {
    for (const auto& e : m_companies_) {
        QTreeWidgetItem* sector = FindSectorItem(e->sectorCode);
        if (!sector)
            continue;
        auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(e->name)});
        item->setData(0, kEntryRole, QVariant::fromValue(static_cast<void*>(e.get())));
        sector->addChild(item);
        sector->sortChildren(0, Qt::AscendingOrder);
    }
}

QTreeWidgetItem* Sectors::FirstSelectedChild(QTreeWidgetItem* item) {
    for (int i = 0; item && i < item->childCount(); ++i)
        if (item->child(i)->isSelected())
            return item->child(i);
    return nullptr;
}

bool Sectors::OnInitDialog() {
    if (QTreeWidget* tree = Tree()) {
        tree->setRootIsDecorated(true);
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnTreeDoubleClick(); });
    }
    FillSectorTree();
    if (m_companies)
        FillCompanyTree();
    return true;
}

void Sectors::ShowFor(std::uint32_t targetHandle, bool companies) {
    // Target and mode are set before Create, since OnInitDialog reads the mode.
    m_target = targetHandle;
    m_companies = companies;
    if (!Tree())
        Create();
    if (QTreeWidget* tree = Tree()) {
        // Both fills only append, so clearing first keeps a reused or just initialised tree from
        // holding its sectors twice.
        tree->clear();
        FillSectorTree();
        if (companies)
            FillCompanyTree();
    }
    show();
    raise();
}

bool Sectors::OnTreeDoubleClick() {
    QTreeWidget* tree = Tree();
    if (!m_target || !tree)
        return false;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tree->topLevelItem(i);
        if (m_companies) {
            // With companies shown, a double click on a sector alone finds no selected child and
            // posts nothing.
            if (const Entry* company = EntryOf(FirstSelectedChild(root))) {
                // The company travels as its number, the symbol id; an id that is not one
                // would filter the wrong rows, so it sends nothing.
                const std::optional<long> number = CompanyNumber(company->text);
                if (!number)
                    return false;
                return pg::Window::PostToHandle(m_target, res::MsgCompanyChosen,
                                                pg::WPARAM(company->value), pg::LPARAM(*number));
            }
        } else if (root->isSelected()) {
            return pg::Window::PostToHandle(m_target, res::MsgSectorChosen, 0,
                                            pg::LPARAM(EntryOf(root)->code));
        }
    }
    return false;
}

} // namespace olbem
