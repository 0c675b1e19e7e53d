/*
 * Implements a keyed table of records with typed columns, formula columns and lookup columns that
 * read from other sets by registered name. An update finds its record, applies the values,
 * recomputes the formulas, then tells the watchers; a delete requested during that announcement is
 * carried out only after it returns. order_ owns the records while records_ finds them by key, and
 * each record's slot_ repeats its place in order_, so the three must change together. A column's
 * ordinal is its index in columns_; the name and code maps point into that list. The rest turns
 * records and columns into update texts, tag lists and SQL fragments.
 */
#include "recordsets/records/WRset.h"

#include "platform/core/Invariant.h"
#include "platform/core/Text.h"
#include "recordsets/records/UpdateString.h"

#include <algorithm>
#include <charconv>

namespace kelmora {

namespace {

using Registry = std::unordered_map<std::string, WRset*>;

// Maps uppercased names to sets it does not own. Being a function-local static, it is built on
// first use, so sets created during static initialization can already register.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

WRset::FormulaMaker& TheFormulaMaker() {
    static WRset::FormulaMaker maker = nullptr;
    return maker;
}

// Codes from 0 up to this limit are also kept in the directly indexed smallCodes_, so ColOrdOther
// answers for them without a hash lookup.
constexpr std::int32_t kSmallCodes = 1024;
// Lookup columns may read sets whose lookups read back; this bounds the chain.
constexpr int kMaxLookupDepth = 16;
// Counts the lookups now open on this thread, across the sets they pass through. GetData raises it
// around its call to Lookup and gives up with 0 at the limit, so two sets that read each other end
// in a failed read and not in endless recursion.
thread_local int lookupDepth = 0;

bool IsUpdateRefName(const std::string& upper) {
    return upper == "UREF" || upper == "UPDATEREF" || upper == "UPDATE_NUMBER";
}

// [+-]?(digits[.digits]|.digits)([eE][+-]?digits)? over the whole text.
bool IsPlainNumber(std::string_view s) {
    // Accepts "12", "-.5" and "1e-3"; rejects "5.", "1e", a lone sign and the empty text.
    // AppendSqlValue writes a text unquoted on the strength of this test, so loosening it changes
    // what can reach a statement bare.
    std::size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < n && platform::IsDigit(s[i]))
        ++i, ++intDigits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && platform::IsDigit(s[i]))
            ++i, ++fracDigits;
        if (fracDigits == 0)
            return false;
    }
    // Catches the empty text, a sign alone and an exponent with nothing before it.
    if (intDigits == 0 && fracDigits == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < n && platform::IsDigit(s[i]))
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    // Trailing characters make the text no number, so "12abc" fails here although its head is
    // valid.
    return i == n;
}

// The plain number a numeric text with commas stands for: in the market's and the broker's
// texts a comma only groups thousands ("1,500" is 1500, "1,234.5" is 1234.5; prices use the
// point). Empty when the text is no such number.
std::string WithoutCommas(std::string_view s) {
    if (s.find(',') == std::string_view::npos)
        return {};
    // Groups: 1-3 digits first, then exactly three after each comma, all before the point.
    const std::size_t start = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    // With no point, find gives npos and min turns that into the text's length, so the loop below
    // covers the whole text.
    const std::size_t dot = std::min(s.find('.'), s.size());
    if (s.find(',', dot) != std::string_view::npos)
        return {};
    std::size_t run = 0;
    bool first = true;
    for (std::size_t i = start; i < dot; ++i) {
        if (s[i] == ',') {
            // The first group may hold one to three digits and later ones exactly three: "1,500"
            // passes with runs 1 and 3, while "1234,567" fails at its first comma with run 4.
            if (run == 0 || (first ? run > 3 : run != 3))
                return {};
            first = false;
            run = 0;
        } else if (platform::IsDigit(s[i])) {
            ++run;
        } else {
            return {};
        }
    }
    // The last group has no comma after it, so it is checked here; "1,50" ends with run 2 and is
    // refused.
    if (run != 3)
        return {};
    std::string r;
    for (char c : s)
        if (c != ',')
            r.push_back(c);
    // The loop looked only at the part before the point, so the joined text is tested again;
    // "1,234.x" fails here.
    return IsPlainNumber(r) ? r : std::string();
}

