/*
 * Keeps the news tree and turns a double click on an item into a request for its content. Items
 * that can load something have a NewsNode, found through a number in the item data, which holds
 * the query, any pending request and text already loaded. ItemRequest shows stored text or creates
 * a sink by kind, has it build the request line and passes that to the send callback. The sink is
 * given this view and the item, and the NewsTree methods are how results get in as items, nodes
 * and texts.
 */
#include "workstation/community/NTreeView.h"

#include <iterator>

#include "platform/gui/Resources.h"

#include <QResizeEvent>

#include "platform/gui/TreeCtrl.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// Root captions and queries, as the server's news tables know them.
constexpr const char* kTodaysNews =
    "\xd8\xa7\xd8\xae\xd8\xa8\xd8\xa7\xd8\xb1 \xd8\xa7\xd9\x84\xd9\x8a\xd9\x88\xd9\x85";
constexpr const char* kExchangeMessages =
    "\xd8\xb1\xd8\xb3\xd8\xa7\xd8\xa6\xd9\x84 "
    "\xd8\xa7\xd9\x84\xd8\xa8\xd9\x88\xd8\xb1\xd8\xb5\xd8\xa9";
constexpr const char* kCompanies = "\xd8\xa7\xd9\x84\xd8\xb4\xd8\xb1\xd9\x83\xd8\xa7\xd8\xaa";

} // namespace

NewsNode::~NewsNode() {
    if (request)
        request->SetDone(); // the view goes: nobody is to hear it was dropped
}

NTreeView::NTreeView(QWidget* parent) : View(parent) {
    m_tree = new pg::TreeCtrl(this);
    m_tree->setLayoutDirection(Qt::RightToLeft);
    setFocusProxy(m_tree);
    m_tree->onDoubleClick = [this](pg::HTREEITEM item, bool onLabel) {
        // Off the label, nothing happens; on it, the item request.
        return !onLabel || OnItemActivated(long(item));
    };
}

// The nodes go first, and pending requests with them, while the callbacks and the tree control
// still exist.
NTreeView::~NTreeView() {
    m_nodes.clear();
}

void NTreeView::resizeEvent(QResizeEvent* e) {
    View::resizeEvent(e);
    m_tree->setGeometry(rect());
}

// Maps an image index to an icon resource: index 0 loads 256 and index 5 loads 258. An index
// outside 0 to 7, such as -1 for no picture, or a null item is ignored.
void NTreeView::ShowImage(long item, int image) {
    // The pictures of the tree's image list, in its order.
    static constexpr int kIcons[] = {256, 249, 251, 255, 257, 258, 259, 260};
    if (item == 0 || image < 0 || image >= int(std::size(kIcons)))
        return;
    const QImage picture = pg::Resources::LoadImage("ICON", kIcons[image]);
    if (!picture.isNull())
        m_tree->SetItemImage(pg::HTREEITEM(item), picture);
}

long NTreeView::InsertFirst(long parent, const std::string& text, int image) {
    long h = long(m_tree->InsertItem(text, pg::HTREEITEM(parent), pg::TreeInsert::First));
    // m_images also serves as the register of inserted items: NewNode refuses a handle that is not
    // in it. A failed insertion gives 0 and is not recorded.
    if (h)
        m_images[h] = image;
    ShowImage(h, image);
    return h;
}

long NTreeView::InsertLast(long parent, const std::string& text, int image) {
    long h = long(m_tree->InsertItem(text, pg::HTREEITEM(parent), pg::TreeInsert::Last));
    if (h)
        m_images[h] = image;
    ShowImage(h, image);
    return h;
}

long NTreeView::FirstChild(long item) {
    return long(m_tree->GetChildItem(pg::HTREEITEM(item)));
}

long NTreeView::GetParent(long item) {
    return long(m_tree->GetParentItem(pg::HTREEITEM(item)));
}

std::string NTreeView::GetText(long item) {
    return m_tree->GetItemText(pg::HTREEITEM(item));
}

void NTreeView::SetText(long item, const std::string& text) {
    m_tree->SetItemText(pg::HTREEITEM(item), text);
}

long NTreeView::GetItemData(long item) {
    return long(m_tree->GetItemData(pg::HTREEITEM(item)));
}

void NTreeView::SetItemData(long item, long data) {
    m_tree->SetItemData(pg::HTREEITEM(item), data);
}

void NTreeView::Expand(long item) {
    m_tree->Expand(pg::HTREEITEM(item));
}

// Nodes are appended and not removed until the view goes, so a number once stored in an item stays
// valid. Holding them by pointer keeps their addresses fixed when the vector grows.
NewsNode* NTreeView::MakeNode() {
    m_nodes.push_back(std::make_unique<NewsNode>());
    return m_nodes.back().get();
}

NewsNode* NTreeView::Node(long item) {
    long d = GetItemData(item);
    // Item data is the node's number (index + 1); nothing else is ever taken for a node.
    if (d <= 0 || std::size_t(d) > m_nodes.size())
        return nullptr;
    return m_nodes[std::size_t(d - 1)].get();
}

