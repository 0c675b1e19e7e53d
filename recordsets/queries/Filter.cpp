#include "recordsets/queries/Filter.h"

#include "platform/core/Text.h"
#include "recordsets/queries/FillCandidates.h"
#include "recordsets/records/WRset.h"

namespace kelmora {

Filter::Filter() = default;

Filter::~Filter() {
    // A set that is going away is not touched: its records and bits go with it.
    if (bit_ >= 0 && source_ && !detached_ && !source_->GetWatcher().IsDying()) {
        // The bit is set in the own members only: clearing them spares the next holder a walk.
        for (WRecord* r : members_)
            if (r->GetOwner() == source_)
                r->ClearMember(bit_);
        source_->ReleaseMemberBit(bit_, true);
    }
    if (source_ && !detached_ && !source_->GetWatcher().IsDying())
        source_->RemoveAhead(this);
    bit_ = -1;
    tree_.reset();
    for (auto& leaf : grid_)
        leaf.reset();
    members_.clear();
    // watcher_ then tells the subscribers (event 1); subscriptions_ removes the set's watch.
}

int Filter::IsOk(const WRecord& record) const {
    return !tree_ || tree_->Test(&record) ? 1 : 0;
}

void Filter::AheadFunc(void* context, const WRecord* record) {
    const Filter* self = static_cast<const Filter*>(context);
    if (self->tree_ && self->MayChange(*record))
        self->members_.Prefetch(const_cast<WRecord*>(record));
}

int Filter::WatchFunc(long a, unsigned long event, void* context, void*, void* item, void*) {
    static_cast<Filter*>(context)->OnSetEvent(a, event, item);
    return 0;
}

void Filter::TakeMemberBit() {
    bit_ = source_ ? source_->AcquireMemberBit() : -1;
}

bool Filter::Holds(WRecord* record) const {
    if (bit_ >= 0 && record->GetOwner() == source_)
        return record->IsMember(bit_);
    return members_.count(record) != 0;
}

void Filter::Join(WRecord* record) {
    members_.Insert(record, {});
    if (bit_ >= 0 && record->GetOwner() == source_)
        record->SetMember(bit_);
}

bool Filter::Leave(WRecord* record) {
    if (!members_.Erase(record))
        return false;
    if (bit_ >= 0 && record->GetOwner() == source_)
        record->ClearMember(bit_);
    return true;
}

void Filter::NoteReads(const WRset& set) {
    reads_.clear();
    readsAll_ = false;
    std::vector<const FilBit*> stack;
    if (tree_)
        stack.push_back(tree_.get());
    while (!stack.empty() && !readsAll_) {
        const FilBit* n = stack.back();
        stack.pop_back();
        if (dynamic_cast<const FilBitAnd*>(n) || dynamic_cast<const FilBitOr*>(n) ||
            dynamic_cast<const FilBitNot*>(n)) {
            if (n->left)
                stack.push_back(n->left.get());
            if (n->right)
                stack.push_back(n->right.get());
            continue;
        }
        const ColDef* col = n->column >= 0 ? set.GetColumnDef(n->column) : nullptr;
        if (!col || col->code == -1 || n->left || n->right) {
            readsAll_ = true;
            break;
        }
        const std::size_t o = static_cast<std::size_t>(n->column);
        if (reads_.size() <= o)
            reads_.resize(o + 1, 0);
        reads_[o] = 1;
    }
}

bool Filter::MayChange(const WRecord& record) const {
    if (readsAll_)
        return true;
    for (int ordinal : record.GetDirtyList())
        if (ordinal >= 0 && static_cast<std::size_t>(ordinal) < reads_.size() &&
            reads_[static_cast<std::size_t>(ordinal)])
            return true;
    return false;
}

void Filter::OnSetEvent(long a, unsigned long event, void* item) {
    WRecord* record = static_cast<WRecord*>(item);
    switch (event) {
    case WatchInsert:
        if (!Holds(record) && IsOk(*record)) {
            Join(record);
            watcher_.NotifyAll(a, WatchInsert, this, record, nullptr);
        }
        break;
    case WatchUpdate:
        if (!MayChange(*record)) {
            if (Holds(record))
                watcher_.NotifyAll(a, WatchUpdate, this, record, nullptr);
        } else if (Holds(record)) {
            if (IsOk(*record)) {
                watcher_.NotifyAll(a, WatchUpdate, this, record, nullptr);
            } else {
                Leave(record);
                watcher_.NotifyAll(a, WatchDelete, this, record, nullptr);
            }
        } else if (IsOk(*record)) {
            Join(record);
            watcher_.NotifyAll(a, WatchInsert, this, record, nullptr);
        }
        break;
    case WatchDelete:
        if (walkGone_)
            walkGone_->Insert(record, {});
        if (Leave(record))
            watcher_.NotifyAll(a, WatchDelete, this, record, nullptr);
        break;
    case WatchGoingAway:
        // The set has already freed its records: forget them, keep quiet.
        subscriptions_.Remove(item, 1);
        members_.clear();
        source_ = nullptr;
        bit_ = -1;
        detached_ = true;
        break;
    default:
        break;
    }
}

int Filter::AddCondition(int columnSlot, int rowSlot, int op, const ColDef* column,
                         const std::string& value) {
    if (columnSlot < 0 || columnSlot > 4 || rowSlot < 0 || rowSlot > 4)
        return 0;
    std::unique_ptr<FilBit>& cell = grid_[static_cast<std::size_t>(rowSlot * 5 + columnSlot)];
    if (cell)
        return 0;
    auto leaf = std::make_unique<FilBit>();
    leaf->op = op;
    leaf->column = column ? column->ordinal : 0;
    leaf->SetValue(value);
    cell = std::move(leaf);
    return 1;
}

namespace {

// Puts the bound values into the marker leaves, left to right; false when a marker has no
// value or stands in a list.
bool BindValues(FilBit* node, const std::vector<std::string>& bound, std::size_t& next) {
    if (!node)
        return true;
    if (node->left || node->right)
        return BindValues(node->left.get(), bound, next) &&
               BindValues(node->right.get(), bound, next);
    const int low = node->op & 15;
    const bool list = node->op >= 0 && (low == FilOpBetween || low == FilOpInList);
    if (list) {
        for (const std::string& item : node->list)
            if (item == kBoundValueMarker)
                return false;
        return true;
    }
    if (node->value != kBoundValueMarker)
        return true;
    if (next >= bound.size())
        return false;
    const std::string& value = bound[next++];
    // A text leaf compares the bytes as given; others read their number or date from it.
    if (dynamic_cast<FilBitN*>(node) || dynamic_cast<FilBitD*>(node))
        node->SetValue(value);
    else
        node->value = value;
    return true;
}

} // namespace

int MakeFilter(WRset& set, const std::string& condition, Filter& filter) {
    return MakeFilter(set, condition, filter, {});
}

int MakeFilter(WRset& set, const std::string& condition, Filter& filter,
               const std::vector<std::string>& bound) {
    if (filter.source_ || filter.detached_ || !filter.subscriptions_.IsEmpty())
        return 0;
    const std::string text(platform::TrimBlanks(condition));
    std::unique_ptr<FilBit> tree;
    if (!text.empty() && !BuildTestTree(set, text, tree))
        return 0;
    if (!bound.empty()) {
        std::size_t next = 0;
        if (!BindValues(tree.get(), bound, next) || next != bound.size())
            return 0;
    }
    filter.tree_ = std::move(tree);
    filter.NoteReads(set);
    filter.source_ = &set;
    filter.TakeMemberBit();
    filter.subscriptions_.Add(set.Watch(1, &Filter::WatchFunc, &filter));
    if (filter.tree_)
        set.AddAhead(&Filter::AheadFunc, &filter);
    // The records first: event-3 callbacks may insert or delete records. A record deleted
    // meanwhile reaches the filter as event 9 while it still exists and is passed over (its
    // memory may be freed or reused); a record inserted meanwhile had its own event 3.
    // An equality on a filed column narrows the walk to the records holding its text.
    std::vector<WRecord*> walk;
    if (!FillCandidates(set, filter.tree_.get(), walk)) {
        walk.reserve(static_cast<std::size_t>(set.GetCount()));
        Position pos = set.GetStartPosition();
        while (pos)
            if (WRecord* r = set.GetNextRecord(pos))
                walk.push_back(r);
    }
    Filter::Members gone;
    filter.walkGone_ = &gone;
    // The records lie apart in memory: each one is asked for well ahead and its values a few
    // steps later, once it is there, so the walk seldom waits for memory.
    constexpr std::size_t kRecordAhead = 16, kValuesAhead = 8;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        if (filter.detached_)
            break;
        WRecord* r = walk[i];
        if (gone.empty()) {
            if (i + kRecordAhead < walk.size())
                __builtin_prefetch(walk[i + kRecordAhead]);
            if (i + kValuesAhead < walk.size())
                walk[i + kValuesAhead]->Prefetch();
        }
        if (gone.empty() || !gone.count(r))
            filter.OnSetEvent(0, WatchInsert, r);
    }
    filter.walkGone_ = nullptr;
    return 1;
}