// A numeric column's value goes bare only when it is a plain number (thousands commas are
// written as the number they stand for), so no feed text can end up
// unquoted in a statement; everything else is quoted with its quotes doubled.
void AppendSqlValue(std::string& out, std::string_view value, bool numeric) {
    std::string_view trimmed = platform::TrimBlanks(value);
    if (numeric && IsPlainNumber(trimmed)) {
        out.append(trimmed);
        return;
    }
    if (numeric && !trimmed.empty()) {
        // Reached for numeric columns whose text is not plain: "1,500" goes out as 1500, while
        // "n/a" falls through and is quoted.
        if (const std::string number = WithoutCommas(trimmed); !number.empty()) {
            out.append(number);
            return;
        }
    }
    out.push_back('\'');
    // The quoted form uses the untrimmed value, so blanks around a text survive, and O'Neil
    // becomes 'O''Neil'.
    for (char c : value) {
        if (c == '\'')
            out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
}

// Decimal code at the head of a text (after FindColumn's trim), overflow-safe.
bool ReadLeadingCode(std::string_view s, std::int32_t& code) {
    std::size_t i = 0;
    while (i < s.size() && platform::IsDigit(s[i]))
        ++i;
    // from_chars reports an error for no digits and for a value beyond 32 bits, so both return
    // false. What follows the digits is ignored: "55 LAST" gives 55.
    auto [p, ec] = std::from_chars(s.data(), s.data() + i, code);
    return ec == std::errc() && p == s.data() + i;
}

} // namespace

// The counter is shared by the sets of the process, so formula columns in different sets draw
// different codes. It returns a reference because AddColumn advances it in place.
std::int32_t& WRset::Codes() {
    static std::int32_t codes = 20000;
    return codes;
}

// Set this before adding formula columns: AddColumn asks for the maker once per column, and a
// column added without one gets no formula later.
void WRset::SetFormulaMaker(FormulaMaker maker) {
    TheFormulaMaker() = maker;
}

WRset::FormulaMaker WRset::GetFormulaMaker() {
    return TheFormulaMaker();
}

WRset::WRset() = default;

WRset::~WRset() {
    // An owner that forgot to unregister must not leave a dangling registry entry.
    Registry& reg = TheRegistry();
    // The whole registry is walked because Register accepts one set under several names, and each
    // of them must go.
    for (auto it = reg.begin(); it != reg.end();)
        it = it->second == this ? reg.erase(it) : std::next(it);
    QEB_CHECKED_ONLY(for (const auto& [name, set] : reg) QEB_INVARIANT(set != this);)
    indexes_.reset();
    // The key index is emptied before order_ frees the records it points to.
    records_.clear();
    order_.clear();
    codes_.clear();
    smallCodes_.clear();
    names_.clear();
    columns_.clear();
    formulas_.clear();
    ownWatches_.RemoveAll();
    // watcher_ is destroyed last and tells its subscribers (event 1).
}

// Registry ---------------------------------------------------------------------------------

int WRset::Register(WRset* set, const std::string& name) {
    if (!set)
        return 0;
    // emplace leaves an existing entry alone, so a name already taken, in whatever case, is
    // refused with 0 and still leads to its first set.
    if (!TheRegistry().emplace(platform::ToUpper(name), set).second)
        return 0;
    QEB_INVARIANT(GetEntity(name) == set);
    return 1;
}

int WRset::Unregister(const std::string& name) {
    return TheRegistry().erase(platform::ToUpper(name)) ? 1 : 0;
}

WRset* WRset::GetEntity(const std::string& name) {
    const Registry& reg = TheRegistry();
    auto it = reg.find(platform::ToUpper(name));
    // A set leaves the registry before it tells its watchers of its end.
    QEB_INVARIANT(it == reg.end() || !it->second->GetWatcher().IsDying());
    return it == reg.end() ? nullptr : it->second;
}

int WRset::Lookup(const std::string& column, const std::string& key, std::string& value) {
    // Splits at the first dot: "PRICES.LAST" reads column LAST of the set registered as PRICES.
    // Both are resolved by name at each call, so a set registered later is found and one that has
    // gone yields 0.
    std::size_t dot = column.find('.');
    if (dot == std::string::npos)
        return 0;
    WRset* set = GetEntity(column.substr(0, dot));
    if (!set)
        return 0;
    int ordinal = set->GetColumnSeq(column.substr(dot + 1));
    if (ordinal < 0)
        return 0;
    const WRecord2* record = set->Find(key);
    if (!record)
        return 0;
    return set->GetData(record, ordinal, value);
}