// Gives an item a fresh node and stores the node's number, which is the vector's size after the
// append: the first node gets 1, so that 0 can mean no node. A second call for the same item
// points it at the new node, while the old one stays in the list.
void NTreeView::NewNode(long item, long id, const std::string& query, int type) {
    if (!m_images.count(item)) // not an item of this tree
        return;
    NewsNode* n = MakeNode();
    n->id = id;
    n->query = query;
    n->kind = type;
    SetItemData(item, long(m_nodes.size()));
}

// A set m_categoriesRoot means the roots exist, so a repeated call adds nothing. The first root
// inserted becomes m_categoriesRoot, the one RefreshFirstRoot and GetRootChildTexts work on; the
// order of the table therefore matters.
void NTreeView::OnInitialUpdate() {
    if (m_categoriesRoot)
        return;
    struct Root {
        const char* text;
        int image, kind;
        const char* query;
    } roots[] = {
        {kTodaysNews, 0, 0,
         "*Select id, Akhbar_dateTime, Akhbar_Header, akhbar_category_id from Akhbar where "
         "akhbar_category_id < 100 order by id asc"},
        {kExchangeMessages, 5, 0,
         "*Select id, Akhbar_dateTime, Akhbar_Header from Akhbar where akhbar_category_id = "
         "1000 order by id asc"},
        {kCompanies, 6, 2,
         "Select Company_number, Company_Name from Companies order by Company_Name"},
    };
    for (const Root& r : roots) {
        long item = InsertLast(0, r.text, r.image);
        NewNode(item, 0, r.query, r.kind);
        if (!m_categoriesRoot)
            m_categoriesRoot = item;
    }
}

std::unique_ptr<Sink> NTreeView::CreateRequest(int kind) {
    switch (kind) {
    case 0:
        return std::make_unique<MainNews>();
    case 1:
        return std::make_unique<Content>();
    case 2:
        return std::make_unique<Companies>();
    case 3:
        return std::make_unique<Gam3eyat>();
    case 4:
        return std::make_unique<Couponat>();
    case 5:
        return std::make_unique<Ashom>();
    case 6:
        return std::make_unique<CompanyDetails>();
    default:
        return nullptr; // chart data is not this window's
    }
}

// Returns 0 without asking when the item has no node, a request is still pending, text is stored
// or the kind is unknown. Stored text counts only below a root; a root is asked for again. `shown`
// is written only when stored text was displayed, so the caller must set it to false beforehand.
int NTreeView::ItemRequest(long item, bool* shown) {
    NewsNode* n = Node(item);
    if (!n || n->request)
        return 0;
    if (GetParent(item) && !n->text.empty()) {
        ShowText(item, n->text);
        if (shown)
            *shown = true;
        return 0;
    }
    std::unique_ptr<Sink> r = CreateRequest(n->kind);
    if (!r)
        return 0;
    r->SetTree(this, item);
    // Queries without the leading '*' are marked done before the line is built; those with it are
    // standing requests.
    if (n->query.empty() || n->query[0] != '*')
        r->SetDone();
    r->SetKey(n->key);
    std::string line;
    r->BuildRequest(n->query, line);
    // The node takes the request before the line is sent, so a second activation during send finds
    // it pending and sends nothing.
    n->request = std::move(r);
    if (send)
        send(line);
    return 1;
}

bool NTreeView::OnItemActivated(long item) {
    bool shown = false;
    NewsNode* n = Node(item);
    bool busy = n && n->request;
    int sent = ItemRequest(item, &shown);
    // A request sent keeps the item as it is; a busy node or a shown text expands as usual.
    return sent == 1 && !busy && !shown;
}

// Storing the text on the node is what lets the next activation show it without a request.
// Releasing the pointer, rather than resetting it, avoids deleting a sink that is still running
// and deletes itself.
void NTreeView::ShowText(long item, const std::string& text) {
    if (NewsNode* n = Node(item)) {
        n->text = text;
        // The request that brought it ends (and deletes) itself.
        if (n->request)
            (void)n->request.release();
    }
    if (showText)
        showText(text);
}

void NTreeView::ShowNewsLine(const std::string& headline) {
    if (showNewsLine)
        showNewsLine(headline);
}

int NTreeView::RefreshFirstRoot() {
    return m_categoriesRoot ? ItemRequest(m_categoriesRoot) : 0;
}

// Each text goes to the front, which reverses the tree's order: children A, B, C with a count of 2
// give B, A. Whatever the list held before ends up behind them.
int NTreeView::GetRootChildTexts(int count, std::vector<std::string>& out) {
    if (!m_categoriesRoot)
        return 0;
    int added = 0;
    for (pg::HTREEITEM c = m_tree->GetChildItem(pg::HTREEITEM(m_categoriesRoot));
         c && added < count; c = m_tree->GetNextSiblingItem(c), ++added)
        out.insert(out.begin(), m_tree->GetItemText(c));
    return added;
}

} // namespace olbem