int GetAll(const WRset& set, const Filter& filter, std::vector<WRecord*>& list) {
    Position pos = set.GetStartPosition();
    while (pos)
        if (WRecord* r = set.GetNextRecord(pos))
            if (filter.IsOk(*r))
                list.push_back(r);
    return static_cast<int>(list.size());
}

namespace {

std::vector<std::string> AllKeys(const WRset& set) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(set.GetCount()));
    Position pos = set.GetStartPosition();
    while (pos)
        if (WRecord* r = set.GetNextRecord(pos))
            keys.push_back(r->GetKey());
    return keys;
}

// Applies act to each collected record that is still present and passes the tree (every
// record when there is no tree); the number acted on.
template <class Act> int ForPassing(WRset& set, const FilBit* tree, Act act) {
    int count = 0;
    for (const std::string& key : AllKeys(set)) {
        WRecord* r = set.GetRecord(key);
        if (r && (!tree || tree->Test(r)))
            count += act(key);
    }
    return count;
}

} // namespace

int DeleteAll(WRset& set, const std::string& condition) {
    const std::string text(platform::TrimBlanks(condition));
    std::unique_ptr<FilBit> tree;
    if (text.empty() || !BuildTestTree(set, text, tree))
        return 0;
    return ForPassing(set, tree.get(), [&](const std::string& key) { return set.Delete(key); });
}

int UpdateAll(WRset& set, const std::string& condition, const std::string& update) {
    const std::string text(platform::TrimBlanks(condition));
    std::unique_ptr<FilBit> tree;
    if (!text.empty() && !BuildTestTree(set, text, tree))
        return 0;
    return ForPassing(set, tree.get(), [&](const std::string& key) {
        set.Update(key, update);
        return 1;
    });
}

int OnConditionUpdate(WRset& set, const std::string& condition, const std::string& update) {
    if (platform::TrimBlanks(condition).empty())
        return 0;
    return UpdateAll(set, condition, update);
}

} // namespace kelmora