// Columns ----------------------------------------------------------------------------------

int WRset::AddColumn(int code, const std::string& name, int type) {
    // Code -1 asks for a formula column. Otherwise a code already in use is refused with -1, and a
    // known name adds no column: the new code becomes a further code for the existing one, whose
    // ordinal is returned and whose type stays as it was.
    std::string expression, alias = name;
    if (code == -1) {
        code = Codes()++; // advances even when the column is refused
        // Splitting at the last blank lets the expression contain blanks itself: "BID + ASK TOTAL"
        // gives expression "BID + ASK" and name TOTAL. An empty part on either side is refused.
        std::size_t blank = name.find_last_of(' ');
        if (blank == std::string::npos || blank == 0 || blank + 1 >= name.size())
            return -1;
        expression = name.substr(0, blank);
        alias = name.substr(blank + 1);
    } else {
        if (codes_.count(code))
            return -1;
        auto same = names_.find(platform::ToUpper(name));
        if (same != names_.end()) {
            ColDef* col = same->second;
            codes_.emplace(code, col);
            if (code >= 0 && code < kSmallCodes) {
                // The table grows just far enough: code 55 in an empty table makes 56 entries,
                // with the unused ones at -1, which ColOrdOther returns as "no such column".
                if (smallCodes_.size() <= static_cast<std::size_t>(code))
                    smallCodes_.resize(code + 1, -1);
                smallCodes_[code] = col->ordinal;
            }
            if (IsUpdateRefName(same->first))
                updateRefOrdinal_ = col->ordinal;
            return col->ordinal;
        }
    }
    auto col = std::make_unique<ColDef>();
    // Taken before the push_back below, so the ordinal equals the column's index. Other code
    // indexes columns_ by ordinal directly and depends on this.
    col->ordinal = GetColumnCount();
    col->code = code;
    col->name = alias;
    col->type = type;
    ColDef* c = col.get();
    columns_.push_back(std::move(col));
    std::string upper = platform::ToUpper(alias);
    // Only a formula column can arrive here with a name in use, since plain ones returned above.
    // The name then leads to the new column, while the older one stays reachable through its code
    // and ordinal.
    names_.insert_or_assign(upper, c);
    codes_.emplace(code, c);
    if (code >= 0 && code < kSmallCodes) {
        if (smallCodes_.size() <= static_cast<std::size_t>(code))
            smallCodes_.resize(code + 1, -1);
        smallCodes_[code] = c->ordinal;
    }
    if (!expression.empty()) {
        if (FormulaMaker maker = TheFormulaMaker()) {
            std::unique_ptr<FormulaColumnBase> f = maker();
            if (f) {
                f->Init(c->ordinal, expression, this); // a refused expression leaves it idle
                formulas_.push_back(std::move(f));
            }
        }
    } else if (IsUpdateRefName(upper)) {
        updateRefOrdinal_ = c->ordinal;
    }
    return c->ordinal;
}

// Adds a column that stores nothing in the records: GetData takes the value of keyColumn as a
// record key and reads source, given as "SET.COLUMN", in the other set. Returns -1 if the name is
// taken or the key column is unknown.
int WRset::AddLookupColumn(const std::string& name, const std::string& source,
                           const std::string& keyColumn) {
    std::string upper = platform::ToUpper(name);
    if (names_.count(upper))
        return -1;
    ColDef* key = FindColumn(keyColumn);
    if (!key)
        return -1;
    auto col = std::make_unique<ColDef>();
    col->ordinal = GetColumnCount();
    // Code -1 marks a lookup column for the rest of the class. It is not entered in codes_, so the
    // column is found by name or ordinal.
    col->code = -1;
    col->name = name;
    col->type = 0;
    // The key column already exists, so its ordinal is lower than this one's. GetData can
    // therefore follow a key that is itself a lookup column and be sure to reach a stored one.
    col->lookupKey = key->ordinal;
    col->lookup = source;
    std::size_t dot = source.find('.');
    if (dot != std::string::npos && dot > 0) {
        // Type and width are copied once, from the source set if it is registered by now.
        // Otherwise the type stays 0, even if that set appears later.
        if (WRset* other = GetEntity(source.substr(0, dot))) {
            std::int32_t width = col->width;
            col->type = other->GetColumnInfo(source.substr(dot + 1), width);
            col->width = width;
        }
    }
    key->dependents.push_back(col->ordinal);
    ColDef* c = col.get();
    columns_.push_back(std::move(col));
    names_.emplace(std::move(upper), c);
    return c->ordinal;
}

