#include "recordsets/queries/ARset.h"

#include "platform/core/Invariant.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/core/Variant.h"
#include "recordsets/formula/Calc.h"
#include "recordsets/formula/Formula.h"
#include "recordsets/formula/FuncMan.h"
#include "recordsets/formula/GrammarChoice.h"
#include "recordsets/formula/Parsers.h"
#include "recordsets/queries/RecordEval.h"
#include "recordsets/queries/RowTree.h"
#include "recordsets/records/WRset.h"

#include <algorithm>
#include <cstring>

namespace kelmora {

namespace {

constexpr std::int32_t kCalcBase = 1000;
constexpr std::int32_t kFormulaBase = 2000;
constexpr std::int32_t kKeyBase = 3000;

// What a sort key names: the source's code for a source column, else the column offset into
// its kind's range; -1 for a column of no kind.
std::int32_t SortId(int column, int code) {
    if (code >= 0)
        return code;
    if (code == ColumnCalc)
        return column + kCalcBase;
    if (code == ColumnFormula)
        return column + kFormulaBase;
    if (code == ColumnKey)
        return column + kKeyBase;
    return -1;
}

int Sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

bool IsDigitByte(char c) {
    return c >= '0' && c <= '9';
}

// Texts by what precedes their trailing number (bytes), then by that number, so "K9" comes
// before "K10" and codes of one width that differ before their last digits keep their byte
// order. Equal numbers put fewer leading zeros first. A lexicographic key: every pair decides
// the same way, so any sort is stable.
int CompareNatural(std::string_view a, std::string_view b) {
    auto prefixEnd = [](std::string_view s) {
        std::size_t end = s.size();
        while (end > 0 && IsDigitByte(s[end - 1]))
            --end;
        return end;
    };
    const std::size_t pa = prefixEnd(a), pb = prefixEnd(b);
    const std::string_view prefixA = a.substr(0, pa), prefixB = b.substr(0, pb);
    const std::size_t common = std::min(pa, pb);
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = static_cast<unsigned char>(prefixA[i]),
                            y = static_cast<unsigned char>(prefixB[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (pa != pb)
        return pa < pb ? -1 : 1;
    std::string_view digitsA = a.substr(pa), digitsB = b.substr(pb);
    if (digitsA.empty() != digitsB.empty())
        return digitsA.empty() ? -1 : 1;
    const std::size_t zerosA = std::min(digitsA.find_first_not_of('0'), digitsA.size());
    const std::size_t zerosB = std::min(digitsB.find_first_not_of('0'), digitsB.size());
    const std::string_view valueA = digitsA.substr(zerosA), valueB = digitsB.substr(zerosB);
    if (valueA.size() != valueB.size())
        return valueA.size() < valueB.size() ? -1 : 1;
    if (const int c = valueA.compare(valueB); c != 0)
        return Sign(c);
    if (zerosA != zerosB)
        return zerosA < zerosB ? -1 : 1;
    return 0;
}

int ResolveRecord(std::string_view name, std::string& text, void* context) {
    return static_cast<const TextValues*>(context)->GetText(name, text) ? 1 : 0;
}

platform::Variant EvalVariant(const PNode* tree, const WRecord* record) {
    RecordValues values(record->GetOwner(), record);
    platform::Variant result;
    try {
        tree->EvalVariant(result, &ResolveRecord, &values);
    } catch (const platform::ConversionError&) {
        return platform::Variant(std::string());
    }
    return result;
}

double VariantNumber(const platform::Variant& v) {
    try {
        return v.ToDouble();
    } catch (const platform::ConversionError&) {
        return 0.0;
    }
}

std::string VariantText(const platform::Variant& v) {
    try {
        return v.ToString();
    } catch (const platform::ConversionError&) {
        return std::string();
    }
}

// Bottom-up merge sort: stable, and in bounds whatever the comparison answers.
template <class T, class Less> void MergeSort(std::vector<T>& v, Less less) {
    const std::size_t n = v.size();
    std::vector<T> buffer(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                buffer[k++] = less(v[j], v[i]) ? std::move(v[j++]) : std::move(v[i++]);
            while (i < mid)
                buffer[k++] = std::move(v[i++]);
            while (j < hi)
                buffer[k++] = std::move(v[j++]);
        }
        v.swap(buffer);
    }
}

bool EqualsWordNoCase(const std::string& word, const char* keyword) {
    return platform::ToUpper(word) == keyword;
}

} // namespace

ARset::ARset() : rows_(std::make_unique<RowTree>()) {}

ARset::~ARset() {
    UnbindRows();
    rows_->Clear();
    filter_.reset(); // the filter's event 1 makes this view forget its handle
    parsers_.clear();
    subscriptions_.RemoveAll();
    SetSource(nullptr);
    rows_->Clear();
    // watcher_ goes last: event 1 to this view's subscribers.
}

bool ARset::Live() const {
    return filter_ && source_ && !filter_->IsDetached();
}

void ARset::SetSource(WRset* set) {
    if (set == source_)
        return;
    if (sourceWatch_)
        Watcher::RemoveWatch(sourceWatch_);
    sourceWatch_ = nullptr;
    source_ = set;
    if (set)
        sourceWatch_ = set->Watch(0, &ARset::SourceFunc, this);
}

int ARset::SourceFunc(long, unsigned long event, void* context, void*, void*, void*) {
    if (event != WatchGoingAway)
        return 0;
    ARset* view = static_cast<ARset*>(context);
    view->sourceWatch_ = nullptr; // freed by the set's watcher
    view->UnbindRows();
    view->rows_->Clear();
    view->source_ = nullptr;
    return 0;
}

void ARset::BindRows() {
    if (rowSet_ || !source_ || !filter_ || filter_->GetSource() != source_)
        return;
    rowSlot_ = source_->AcquireRowSlot();
    if (rowSlot_ >= 0) {
        rowSet_ = source_;
        rows_->Bind(rowSet_, rowSlot_);
        FollowAhead();
    }
}

void ARset::FollowAhead() {
    if (!rowSet_)
        return;
    if (lone_ != 0)
        rowSet_->AddAhead(&ARset::AheadFunc, this);
    else
        rowSet_->RemoveAhead(this);
}

void ARset::AheadFunc(void* context, const WRecord* record) {
    const ARset* view = static_cast<const ARset*>(context);
    if (view->lone_ == 0 || !view->source_ || !view->rows_->Noted(record) ||
        !view->SortTouched(record))
        return;
    SortCache cache;
    view->FillCache(record, cache);
    view->WithLoneBelow(cache.value[0].number, false,
                        [view](auto below) { view->rows_->PrefetchBoundByNumber(below); });
}

void ARset::UnbindRows() {
    if (!rowSet_)
        return;
    if (!rowSet_->GetWatcher().IsDying())
        rowSet_->RemoveAhead(this);
    // A set that went away (the filter then follows nothing), or is going away, took its
    // records, and their notes, with it.
    if (filter_ && filter_->GetSource() == rowSet_ && !rowSet_->GetWatcher().IsDying()) {
        rows_->ForgetAll(); // only the rows hold notes: the next holder need not walk
        rowSet_->ReleaseRowSlot(rowSlot_, true);
    }
    rowSet_ = nullptr;
    rowSlot_ = -1;
    rows_->Bind(nullptr, -1);
}

WRset* ARset::GetSource() const {
    return Live() ? source_ : nullptr;
}

int ARset::GetCount() const {
    return Live() ? rows_->Size() : 0;
}

WRecord* ARset::GetRecord(int row) const {
    if (!Live() || row < 0 || row >= rows_->Size())
        return nullptr;
    return rows_->At(row);
}

int ARset::GetRecordSeq(const WRecord* record) const {
    return Live() ? rows_->Find(record) : -1;
}

int ARset::GetColumnCode(int column) const {
    if (column < 0 || column >= columnCount_)
        return ColumnUnknown;
    return columns_[static_cast<std::size_t>(column)];
}

std::string ARset::CellText(const WRecord* record, int column) const {
    std::string value;
    GetFieldValue(record, column, value);
    return value;
}

int ARset::GetFieldValue(int row, int column, std::string& value) const {
    WRecord* record = GetRecord(row);
    if (!record)
        return 0;
    return GetFieldValue(record, column, value);
}

int ARset::GetFieldValue(const WRecord* record, int column, std::string& value) const {
    if (!Live() || !record || column >= columnCount_)
        return 0;
    if (column < 0) {
        value = record->GetKey();
        return 1;
    }
    const int code = columns_[static_cast<std::size_t>(column)];
    if (code >= 0) {
        value.clear();
        return source_->GetData(record, code, value);
    }
    switch (code) {
    case ColumnCalc:
    case ColumnFormula: {
        auto it = parsers_.find(column);
        PNode* tree = it == parsers_.end() ? nullptr : it->second->GetTree();
        if (!tree) {
            value.clear();
            return 1;
        }
        if (code == ColumnCalc)
            value = Format2(Eval(tree, record));
        else
            value = EvalVariantText(tree, RecordValues(source_, record));
        return 1;
    }
    case ColumnKey:
        value = record->GetKey();
        return 1;
    default:
        value.assign(1, ' ');
        return 1;
    }
}

int ARset::FindName(const std::string& upperName) const {
    auto it = names_.find(upperName);
    if (it != names_.end())
        return it->second;
    const bool bracketed =
        upperName.size() > 2 && upperName.front() == '[' && upperName.back() == ']';
    it = names_.find(bracketed ? upperName.substr(1, upperName.size() - 2) : "[" + upperName + "]");
    return it == names_.end() ? -1 : it->second;
}

int ARset::GetFieldNum(const std::string& name) const {
    return FindName(platform::ToUpper(name));
}

int ARset::GetFieldName(int column, std::string& name) const {
    const int code = GetColumnCode(column);
    if (code < 0 || !Live())
        return 0;
    const ColDef* col = source_->GetColumnDef(code);
    if (!col)
        return 0;
    name = col->name;
    return 1;
}

int ARset::IsSortCol(int column) const {
    const int code = GetColumnCode(column);
    const std::int32_t d = SortId(column, code);
    if (d < 0)
        return 0;
    for (std::int32_t key : sortKeys_)
        if ((key < 0 ? -key : key) - 1 == d)
            return 1;
    return 0;
}

bool ARset::Touched(const WRecord* record, std::vector<int>& columns) const {
    const std::size_t first = columns.size();
    for (int ordinal : record->GetDirtyList()) {
        if (ordinal < 0)
            continue;
        const std::size_t o = static_cast<std::size_t>(ordinal);
        if (o < sourceToView_.size() && sourceToView_[o] >= 0)
            columns.push_back(sourceToView_[o]);
        if (o < dependents_.size())
            for (int c : dependents_[o])
                if (std::find(columns.begin() + static_cast<std::ptrdiff_t>(first), columns.end(),
                              c) == columns.end())
                    columns.push_back(c);
    }
    if (sortKeys_.empty())
        return false;
    for (std::size_t i = first; i < columns.size(); ++i)
        if (IsSortCol(columns[i]))
            return true;
    return false;
}

bool ARset::SortTouched(const WRecord* record) const {
    for (int ordinal : record->GetDirtyList())
        if (ordinal >= 0 && static_cast<std::size_t>(ordinal) < sortReads_.size() &&
            sortReads_[static_cast<std::size_t>(ordinal)])
            return true;
    return false;
}

void ARset::NoteSortReads() {
    sortReads_.clear();
    if (sortKeys_.empty())
        return;
    const std::size_t n = std::max(sourceToView_.size(), dependents_.size());
    sortReads_.assign(n, 0);
    for (std::size_t o = 0; o < n; ++o) {
        bool reads =
            o < sourceToView_.size() && sourceToView_[o] >= 0 && IsSortCol(sourceToView_[o]);
        if (o < dependents_.size())
            for (int c : dependents_[o])
                reads = reads || IsSortCol(c);
        sortReads_[o] = reads ? 1 : 0;
    }
}

int ARset::OutOfOrder(const WRecord* record, const SortCache& cache, int row) const {
    if (row > 0) {
        const RowTree::Node* before = rows_->NodeAt(row - 1);
        if (CompareCached(record, cache, before->record, before->cache) < 0)
            return -1;
    }
    if (row + 1 < rows_->Size()) {
        const RowTree::Node* after = rows_->NodeAt(row + 1);
        if (CompareCached(record, cache, after->record, after->cache) > 0)
            return 1;
    }
    return 0;
}

int ARset::GetDirtyList(const WRecord* record, std::vector<int>& columns) const {
    if (!record || !Touched(record, columns))
        return 0;
    const int row = GetRecordSeq(record);
    if (row < 0)
        return 0;
    SortCache cache;
    FillCache(record, cache);
    return OutOfOrder(record, cache, row) != 0 ? 1 : 0;
}

void ARset::FillCache(const WRecord* record, SortCache& cache) const {
    cache = SortCache{};
    for (std::size_t k = 0; k < sortKeys_.size() && k < SortCache::Keys; ++k) {
        if (cacheable_[k] == KeptLive)
            continue;
        const std::int32_t m = (sortKeys_[k] < 0 ? -sortKeys_[k] : sortKeys_[k]) - 1;
        SortCache::Value& v = cache.value[k];
        if (cacheable_[k] == KeptText) {
            const std::string_view text = m >= kKeyBase ? std::string_view(record->GetKey())
                                                        : source_->DataView(record, m, scratchA_);
            if (text.size() <= SortCache::TextBytes) {
                std::memcpy(v.text, text.data(), text.size());
                v.length = static_cast<std::uint8_t>(text.size());
            } else {
                v.length = SortCache::Long;
            }
        } else if (m < kCalcBase) {
            v.number = platform::ReadNumber(source_->DataView(record, m, scratchA_));
        } else {
            auto it = parsers_.find(m - kCalcBase);
            v.number = it == parsers_.end() ? 0.0 : Eval(it->second->GetTree(), record);
        }
    }
}

int ARset::CompareCached(const WRecord* a, const SortCache& ca, const WRecord* b,
                         const SortCache& cb) const {
    if (!source_)
        return 0;
    for (std::size_t k = 0; k < sortKeys_.size(); ++k) {
        const std::int32_t key = sortKeys_[k];
        int c;
        const char kept = k < cacheable_.size() ? cacheable_[k] : static_cast<char>(KeptLive);
        if (kept == KeptNumber) {
            const double x = ca.value[k].number, y = cb.value[k].number;
            c = x > y ? 1 : x < y ? -1 : 0;
        } else if (kept == KeptText && ca.value[k].length != SortCache::Long &&
                   cb.value[k].length != SortCache::Long) {
            // The texts CompareKey would read, held whole.
            c = Compare(std::string_view(ca.value[k].text, ca.value[k].length),
                        std::string_view(cb.value[k].text, cb.value[k].length), 0);
        } else {
            c = CompareKey(key, a, b);
        }
        if (c != 0)
            return key < 0 ? -c : c;
    }
    return 0;
}

int ARset::Compare(std::string_view a, std::string_view b, int type) {
    switch (type) {
    case 1: {
        const double x = platform::ReadNumber(a), y = platform::ReadNumber(b);
        return x > y ? 1 : x < y ? -1 : 0;
    }
    case 2: {
        std::optional<platform::OleDate> x = ReadFormulaDate(a), y = ReadFormulaDate(b);
        if (!x || !y || *x == *y)
            return 0;
        return *x > *y ? 1 : -1;
    }
    case 0:
        return CompareNatural(a, b);
    default:
        return 0;
    }
}

int ARset::CompareKey(std::int32_t key, const WRecord* a, const WRecord* b) const {
    const std::int32_t m = (key < 0 ? -key : key) - 1;
    if (m < kCalcBase) {
        return Compare(source_->DataView(a, m, scratchA_), source_->DataView(b, m, scratchB_),
                       source_->GetColumnType(m));
    }
    if (m >= kKeyBase)
        return Compare(a->GetKey(), b->GetKey(), 0);
    const int column = m < kFormulaBase ? m - kCalcBase : m - kFormulaBase;
    auto it = parsers_.find(column);
    PNode* tree = it == parsers_.end() ? nullptr : it->second->GetTree();
    if (!tree)
        return 0;
    if (m < kFormulaBase) {
        const double x = Eval(tree, a), y = Eval(tree, b);
        return x > y ? 1 : x < y ? -1 : 0;
    }
    const platform::Variant x = EvalVariant(tree, a), y = EvalVariant(tree, b);
    if (x.IsText())
        return Sign(x.Text().compare(VariantText(y)));
    const double p = VariantNumber(x), q = VariantNumber(y);
    return p > q ? 1 : p < q ? -1 : 0;
}

int ARset::Compare(const WRecord* a, const WRecord* b) const {
    if (!source_)
        return 0;
    for (std::int32_t key : sortKeys_) {
        const int c = CompareKey(key, a, b);
        if (c != 0)
            return key < 0 ? -c : c;
    }
    return 0;
}

int ARset::Sort(int& moved) {
    moved = 0;
    if (!Live() || filter_->GetCount() == 0)
        return 0;
    // Start from the rows as they stand, so equal rows keep their places.
    std::vector<WRecord*> current;
    rows_->ToVector(current);
    struct Entry {
        WRecord* record;
        SortCache cache;
    };
    std::vector<Entry> order;
    order.reserve(filter_->GetMembers().size());
    for (WRecord* r : current)
        if (filter_->IsMember(r))
            order.push_back({r, {}});
    if (order.size() != filter_->GetMembers().size())
        for (WRecord* r : filter_->GetMembers())
            if (!rows_->Contains(r))
                order.push_back({r, {}});
    for (Entry& e : order)
        FillCache(e.record, e.cache);
    if (!sortKeys_.empty())
        MergeSort(order, [this](const Entry& x, const Entry& y) {
            return CompareCached(x.record, x.cache, y.record, y.cache) < 0;
        });
    bool same = order.size() == current.size();
    for (std::size_t i = 0; same && i < order.size(); ++i)
        same = order[i].record == current[i];
    if (same) { // the cached values are refreshed all the same
        rows_->SetCaches([&](std::size_t row, SortCache& cache) { cache = order[row].cache; });
        return 1;
    }
    // A fresh slot: the notes of rows that are not put back must not survive.
    UnbindRows();
    rows_->Clear();
    BindRows();
    for (Entry& e : order)
        rows_->InsertAt(rows_->Size(), e.record, std::move(e.cache));
    QEB_INVARIANT(RowsInStep(0, rows_->Size()));
    moved = 1;
    return 1;
}

int ARset::Sort(int& moved, WRecord* record, int skip) {
    if (skip || !record || rows_->Contains(record))
        return 0;
    moved = 1;
    SortCache cache;
    FillCache(record, cache);
    // Without an order every row compares equal, and the bound is the first row.
    const int at = sortKeys_.empty() ? 0 : BoundOf(record, cache, false);
    rows_->InsertAt(at, record, std::move(cache));
    return 0;
}

int ARset::BoundOf(const WRecord* record, const SortCache& cache, bool equalsFirst) const {
    // CompareCached(row, record) < 0, or <= 0 with equalsFirst, on the lone number.
    if (lone_ != 0 && source_)
        return WithLoneBelow(cache.value[0].number, equalsFirst,
                             [this](auto below) { return rows_->BoundByNumber(below); });
    if (equalsFirst)
        return rows_->Bound([&](const RowTree::Node* n) {
            return CompareCached(n->record, n->cache, record, cache) <= 0;
        });
    return rows_->Bound([&](const RowTree::Node* n) {
        return CompareCached(n->record, n->cache, record, cache) < 0;
    });
}

int ARset::Reposition(WRecord* record, SortCache cache, int row, int direction) {
    rows_->Erase(record);
    // Where a stable sort puts it: moving up, after the equals that stood before it; moving
    // down, before the equals that stood after it.
    int at = direction < 0 ? std::min(row, BoundOf(record, cache, true))
                           : std::max(row, BoundOf(record, cache, false));
    at = std::clamp(at, 0, rows_->Size());
    rows_->InsertAt(at, record, std::move(cache));
    return at;
}

int ARset::Remove(WRecord* record) {
    return rows_->Erase(record);
}

int ARset::NewFilter() {
    const bool live = Live();
    UnbindRows();
    filter_.reset();
    rows_->Clear();
    filter_ = std::make_unique<Filter>();
    subscriptions_.Add(filter_->Watch(1, &ARset::AFunc, this));
    if (live)
        BindRows();
    return 1;
}

int ARset::Attach(WRset* set) {
    if (!set)
        return 0;
    NewFilter();
    UnbindRows(); // bound just now, if at all, to the old source
    SetSource(set);
    BindRows();
    return 1;
}

int ARset::AddDepend(int column, int sourceOrdinal) {
    if (sourceOrdinal < 0)
        return -1;
    auto [it, added] = slots_.emplace(sourceOrdinal, static_cast<int>(slots_.size()));
    const std::size_t o = static_cast<std::size_t>(sourceOrdinal);
    if (dependents_.size() <= o)
        dependents_.resize(o + 1);
    std::vector<int>& list = dependents_[o];
    if (std::find(list.begin(), list.end(), column) == list.end())
        list.push_back(column);
    NoteSortReads();
    return it->second;
}

void ARset::GetDepCols(const PNode* tree, const WRset* set, std::vector<int>& ordinals) {
    if (!tree || !set)
        return;
    const bool formula = tree->EvalMode() == EvalModeVariant;
    ForEachNode(tree, [&](const PNode* n) {
        if (!n->IsLeaf() || n->Left() || n->Right())
            return;
        if (formula ? n->Kind() != KindIdentifier : n->Kind() == KindNumber)
            return;
        const std::string_view text = n->Text();
        if (text.empty() || (text.front() >= '0' && text.front() <= '9'))
            return;
        const int ordinal = ColumnOfName(set, text);
        if (ordinal >= 0)
            ordinals.push_back(ordinal);
    });
}

int ARset::AddColumn(const std::string& item, Expressions& expressions, int reset) {
    if (reset) {
        columns_.clear();
        sourceToView_.clear();
        dependents_.clear();
        slots_.clear();
        names_.clear();
        parsers_.clear();
        columnCount_ = 0;
        NoteSortReads();
    }
    if (!source_)
        return -1;
    std::string expression = item, alias = item;
    const std::size_t blank = item.find_last_of(' ');
    if (blank != std::string::npos && blank > 0) {
        alias = item.substr(blank + 1);
        std::string_view e(item.data(), blank);
        while (!e.empty() && platform::IsSpaceOrTab(e.back()))
            e.remove_suffix(1);
        if (e.size() > 2 && (e[e.size() - 2] == 'a' || e[e.size() - 2] == 'A') &&
            (e.back() == 's' || e.back() == 'S') && platform::IsSpaceOrTab(e[e.size() - 3])) {
            e.remove_suffix(2);
            while (!e.empty() && platform::IsSpaceOrTab(e.back()))
                e.remove_suffix(1);
        }
        expression = std::string(e);
        if (alias.empty())
            alias = expression;
    }
    const int column = columnCount_;
    const ExpressionGrammar grammar = ChooseGrammar(expression);
    const bool formula = grammar == ExpressionGrammar::Formula;
    if (grammar != ExpressionGrammar::Column) {
        std::unique_ptr<Bison> parser = MakeExpressionParser(grammar);
        if (!parser->Parse(expression))
            return -3;
        if (!parser->GetTree())
            return -4;
        if (formula)
            parser->GetTree()->SetEvalMode(EvalModeVariant);
        expressions[alias] = expression;
        std::vector<int> ordinals;
        GetDepCols(parser->GetTree(), source_, ordinals);
        for (int o : ordinals)
            AddDepend(column, o);
        parsers_[column] = std::move(parser);
        columns_.push_back(formula ? ColumnFormula : ColumnCalc);
    } else {
        const int ordinal = ColumnOfName(source_, expression);
        if (ordinal >= 0) {
            const std::size_t o = static_cast<std::size_t>(ordinal);
            if (sourceToView_.size() <= o)
                sourceToView_.resize(o + 1, -1);
            sourceToView_[o] = column;
            columns_.push_back(ordinal);
        } else {
            columns_.push_back(expression == "$Key$" ? ColumnKey : ColumnUnknown);
        }
    }
    names_[platform::ToUpper(alias)] = column;
    ++columnCount_;
    NoteSortReads();
    return columnCount_;
}

int ARset::SetSort(const std::string& items) {
    const std::string text = platform::ToUpper(items);
    sortKeys_.clear();
    cacheable_.clear();
    lone_ = 0;
    rows_->SetKeyed(false);
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos;
         start = comma + 1) {
        std::string piece(
            platform::TrimBlanks(std::string_view(text).substr(start, comma - start)));
        bool descending = false;
        std::size_t at = piece.find(" DESC", 1);
        if (piece.size() > 1 && at != std::string::npos) {
            descending = true;
            piece.erase(at, 5);
        } else if (piece.size() > 1 && (at = piece.find(" ASC", 1)) != std::string::npos) {
            piece.erase(at, 4);
        }
        piece = std::string(platform::TrimBlanks(piece));
        const int column = FindName(piece);
        if (column < 0)
            continue;
        const int code = GetColumnCode(column);
        const std::int32_t d = SortId(column, code);
        if (d < 0)
            continue; // an unknown column shows one blank on every row
        sortKeys_.push_back(descending ? -(d + 1) : d + 1);
        char cacheable = KeptLive;
        if (code >= 0) {
            // Stored columns only: a lookup may change with no event here. A text column
            // compares as type 0, the key as well.
            const ColDef* col = source_ ? source_->GetColumnDef(code) : nullptr;
            if (col && col->code != -1 && col->type == 1)
                cacheable = KeptNumber;
            else if (col && col->code != -1 && col->type == 0)
                cacheable = KeptText;
        } else if (code == ColumnKey) {
            cacheable = KeptText;
        } else if (code == ColumnCalc) {
            // Only over stored columns: a lookup may change with no event here.
            auto p = parsers_.find(column);
            std::vector<int> ordinals;
            if (p != parsers_.end())
                GetDepCols(p->second->GetTree(), source_, ordinals);
            if (p != parsers_.end() && std::all_of(ordinals.begin(), ordinals.end(), [this](int o) {
                    const ColDef* c = source_->GetColumnDef(o);
                    return c && c->code != -1;
                }))
                cacheable = KeptNumber;
        }
        cacheable_.push_back(cacheable_.size() < SortCache::Keys ? cacheable
                                                                 : static_cast<char>(KeptLive));
    }
    lone_ = sortKeys_.size() == 1 && cacheable_[0] == KeptNumber ? (sortKeys_[0] < 0 ? -1 : 1) : 0;
    rows_->SetKeyed(lone_ != 0);
    FollowAhead();
    NoteSortReads();
    int moved = 0;
    return Sort(moved);
}

int ARset::Open(const char* text) {
    return Open(text, {});
}

int ARset::Open(const char* text, const std::vector<std::string>& bound) {
    if (!text)
        return 0;
    const std::string whole(platform::TrimBlanks(text));
    std::size_t wordEnd = 0;
    while (wordEnd < whole.size() && !platform::IsSpaceOrTab(whole[wordEnd]))
        ++wordEnd;
    if (!EqualsWordNoCase(whole.substr(0, wordEnd), "SELECT"))
        return 0;
    const std::string rest = whole.substr(wordEnd);

    std::vector<std::string> words;
    const int count = SplitAny(rest, words, " \t,");
    enum { BeforeFrom, Name, AfterName, Condition, By, Sorting } state = BeforeFrom;
    std::string name;
    bool where = false, order = false;
    std::vector<std::string> sortWords;
    for (int i = 0; i < count; ++i) {
        const std::string& w = words[static_cast<std::size_t>(i)];
        switch (state) {
        case BeforeFrom:
            if (EqualsWordNoCase(w, "FROM"))
                state = Name;
            break;
        case Name:
            name = w;
            state = AfterName;
            break;
        case AfterName:
            if (EqualsWordNoCase(w, "WHERE")) {
                where = true;
                state = Condition;
            } else if (EqualsWordNoCase(w, "ORDER")) {
                order = true;
                state = By;
            } else {
                return 0;
            }
            break;
        case Condition:
            if (EqualsWordNoCase(w, "ORDER")) {
                order = true;
                state = By;
            }
            break;
        case By:
            state = Sorting; // taken to be "by"
            break;
        case Sorting:
            sortWords.push_back(w);
            break;
        }
    }
    if (name.empty())
        return 0;
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char c) { return c == '[' || c == ']'; }),
        name.end());
    WRset* set = WRset::GetEntity(name);
    if (!set)
        return 1;
    Attach(set);

    Expressions expressions;
    std::string list;
    if (Parsers::SqlSelect(rest, list)) {
        std::vector<std::string> items;
        const int n = SplitAny(list, items, "|");
        for (int i = 0; i < n; ++i) {
            std::string trimmed(platform::TrimBlanks(items[static_cast<std::size_t>(i)]));
            if (!trimmed.empty())
                AddColumn(trimmed, expressions, 0);
        }
    }

    std::string condition;
    if (where) {
        std::string upper = platform::ToUpper(whole);
        std::replace(upper.begin(), upper.end(), '\t', ' ');
        const std::size_t w = upper.find(" WHERE ");
        std::size_t end = upper.size();
        if (order && w != std::string::npos) {
            const std::size_t o = upper.find(" ORDER ", w + 1);
            end = o == std::string::npos ? 0 : o;
        }
        if (w != std::string::npos && w > 0 && end > 0 && end >= w + 7)
            condition = std::string(platform::TrimBlanks(whole.substr(w + 7, end - (w + 7))));
    }
    // "&alias" of an expression column becomes "[&expression]", which the filter evaluates.
    if (!condition.empty() && !expressions.empty()) {
        std::unordered_map<std::string, std::string> byUpper;
        for (const auto& [alias, expression] : expressions)
            byUpper[platform::ToUpper(alias)] = expression;
        std::string out;
        for (std::size_t i = 0; i < condition.size();) {
            if (condition[i] == '&') {
                std::size_t j = i + 1;
                while (j < condition.size() && !platform::IsSpaceOrTab(condition[j]) &&
                       !std::strchr("=<>!~@#^", condition[j]))
                    ++j;
                auto it = byUpper.find(platform::ToUpper(condition.substr(i + 1, j - i - 1)));
                if (j > i + 1 && it != byUpper.end()) {
                    out += "[&" + it->second + "]";
                    i = j;
                    continue;
                }
            }
            out += condition[i++];
        }
        condition = std::move(out);
    }
    MakeFilter(*set, condition, *filter_, bound);

    if (order) {
        std::string items;
        for (std::size_t i = 0; i < sortWords.size(); ++i) {
            const std::string& w = sortWords[i];
            if (i == 0)
                items += w;
            else if (EqualsWordNoCase(w, "ASC") || EqualsWordNoCase(w, "DESC"))
                items += " " + w;
            else
                items += "," + w;
        }
        items += ',';
        SetSort(items);
    } else {
        int moved = 0;
        Sort(moved);
    }
    return 1;
}