ColDef* WRset::FindColumn(std::string_view text) const {
    std::string_view t = platform::TrimBlanks(text);
    if (t.empty())
        return nullptr;
    // A leading digit means a code, so a column whose name starts with a digit is not found by
    // that name here; GetColumnDef takes such names.
    if (platform::IsDigit(t[0])) {
        std::int32_t code = 0;
        if (!ReadLeadingCode(t, code))
            return nullptr;
        auto it = codes_.find(code);
        return it == codes_.end() ? nullptr : it->second;
    }
    auto it = names_.find(platform::ToUpper(t));
    return it == names_.end() ? nullptr : it->second;
}

ColDef* WRset::GetColumnDef(const std::string& name) const {
    // Expressions look names up at every evaluation. ASCII names (nearly all) take the
    // byte-wise mapping, which gives the same text as the UTF-8 one for them.
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    auto it = names_.find(ascii ? platform::AsciiUpper(name) : platform::ToUpper(name));
    return it == names_.end() ? nullptr : it->second;
}

int WRset::GetColumnSeq(const std::string& name) const {
    const ColDef* c = GetColumnDef(name);
    return c ? c->ordinal : -1;
}

int WRset::ColOrdOther(int code) const {
    if (code < 0) {
        // -n addresses ordinal n, but only one this set has.
        std::int64_t ordinal = -static_cast<std::int64_t>(code);
        return ordinal < GetColumnCount() ? static_cast<int>(ordinal) : -1;
    }
    if (code < static_cast<int>(smallCodes_.size()))
        return smallCodes_[code];
    // A small code past the table's end was never added, so the map need not be asked.
    if (code < kSmallCodes)
        return -1;
    auto it = codes_.find(code);
    return it == codes_.end() ? -1 : it->second->ordinal;
}

int WRset::GetColumnType(int ordinal) const {
    const ColDef* c = GetColumnDef(ordinal);
    return c ? c->type : -1;
}

int WRset::GetColumnInfo(const std::string& name, std::int32_t& width) const {
    const ColDef* c = GetColumnDef(name);
    if (!c)
        return -1;
    width = c->width;
    return c->type;
}

// Records ----------------------------------------------------------------------------------

WRecord2* WRset::Find(const std::string& key) const {
    return records_.Find(key);
}

WRecord* WRset::GetRecord(const std::string& key) const {
    return Find(key);
}

namespace {

// The free bit to take: one known clear first, else the lowest free one; -1 when all are held.
int FreeBit(std::uint64_t held, std::uint64_t stale) {
    // Two passes: with bits 0 and 1 held and bit 2 stale, the first gives bit 3 and saves clearing
    // every record. Stale bits are reused only when no clean one is left.
    for (const std::uint64_t avoid : {held | stale, held})
        for (int bit = 0; bit < 64; ++bit)
            if (!((avoid >> bit) & 1u))
                return bit;
    return -1;
}

// Gives bit back: out of held and, unless its holder cleared what it marked, into stale.
// Returns the bit's mask, 0 for a number that names no bit.
std::uint64_t ReleaseBit(int bit, bool cleared, std::uint64_t& held, std::uint64_t& stale) {
    if (bit < 0 || bit >= 64)
        return 0;
    const std::uint64_t mask = std::uint64_t{1} << bit;
    held &= ~mask;
    if (!cleared)
        stale |= mask;
    return mask;
}

} // namespace

// Hands out one of 64 marks that a holder can set in each record's memberBits_, or -1 when they
// are used up. The bit starts clear in every record, which its new holder may rely on.
int WRset::AcquireMemberBit() {
    const int bit = FreeBit(memberBitsHeld_, memberBitsStale_);
    if (bit < 0)
        return -1;
    const std::uint64_t mask = std::uint64_t{1} << bit;
    memberBitsHeld_ |= mask;
    if (memberBitsStale_ & mask) {
        memberBitsStale_ &= ~mask;
        // The former holder left its marks behind, so they are wiped now, at the cost of one pass
        // over the records.
        for (const auto& r : order_)
            r->memberBits_ &= ~mask;
    }
    QEB_INVARIANT(std::all_of(order_.begin(), order_.end(),
                              [mask](const auto& r) { return !(r->memberBits_ & mask); }));
    return bit;
}

// Pass cleared as true only if the bit has been taken out of every record; otherwise the next
// holder would inherit old marks. Passing false is the cautious choice and costs at most a later
// sweep.
void WRset::ReleaseMemberBit(int bit, bool cleared) {
    ReleaseBit(bit, cleared, memberBitsHeld_, memberBitsStale_);
}

int WRset::AcquireRowSlot(bool rows) {
    const int slot = FreeBit(rowSlotsHeld_, rowSlotsStale_);
    if (slot < 0)
        return -1;
    const std::uint64_t mask = std::uint64_t{1} << slot;
    const std::size_t at = static_cast<std::size_t>(slot);
    rowSlotsHeld_ |= mask;
    // Slots taken with rows set are collected in a mask that Updated hands to PrefetchRows.
    if (rows)
        rowSlotsRows_ |= mask;
    if (rowSlotsStale_ & mask) {
        rowSlotsStale_ &= ~mask;
        for (const auto& r : order_)
            if (WRecord::RowNote* note = r->FindNote(at))
                *note = WRecord::RowNote{};
    }
    QEB_INVARIANT(std::all_of(order_.begin(), order_.end(), [at](const auto& r) {
        const WRecord::RowNote* note = r->FindNote(at);
        return !note || !note->row;
    }));
    return slot;
}

void WRset::ReleaseRowSlot(int slot, bool cleared) {
    // For a slot number out of range ReleaseBit returns 0, and the mask stays as it was.
    rowSlotsRows_ &= ~ReleaseBit(slot, cleared, rowSlotsHeld_, rowSlotsStale_);
}

void WRset::AddAhead(AheadFunc ahead, void* context) {
    // Keeps one entry per context: adding again replaces the earlier function and moves it to the
    // end of the calling order.
    RemoveAhead(context);
    aheads_.emplace_back(ahead, context);
}

void WRset::RemoveAhead(void* context) {
    std::erase_if(aheads_, [context](const auto& a) { return a.second == context; });
}

FieldIndexes& WRset::GetFieldIndexes() {
    if (!indexes_)
        indexes_ = std::make_unique<FieldIndexes>(*this);
    return *indexes_;
}

// Positions count from 1, and 0 means the end. Start with 1; with three records pos goes 1, 2, 3
// and then 0, which is set together with the third record.
WRecord* WRset::GetNextRecord(Position& pos) const {
    if (pos <= 0 || static_cast<std::uint64_t>(pos) > order_.size()) {
        pos = 0;
        return nullptr;
    }
    WRecord* r = order_[static_cast<std::size_t>(pos - 1)].get();
    pos = static_cast<std::size_t>(pos) < order_.size() ? pos + 1 : 0;
    return r;
}

// Adds an empty record without telling the watchers; the form that takes an update does that. An
// existing key is refused with nullptr.
WRecord* WRset::Insert(const std::string& key) {
    if (records_.Find(key))
        return nullptr;
    auto rec = std::make_unique<WRecord2>(key, this);
    rec->slot_ = order_.size();
    WRecord2* added = rec.get();
    order_.push_back(std::move(rec));
    records_.Insert(added);
    if (indexes_)
        indexes_->Added(added);
    return added;
}

void WRset::Announce(WRecord2* record, unsigned long event) {
    // While this flag is set, Delete on the record only marks it and Updated applies values
    // without a new announcement. This keeps the record alive for the remaining watchers and stops
    // them from triggering each other without end.
    record->notifying_ = 1;
    watcher_.NotifyAll(0, event, this, record, nullptr);
    record->notifying_ = 0;
}