bool ARset::RowsInStep(int from, int to) const {
    from = std::max(from, 0);
    to = std::min(to, rows_->Size());
    const bool ordered =
        std::all_of(cacheable_.begin(), cacheable_.end(), [](char c) { return c == KeptNumber; });
    for (int row = from; row < to; ++row) {
        const RowTree::Node* node = rows_->NodeAt(row);
        if (!node || rows_->Find(node->record) != row)
            return false;
        if (!ordered || row == 0)
            continue;
        const RowTree::Node* before = rows_->NodeAt(row - 1);
        if (CompareCached(before->record, before->cache, node->record, node->cache) > 0)
            return false;
    }
    return true;
}

void ARset::Notify(long a, unsigned long event, WRecord* record, int row) {
    watcher_.NotifyAll(a, event, this, record,
                       reinterpret_cast<void*>(static_cast<std::intptr_t>(row)));
}

int ARset::AFunc(long a, unsigned long event, void* context, void*, void* item, void*) {
    ARset* view = static_cast<ARset*>(context);
    if (event == WatchGoingAway) {
        view->subscriptions_.Remove(item, 1);
        return 0;
    }
    view->OnFilterEvent(a, event, static_cast<WRecord*>(item));
    return 0;
}

void ARset::OnFilterEvent(long a, unsigned long event, WRecord* record) {
    switch (event) {
    case WatchInsert: {
        if (rows_->Size() == 0)
            BindRows(); // the filter follows the set now
        if (rows_->Contains(record))
            return;
        int moved = 0;
        Sort(moved, record, 0);
        const int row = rows_->Find(record);
        QEB_INVARIANT(row >= 0 && RowsInStep(row, row + 2));
        Notify(a, WatchInsert, record, row);
        break;
    }
    case WatchUpdate: {
        unsigned long relayed = WatchUpdate;
        int row = -1;
        const bool sortTouched = SortTouched(record);
        // The neighbours only where the row may have to move; a view ordered by one kept
        // number reads theirs from the keys beside the order.
        const bool numbers = sortTouched && lone_ != 0 && source_;
        const RowTree::Node *before = nullptr, *after = nullptr;
        const double *beforeKey = nullptr, *afterKey = nullptr;
        const RowTree::Node* node = numbers ? rows_->LocateNumbers(record, row, beforeKey, afterKey)
                                    : sortTouched ? rows_->Locate(record, row, &before, &after)
                                                  : rows_->Locate(record, row);
        if (node && sortTouched) {
            SortCache cache;
            FillCache(record, cache);
            // As OutOfOrder, with the neighbours found along with the row.
            int direction = 0;
            if (numbers) {
                const LoneNumber compare{lone_ < 0};
                const double y = cache.value[0].number;
                if (beforeKey && compare(y, *beforeKey) < 0)
                    direction = -1;
                else if (afterKey && compare(y, *afterKey) > 0)
                    direction = 1;
            } else {
                direction = WithOrder([&](auto compare) {
                    if (before && compare(record, cache, before->record, before->cache) < 0)
                        return -1;
                    if (after && compare(record, cache, after->record, after->cache) > 0)
                        return 1;
                    return 0;
                });
            }
            if (direction) {
                const int at = Reposition(record, std::move(cache), row, direction);
                if (at != row)
                    relayed = WatchMoved;
                row = at;
            } else {
                rows_->SetCache(record, cache);
            }
            QEB_INVARIANT(RowsInStep(row, row + 2));
        }
        Notify(a, relayed, record, row);
        break;
    }
    case WatchDelete: {
        const int row = rows_->Erase(record);
        if (row >= 0)
            Notify(a, WatchDelete, record, row);
        break;
    }
    default:
        break;
    }
}

} // namespace kelmora