// Returns false when a watcher deleted the record meanwhile. The record is freed by then, so the
// caller must not touch it again.
bool WRset::AnnounceChange(WRecord2* record, unsigned long event) {
    Announce(record, event);
    if (record->deletePending_) {
        FinishDelete(record);
        return false;
    }
    // Announced in full: a later unchanged update must show an empty list, and a mirror must
    // not send the announced values again.
    if (autoReset_) {
        record->ResetUpdates();
        record->HandOn(room_);
    }
    return true;
}

WRecord* WRset::Insert(const std::string& key, std::string_view update) {
    WRecord2* rec = static_cast<WRecord2*>(Insert(key));
    return rec ? Inserted(rec, update) : nullptr;
}

// Fills a new record and announces it once its values and formulas are in place. Returns nullptr
// if a watcher deleted it during the announcement.
template <class Values> WRecord2* WRset::Inserted(WRecord2* rec, const Values& values) {
    rec->Borrow(room_);
    rec->Update(values); // a text that stops early still gets its formulas and event
    if (!formulas_.empty())
        UpdateFormulaColumns(rec, 1);
    if (!AnnounceChange(rec, WatchInsert))
        return nullptr;
    rec->Settle();
    return rec;
}

template <class Values> int WRset::UpdateWith(const std::string& key, const Values& values) {
    WRecord2* rec = Find(key);
    return rec ? Updated(rec, values) : 0;
}

template <class Values> int WRset::Updated(WRecord2* rec, const Values& values) {
    // The record's text and changed list are read next and the views' rows once the update
    // is announced: asked for at once, they arrive together instead of one after another.
    rec->Prefetch();
    rec->PrefetchRows(rowSlotsRows_);
    // True when a watcher updates the record it is being told about. The old values are then kept
    // for the running announcement, and the new values get no event of their own.
    const bool nested = rec->notifying_ != 0;
    if (!nested) {
        rec->ClearOldValues();
        rec->Borrow(room_);
    }
    __builtin_prefetch(rec->dirty_.data());
    int result = rec->Update(values);
    if (!formulas_.empty())
        UpdateFormulaColumns(rec, 0);
    if (nested)
        return result;
    // Runs after values and formulas are final but before the watchers are told, and only in sets
    // of at least kAheadRecords records.
    if (records_.size() >= kAheadRecords)
        for (const auto& [ahead, context] : aheads_)
            ahead(context, rec);
    // The result can be ignored only because rec is not used after this line.
    AnnounceChange(rec, WatchUpdate);
    return result;
}

int WRset::Update(const std::string& key, std::string_view update) {
    return UpdateWith(key, update);
}

int WRset::Update(const std::string& key, std::span<const CodedValue> values) {
    return UpdateWith(key, values);
}

// Takes the record out of the indexes, the key map and order_, and passes ownership to the caller,
// who decides when it dies.
void WRset::Remove(WRecord2* record, std::unique_ptr<WRecord2>& owned) {
    if (indexes_)
        indexes_->Removed(record);
    records_.Erase(record);
    std::size_t slot = record->slot_;
    owned = std::move(order_[slot]);
    if (slot + 1 != order_.size()) {
        // Fills the gap with the last record so that removal needs no shifting: deleting B from A,
        // B, C, D leaves A, D, C with D's slot_ set to 1. The order of insertion is therefore not
        // kept, and a Position held across a delete may name another record.
        order_[slot] = std::move(order_.back());
        order_[slot]->slot_ = slot;
    }
    order_.pop_back();
}

void WRset::FinishDelete(WRecord2* record) {
    // Keeps the record alive until the watchers have seen it. It has already left the set, so they
    // can read it through the pointer but no longer find it by key.
    std::unique_ptr<WRecord2> owned;
    Remove(record, owned);
    record->deletePending_ = false;
    watcher_.NotifyAll(0, WatchDelete, this, record, nullptr);
}

int WRset::Delete(const std::string& key) {
    WRecord2* rec = Find(key);
    if (!rec)
        return 0;
    if (rec->notifying_) {
        // A second delete during the same announcement returns 0, so the record is counted once.
        if (rec->deletePending_)
            return 0;
        rec->deletePending_ = true; // carried out when the current announcement returns
        return 1;
    }
    FinishDelete(rec);
    return 1;
}

int WRset::DeleteAll() {
    // Keys first: event-9 callbacks may insert or delete records.
    std::vector<std::string> keys;
    keys.reserve(order_.size());
    for (const auto& r : order_)
        keys.push_back(r->key_);
    int deleted = 0;
    // A key that a callback has already deleted adds 0 to the count, and a record inserted under a
    // new key meanwhile stays.
    for (const auto& k : keys)
        deleted += Delete(k);
    return deleted;
}

int WRset::GetData(const std::string& key, int ordinal, std::string& value) const {
    const WRecord2* rec = Find(key);
    return rec ? GetData(rec, ordinal, value) : 0;
}

// Returns 1 with an empty value for a stored column that has nothing set, and 0 when there is no
// such column, the record does not reach that far, or a lookup fails. On 0 the value may be left
// as it was.
int WRset::GetData(const WRecord* record, int ordinal, std::string& value) const {
    if (!record || ordinal < 0 || ordinal >= GetColumnCount())
        return 0;
    const ColDef& col = *columns_[ordinal];
    if (col.code != -1) {
        if (ordinal >= record->GetSize())
            return 0;
        if (!record->Lookup(ordinal, value))
            value.clear();
        return 1;
    }
    if (lookupDepth >= kMaxLookupDepth)
        return 0;
    std::string keyValue;
    if (!GetData(record, col.lookupKey, keyValue))
        return 0;
    ++lookupDepth;
    int found = Lookup(col.lookup, keyValue, value);
    --lookupDepth;
    return found;
}

// Reads a stored column through the record's View, without going through GetData. For a lookup
// column the view points into scratch and holds only while scratch is unchanged.
std::string_view WRset::DataView(const WRecord* record, int ordinal, std::string& scratch) const {
    if (record && ordinal >= 0 && ordinal < GetColumnCount() && columns_[ordinal]->code != -1)
        return ordinal < record->GetSize() ? record->View(ordinal, scratch) : std::string_view();
    // Cleared first because GetData may fail without touching it, and text from an earlier call
    // would then be returned.
    scratch.clear();
    GetData(record, ordinal, scratch);
    return scratch;
}

int WRset::UpdateFormulaColumns(WRecord* record, int all) {
    for (std::size_t i = 0; i < formulas_.size(); ++i)
        formulas_[i]->Recompute(record, all);
    return 1;
}

// Texts ------------------------------------------------------------------------------------

void WRset::AppendColumnPair(std::string& out, const WRecord* record, int ordinal) const {
    const ColDef* col = GetColumnDef(ordinal);
    if (!col)
        return;
    if (col->code != -1) {
        UpdateString::AppendPair(out, col->code, record->GetAt(ordinal));
    } else {
        std::string text;
        GetData(record, ordinal, text);
        UpdateString::AppendPair(out, ordinal, text); // the ordinal, as a positive code
    }
}

// Gives the next record's key and values, or only its changed values when all is 0, and empties
// its changed list in that case. Start with position 0; with two changed records it becomes 2,
// then 3, and the third call returns 0 and resets it. Unlike GetNextRecord, the end shows in the
// return value.
int WRset::GetUpdateStr(std::string& update, std::string& key, int all, Position& position) {
    update.clear();
    std::size_t next = position > 0 ? static_cast<std::size_t>(position - 1) : 0;
    while (next < order_.size()) {
        WRecord2* rec = order_[next++].get();
        if (!all && rec->dirty_.empty())
            continue;
        key = rec->key_;
        if (all) {
            for (int ord = 0; ord < GetColumnCount(); ++ord)
                AppendColumnPair(update, rec, ord);
        } else {
            for (int ord : rec->dirty_)
                AppendColumnPair(update, rec, ord);
            rec->ResetUpdates();
        }
        position = static_cast<Position>(next) + 1;
        return 1;
    }
    position = 0;
    return 0;
}

int WRset::GetTags(std::string& text) const {
    // The incoming text doubles as a switch: exactly "AllTags:" is replaced by a list that
    // includes lookup columns under their ordinals. Otherwise the tags are appended to what is
    // there, for example "55=LAST|N;" for a numeric column.
    const bool full = text == "AllTags:";
    if (full)
        text.clear();
    for (const auto& col : columns_) {
        const bool lookup = col->code == -1;
        if (lookup && !full)
            continue;
        text += std::to_string(lookup ? col->ordinal : col->code);
        text += '=';
        text += col->name;
        text += '|';
        text += (!lookup && col->type == 1) ? "N" : "C";
        text += ';';
    }
    return 1;
}

int WRset::GetColumnList(std::string& text) const {
    text.clear();
    for (const auto& col : columns_) {
        std::string lower = platform::ToLower(col->name);
        std::size_t first = platform::CharOffset(lower, 1);
        // Only the start of the name is raised again, so LAST is listed as "Last;".
        text += platform::ToUpper(std::string_view(lower).substr(0, first));
        text.append(lower, first);
        text += ';';
    }
    return GetColumnCount();
}

void WRset::SetUpdateRef(std::uint32_t value) {
    // The highest value is the command to start again from 0. Otherwise the reference only rises,
    // so a late, lower number is ignored.
    if (value == 0xFFFFFFFFu)
        updateRef_ = 0;
    else if (value > updateRef_)
        updateRef_ = value;
}

int WRset::GetURefStr(std::string& text) const {
    if (updateRefOrdinal_ < 0 || tableType_ == 0)
        return 0;
    // Printed as a 32-bit long.
    text += std::to_string(tableType_);
    text += '=';
    // Table type 5 with reference 12 appends "5=12;". A reference above 2147483647 comes out
    // negative, so 4294967294 prints as -2.
    text += std::to_string(static_cast<std::int32_t>(updateRef_));
    text += ';';
    return 1;
}

// Without a map the name is used as written. With one, the uppercased name is looked up and itself
// serves when the map has no entry, so the map's keys must be uppercase.
std::string WRset::SqlName(const ColDef& col, const NameMap* names) const {
    if (!names)
        return col.name;
    std::string upper = platform::ToUpper(col.name);
    auto it = names->find(upper);
    return it == names->end() ? upper : it->second;
}

// Builds two parallel lists for an INSERT: LAST "1,500" (numeric) and NAME "O'Neil" give
// "LAST,NAME" and "1500,'O''Neil'". Columns left blank are missing from both, and lookup columns
// are skipped because their values belong to another set. Formula columns are included.
int WRset::GetSqlData(const WRecord* record, std::string& columns, std::string& values,
                      const NameMap* names) const {
    columns.clear();
    values.clear();
    if (!record)
        return 1;
    bool first = true;
    for (const auto& col : columns_) {
        if (col->code == -1)
            continue;
        std::string text;
        GetData(record, col->ordinal, text);
        std::string_view v = platform::TrimBlanksRight(text);
        if (v.empty())
            continue;
        if (!first) {
            columns += ',';
            values += ',';
        }
        first = false;
        columns += SqlName(*col, names);
        AppendSqlValue(values, v, col->type == 1);
    }
    return 1;
}

int WRset::GetSqlUpdate(const WRecord* record, std::string& key, std::string& assignments,
                        const NameMap* names) const {
    assignments.clear();
    if (!record)
        return 1;
    key = record->GetKey();
    bool first = true;
    // Works from the record's changed list, which AnnounceChange empties when autoReset_ is on. In
    // such a set this has something to report only while the update is being announced.
    for (int ord : record->GetDirtyList()) {
        const ColDef* col = GetColumnDef(ord);
        if (!col || col->code == -1)
            continue;
        std::string text;
        GetData(record, ord, text);
        std::string_view v = platform::TrimBlanksRight(text);
        if (v.empty())
            continue;
        if (!first)
            assignments += ',';
        first = false;
        assignments += SqlName(*col, names);
        assignments += '=';
        AppendSqlValue(assignments, v, col->type == 1);
    }
    return 1;
}

// Insert(key, update) or Update over a record found once.
template <class Values>
int WRset::InsertOrUpdateWith(const std::string& key, const Values& values) {
    if (WRecord2* rec = Find(key))
        return Updated(rec, values);
    // Find has just failed, so Insert cannot refuse the key and Inserted gets a valid record. The
    // result is 0 only if a watcher deleted the new record at once.
    return Inserted(static_cast<WRecord2*>(Insert(key)), values) ? 1 : 0;
}

int WRset::InsertOrUpdate(const std::string& key, std::string_view update) {
    return InsertOrUpdateWith(key, update);
}

int WRset::InsertOrUpdate(const std::string& key, std::span<const CodedValue> values) {
    return InsertOrUpdateWith(key, values);
}

} // namespace kelmora
