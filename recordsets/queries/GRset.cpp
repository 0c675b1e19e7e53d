/*
 * Maintains a grouped set live over a source set. Group reads the column and aggregate texts, then
 * has an inner filtered view report its rows; ProcessWatch turns an insert, update or delete into
 * Join, Change or Leave, which step the group's running cells and write the new texts to the
 * group's record in this set. A member's state (group index and place) locates its row in that
 * group's parts, so members, parts and stored places must change together. The buffers parts_,
 * before_ and values_ are shared by these calls, and a watcher may re-enter while an update is
 * announced.
 */
#include "recordsets/queries/GRset.h"

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "recordsets/formula/Calc.h"
#include "recordsets/formula/Formula.h"
#include "recordsets/formula/GrammarChoice.h"
#include "recordsets/formula/Parsers.h"
#include "recordsets/queries/FilBit.h"
#include "recordsets/queries/RecordEval.h"
#include "recordsets/records/UpdateString.h"

#include <algorithm>
#include <cstring>

namespace kelmora {

namespace {

// One step (Add, Remove or Replace) of the function over the running state a cell holds: the
// state goes in, the step's answer comes back and the new state goes back to the cell.
template <class Cell, class Step> int StepCell(GR_Func& func, Cell& cell, Step&& step) {
    func.Set(cell.value, cell.count);
    func.SetSum(cell.sum, cell.carry);
    const int kept = step(func);
    // The count is not copied back: callers adjust cell.count after the step, so the function sees
    // the count from before it. An Avg cell with sum 30 and count 2 given Add(6) yields 36 / 3 =
    // 12, and the caller then raises the count to 3.
    cell.value = func.value;
    cell.sum = func.sum;
    cell.carry = func.carry;
    return kept;
}

// Formula when '(' follows the first character, else Calc; null when it does not parse.
std::unique_ptr<Bison> ParseExpression(const std::string& text, int& kind) {
    const bool formula = ChooseExpressionGrammar(text) == ExpressionGrammar::Formula;
    std::unique_ptr<Bison> parser =
        MakeExpressionParser(formula ? ExpressionGrammar::Formula : ExpressionGrammar::Calc);
    if (!parser->Parse(text) || !parser->GetTree())
        return nullptr;
    if (formula)
        parser->GetTree()->SetEvalMode(EvalModeVariant);
    // The negative kinds cannot clash with valid column ordinals, which are 0 or more, so a single
    // int tells GetValue and KeyFrom whether to read a column or evaluate a tree.
    kind = formula ? -6 : -5;
    return parser;
}

// Calc expressions go through the arithmetic evaluation ("%0.2lf"): the VARIANT evaluation
// would read their names as literals.
std::string EvalExpression(const PNode* tree, int kind, const TextValues& values) {
    if (!tree)
        return std::string();
    if (kind == -6)
        return EvalVariantText(tree, values);
    return Format2(EvalTexts(const_cast<PNode*>(tree), values));
}

std::vector<std::string> SplitTrimmed(const std::string& text, const char* delimiters) {
    std::vector<std::string> raw;
    const int n = SplitAny(text, raw, delimiters);
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i) {
        std::string t(platform::TrimBlanks(raw[static_cast<std::size_t>(i)]));
        if (!t.empty())
            items.push_back(std::move(t));
    }
    return items;
}

// Every record a set makes is a WRecord2.
const WRecord2* AsRecord2(const WRecord* record) {
    return static_cast<const WRecord2*>(record);
}

} // namespace

// GR_Def ------------------------------------------------------------------------------------

GR_Def::GR_Def(int firstCode, int sourceOrdinal, const std::string& functionName)
    : firstCode(firstCode), sourceOrdinal(sourceOrdinal), func(GR_Func::Create(functionName)) {}

GR_Def::~GR_Def() = default;

// Spreads this item over several outputs, one per value, with selectorSpec deciding which output a
// member feeds. The answer is 0 when the spec is blank, does not parse or names no column, and
// Group then refuses the whole text.
int GR_Def::Init(int count, const std::string& selectorSpec, WRset* set) {
    perValue_ = true;
    values.assign(static_cast<std::size_t>(std::max(count, 0)), std::string());
    source = set;
    selectorText = std::string(platform::TrimBlanks(selectorSpec));
    if (selectorText.empty() || !set)
        return 0;
    if (ChooseGrammar(selectorText) != ExpressionGrammar::Column) {
        int kind = 0;
        parser = ParseExpression(selectorText, kind);
        if (!parser)
            return 0;
        selector = kind;
        return 1;
    }
    selector = ColumnOfName(set, selectorText);
    return selector >= 0 ? 1 : 0;
}

int GR_Def::SetName(int index, const std::string& value) {
    if (index < 0 || index >= static_cast<int>(values.size()))
        return 0;
    values[static_cast<std::size_t>(index)] = value;
    return 1;
}

int GR_Def::GetValue(int from, const WRecord* record, std::string& text, int old) const {
    if (!record || !source)
        return 0;
    if (from >= 0) {
        if (old)
            return AsRecord2(record)->GetOldValue(from, text);
        text.clear();
        return source->GetData(record, from, text);
    }
    if (from != -5 && from != -6)
        return 0;
    const PNode* tree = parser ? parser->GetTree() : nullptr;
    // An expression may read several columns, so the former values of the whole record are copied
    // first and the tree is evaluated over that copy.
    if (old) {
        WRecord copy;
        AsRecord2(record)->CopyOld(copy);
        text = EvalExpression(tree, from, CopyValues(source, &copy));
    } else {
        text = EvalExpression(tree, from, RecordValues(source, record));
    }
    return 1;
}

// Values are compared as numbers and the first match wins, so a "*" belongs last: with values 1,
// 2, * the text 2 gives index 1 and 7 gives index 2. An answer of -1 means that the member feeds
// no output of this item.
int GR_Def::OutputFor(const std::string& text) const {
    const double x = platform::ReadNumber(text);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == "*" || platform::ReadNumber(values[i]) == x)
            return static_cast<int>(i);
    return -1;
}

// GRset -------------------------------------------------------------------------------------

GRset::GRset() = default;

GRset::~GRset() {
    // A set that is going away took its records, and their notes, with it.
    if (source_ && memberSlot_ >= 0 && !source_->GetWatcher().IsDying()) {
        // The hook holds a bare pointer to this set, so it has to go before the set does; Group
        // adds it only when a row slot was obtained.
        source_->RemoveAhead(this);
        source_->ReleaseRowSlot(memberSlot_); // the notes are left set: cleared when next taken
    }
    memberSlot_ = -1;
    groupParsers_.clear();
    inner_.reset(); // its event 1 makes this set forget the handle
    items_.clear();
    members_.clear();
    groups_.clear();
    groupIds_.clear();
}

int GRset::WatchFunc(long a, unsigned long event, void* context, void* sender, void* item,
                     void* extra) {
    return static_cast<GRset*>(context)->ProcessWatch(a, event, sender, item, extra);
}

// Fetches ahead the memory that a coming change of this record will touch. It alters nothing, and
// gives up when the record is no member or its state points past groups_.
void GRset::AheadFunc(void* context, const WRecord* record) {
    const GRset* self = static_cast<const GRset*>(context);
    MemberState state;
    if (!self->source_ || !self->FindMember(record, state) || state.group >= self->groups_.size())
        return;
    const GroupState& group = self->groups_[state.group];
    const std::size_t at = static_cast<std::size_t>(state.place) * self->items_.size();
    if (at < group.parts.size()) {
        const Part* mine = group.parts.data() + at;
        __builtin_prefetch(mine);
        __builtin_prefetch(reinterpret_cast<const char*>(mine + self->items_.size()) - 1);
    }
    __builtin_prefetch(group.cells.data());
}

int GRset::Group(const std::string& sourceName, const std::string& groupColumns,
                 const std::string& aggregates, const std::string& condition) {
    if (inner_)
        return 0;
    WRset* set = WRset::GetEntity(sourceName);
    if (!set)
        return 0;
    // The whole text is read before anything is built: a refused text leaves the set as it
    // was, so the caller may try again.
    std::vector<int> groupOrdinals;
    std::unordered_map<int, std::unique_ptr<Bison>> groupParsers;
    const std::vector<std::string> groupItems = SplitTrimmed(groupColumns, "|");
    for (std::size_t i = 0; i < groupItems.size(); ++i) {
        const std::string& item = groupItems[i];
        // An item starting with & is an expression; its parser is filed under the item's index,
        // where KeyFrom looks it up, and its kind stands in for the ordinal.
        if (item.front() == '&') {
            int kind = 0;
            std::unique_ptr<Bison> parser = ParseExpression(item.substr(1), kind);
            if (!parser)
                return 0;
            groupParsers[static_cast<int>(i)] = std::move(parser);
            groupOrdinals.push_back(kind);
        } else {
            const int ordinal = ColumnOfName(set, item);
            if (ordinal < 0)
                return 0;
            groupOrdinals.push_back(ordinal);
        }
    }

    struct Output {
        int code;
        std::string name;
        int type;
        std::string viewColumn; // the inner view's column it reads
    };
    std::vector<Output> outputs;
    std::vector<std::unique_ptr<GR_Def>> items;
    // Codes 0 to 2 belong to _ID, _Key and _CC, so outputs start at 3 and the cell of code c is
    // cells[c - 3].
    int code = 3;
    for (const std::string& item : SplitTrimmed(aggregates, "|")) {
        std::string alias = item, itemText = item;
        // The last blank parts the item from its alias: "Sum(Price) Total" gives Sum(Price) under
        // the name Total. Without a blank the whole item serves as alias.
        const std::size_t blank = item.find_last_of(' ');
        if (blank != std::string::npos && blank > 0) {
            alias = item.substr(blank + 1);
            itemText = std::string(platform::TrimBlanks(std::string_view(item).substr(0, blank)));
        }
        const std::size_t paren = itemText.find('(');
        if (paren == std::string::npos) { // a carried column
            std::string name = itemText;
            const bool text = !name.empty() && name.back() == '$';
            if (text) {
                name.pop_back();
                if (!alias.empty() && alias.back() == '$')
                    alias.pop_back();
            }
            const int ordinal = ColumnOfName(set, name);
            if (ordinal < 0)
                return 0;
            auto def = std::make_unique<GR_Def>(code, ordinal, std::string());
            def->source = set;
            def->carriedText = text;
            outputs.push_back({code++, alias, text ? 0 : 1, name});
            items.push_back(std::move(def));
            continue;
        }
        const std::string function = itemText.substr(0, paren);
        std::string base = itemText, perValue;
        // Brackets spread the function over values: Sum(Price)[Type:1,Buy:2,Sell] splits into
        // "Type", "1,Buy" and "2,Sell", giving two outputs, Buy for Type 1 and Sell for Type 2,
        // with adjacent codes from firstCode on.
        const std::size_t bracket = itemText.find('[', paren);
        if (bracket != std::string::npos) {
            if (itemText.back() != ']')
                return 0;
            base = itemText.substr(0, bracket);
            perValue = itemText.substr(bracket + 1, itemText.size() - bracket - 2);
        }
        const std::size_t close = base.rfind(')');
        if (close == std::string::npos || close < paren)
            return 0;
        const std::string column(platform::TrimBlanks(base.substr(paren + 1, close - paren - 1)));
        const int ordinal = ColumnOfName(set, column);
        if (ordinal < 0)
            return 0;
        auto def = std::make_unique<GR_Def>(code, ordinal, function);
        def->source = set;
        if (bracket != std::string::npos) {
            if (perValue.find(':') == std::string::npos)
                return 0;
            std::vector<std::string> parts = SplitTrimmed(perValue, ":");
            if (parts.size() < 2)
                return 0;
            if (!def->Init(static_cast<int>(parts.size() - 1), parts[0], set))
                return 0;
            def->firstCode = code;
            for (std::size_t k = 1; k < parts.size(); ++k) {
                const std::size_t comma = parts[k].find(',', 1);
                if (comma == std::string::npos)
                    return 0;
                const std::string value(platform::TrimBlanks(parts[k].substr(0, comma)));
                const std::string name(platform::TrimBlanks(parts[k].substr(comma + 1)));
                outputs.push_back({code++, name, 1, name});
                def->SetName(static_cast<int>(k - 1), value);
            }
        } else {
            int type = 1;
            if (def->func && def->func->IsValueKind())
                type = set->GetColumnType(ordinal);
            outputs.push_back({code++, alias, type, column});
        }
        items.push_back(std::move(def));
    }
    const std::string where(platform::TrimBlanks(condition));
    std::unique_ptr<FilBit> test;
    // The condition is only tried here, so that a bad one is refused while the set is still
    // untouched; the inner view's filter is made at the end.
    if (!where.empty() && !BuildTestTree(*set, where, test))
        return 0;

    inner_ = std::make_unique<ARset>();
    inner_->Attach(set);
    source_ = set;
    memberSlot_ = set->AcquireRowSlot(false);
    if (memberSlot_ >= 0)
        set->AddAhead(&GRset::AheadFunc, this);
    sourceWatch_ = set->Watch(0, &GRset::WatchFunc, this);
    GetOwnWatches().Add(sourceWatch_);
    groupColumns_ = std::move(groupOrdinals);
    // KeyMayChange relies on this flag to judge by the dirty list alone, so an expression among
    // the group items turns it off. No group columns at all gives true, which fits the constant
    // key Main.
    plainGroups_ = std::all_of(groupColumns_.begin(), groupColumns_.end(), [set](int c) {
        const ColDef* col = c >= 0 ? set->GetColumnDef(c) : nullptr;
        return col && col->code != -1;
    });
    groupParsers_ = std::move(groupParsers);
    items_ = std::move(items);
    AddColumn(0, "_ID", 1);
    AddColumn(1, "_Key", 0);
    AddColumn(2, "_CC", 1);
    ARset::Expressions unused;
    for (const Output& o : outputs) {
        AddColumn(o.code, o.name, o.type);
        inner_->AddColumn(o.viewColumn, unused, 0);
    }
    outputs_ = code - 3;

    // Watching the inner view begins only after columns, items_ and outputs_ are in place, since a
    // Join sizes its cells by outputs_ and walks items_.
    GetOwnWatches().Add(inner_->Watch(1, &GRset::WatchFunc, this));
    return MakeFilter(*set, where, *inner_->GetFilter()) ? 1 : 0;
}

// Builds the key from the trimmed text of each group item followed by |, so EU and 12 give EU|12|,
// and the pair a, bc stays apart from ab, c. Without group columns the members all share the key
// Main. When old is true, values must be a CopyValues, because the plain column branch casts to
// it.
int GRset::KeyFrom(const TextValues& values, const WRecord* record, std::string& key,
                   bool old) const {
    key.clear();
    if (groupColumns_.empty()) {
        key = "Main";
        return 1;
    }
    std::string text;
    for (std::size_t i = 0; i < groupColumns_.size(); ++i) {
        const int c = groupColumns_[i];
        if (c < 0) {
            auto it = groupParsers_.find(static_cast<int>(i));
            if (it == groupParsers_.end() || !it->second->GetTree())
                return 0;
            text = EvalExpression(it->second->GetTree(), c, values);
        } else if (old) {
            text = static_cast<const CopyValues&>(values).Get(c);
        } else {
            text.clear();
            source_->GetData(record, c, text);
        }
        key.append(platform::TrimBlanks(text));
        key += '|';
    }
    return 1;
}

// Errs towards true: the dirty list is consulted only while the record is notifying, and an
// expression key may depend on columns that groupColumns_ does not name. A false lets ProcessWatch
// skip building the key.
bool GRset::KeyMayChange(const WRecord* record) const {
    if (!plainGroups_ || !record->IsNotifying())
        return true;
    for (int ordinal : record->GetDirtyList())
        if (std::find(groupColumns_.begin(), groupColumns_.end(), ordinal) != groupColumns_.end())
            return true;
    return false;
}

int GRset::MakeGroupKey(const WRecord* record, std::string& key, int old) const {
    if (!inner_ || !record || !source_)
        return 0;
    if (old && record->IsNotifying()) {
        WRecord copy;
        AsRecord2(record)->CopyOld(copy);
        return KeyFrom(CopyValues(source_, &copy), record, key, true);
    }
    return KeyFrom(RecordValues(source_, record), record, key, false);
}

// Computes what a member contributes to each stepped item: the output it feeds and the number it
// brings. Carried and Value items keep a default Part, so the array still has one entry per item
// and matches a row of the group's parts.
void GRset::PartsOf(const WRecord* member, std::vector<Part>& parts) const {
    parts.assign(items_.size(), Part{});
    std::string text;
    // Items often aggregate the same column (Sum, Avg and Max of one price): read each once.
    constexpr std::size_t kRead = 8;
    int readOrdinal[kRead];
    double readValue[kRead];
    std::size_t reads = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const GR_Def& def = *items_[i];
        if (def.IsCarried() || def.func->IsValueKind())
            continue;
        Part& p = parts[i];
        p.output = 0;
        if (def.IsPerValue()) {
            def.GetValue(def.selector, member, text, 0);
            p.output = def.OutputFor(text);
        }
        std::size_t r = 0;
        while (r < reads && readOrdinal[r] != def.sourceOrdinal)
            ++r;
        if (r < reads) {
            p.x = readValue[r];
            continue;
        }
        p.x = platform::ReadNumber(source_->DataView(member, def.sourceOrdinal, text));
        if (reads < kRead) {
            readOrdinal[reads] = def.sourceOrdinal;
            readValue[reads++] = p.x;
        }
    }
}

// Finds a Max or Min afresh from the stored contributions. Rows are items_.size() parts long, so
// with 3 items, item 1 is read at 1, 4, 7 and so on. Callers must already have removed or
// overwritten the changed member's row; no match gives 0.
double GRset::Rescan(const GroupState& group, std::size_t item, int output) const {
    const bool max = items_[item]->func->kind == GR_Func::Max;
    bool any = false;
    double best = 0.0;
    for (std::size_t at = item; at < group.parts.size(); at += items_.size()) {
        const Part& p = group.parts[at];
        if (p.output != output)
            continue;
        if (!any || (max ? p.x > best : p.x < best))
            best = p.x;
        any = true;
    }
    return best;
}

std::uint32_t GRset::GroupOf(const std::string& key) const {
    auto it = groupIds_.find(key);
    return it == groupIds_.end() ? kNone : it->second;
}

// Removes a member without shifting the rest, by moving the last one into its place: taking A from
// A, B, C leaves C, B, with C's stored place now 0. The order within a group thus carries no
// meaning. A caller that still needs the member's parts must copy them first, as the row is
// overwritten or cut off.
void GRset::Unplace(WRecord* member, MemberState state) {
    GroupState& group = groups_[state.group];
    const std::size_t n = items_.size();
    WRecord* last = group.members.back();
    if (last != member) {
        group.members[state.place] = last;
        std::copy_n(group.parts.begin() +
                        static_cast<std::ptrdiff_t>((group.members.size() - 1) * n),
                    n, group.parts.begin() + static_cast<std::ptrdiff_t>(state.place * n));
        SetMember(last, MemberState{state.group, state.place});
    }
    group.members.pop_back();
    group.parts.resize(group.members.size() * n);
    ForgetMember(member);
}

// A member's state in a note: the group plus one above the place, so a noted state is never
// null.
static_assert(sizeof(void*) == sizeof(std::uint64_t));

bool GRset::FindMember(const WRecord* member, MemberState& state) const {
    if (Noted(member)) {
        // FindNote, not NoteOf: a look-up makes no room for notes the record does not hold.
        const WRecord::RowNote* note =
            const_cast<WRecord*>(member)->FindNote(static_cast<std::size_t>(memberSlot_));
        const auto v = reinterpret_cast<std::uintptr_t>(note ? note->row : nullptr);
        if (!v)
            return false;
        state =
            MemberState{static_cast<std::uint32_t>((v >> 32) - 1), static_cast<std::uint32_t>(v)};
        return true;
    }
    const MemberState* found = members_.Find(const_cast<WRecord*>(member));
    if (found)
        state = *found;
    return found != nullptr;
}

void GRset::SetMember(WRecord* member, MemberState state) {
    if (Noted(member)) {
        // Group 0, place 5 is stored as 0x100000005: the upper half holds 1, the lower half 5.
        const std::uint64_t v = (std::uint64_t{state.group} + 1) << 32 | state.place;
        member->NoteOf(static_cast<std::size_t>(memberSlot_)).row =
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(v));
    } else if (MemberState* known = members_.Find(member)) {
        *known = state;
    } else {
        members_.Insert(member, state);
    }
}

void GRset::ForgetMember(WRecord* member) {
    if (Noted(member)) {
        if (WRecord::RowNote* note = member->FindNote(static_cast<std::size_t>(memberSlot_)))
            note->row = nullptr;
    } else {
        members_.Erase(member);
    }
}

// Empties a group but leaves its slot in groups_, since member states refer to groups by index;
// the index goes to freeGroups_ for Join to reuse. Members still in it are forgotten, so a later
// update of one joins it anew. The id is erased before the key is cleared because it is found by
// that key.
void GRset::DropGroup(std::uint32_t g) {
    GroupState& group = groups_[g];
    for (WRecord* member : group.members)
        ForgetMember(member);
    groupIds_.erase(group.key);
    group.key.clear();
    group.members.clear();
    group.parts.clear();
    group.cells.clear();
    freeGroups_.push_back(g);
}

const std::string& GRset::CellText(Cell& cell) const {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof cell.value);
    std::memcpy(&bits, &cell.value, sizeof bits);
    // The text is formatted again only when the value's bits differ from those it was made from.
    // Comparing bits lets a NaN match itself, which == would not; the empty text covers a cell not
    // yet formatted.
    if (cell.text.empty() || bits != cell.textBits) {
        cell.text = Format4(cell.value);
        if (cell.text == "-0.0000")
            cell.text = "0.0000";
        cell.textBits = bits;
    }
    return cell.text;
}

void GRset::AppendCell(std::string& update, const GR_Def& def, int output, Cell& cell) const {
    UpdateString::AppendPair(update, def.firstCode + output, CellText(cell));
}

void GRset::AddCell(const GR_Def& def, int output, Cell& cell) {
    values_.push_back({def.firstCode + output, CellText(cell)});
}

// Takes the contribution x out of one output's cell and queues the new text in values_. The old
// contribution must already be gone from group.parts, or a rescan would find it again: with 9 and
// 7 under Max, removing 9 answers 0 and the rescan gives 7.
void GRset::Withdraw(GroupState& group, std::size_t item, int output, double x) {
    const GR_Def& def = *items_[item];
    Cell& cell = group.cells[static_cast<std::size_t>(def.firstCode - 3 + output)];
    const int kept = StepCell(*def.func, cell, [&](GR_Func& f) { return f.Remove(x); });
    if (cell.count > 0)
        --cell.count;
    if (!kept)
        cell.value = Rescan(group, item, output);
    AddCell(def, output, cell);
}

int GRset::Join(WRecord* member, const std::string& key, const std::vector<Part>& parts) {
    std::uint32_t g = GroupOf(key);
    // A group counts as existing only while its record is still in this set; otherwise it starts
    // over with just this member, and DropGroup forgets the others it held.
    const bool exists = g != kNone && Exists(key);
    if (!exists) {
        if (g != kNone) // its record went away: start the group afresh
            DropGroup(g);
        if (freeGroups_.empty()) {
            g = static_cast<std::uint32_t>(groups_.size());
            groups_.emplace_back();
        } else {
            g = freeGroups_.back();
            freeGroups_.pop_back();
        }
        groups_[g].key = key;
        groups_[g].cells.assign(static_cast<std::size_t>(outputs_), Cell{});
        groupIds_[key] = g;
    }
    // The reference is taken after emplace_back, which may move the elements of groups_. The place
    // is stored before push_back, so the first member gets 0.
    GroupState& grp = groups_[g];
    SetMember(member, MemberState{g, static_cast<std::uint32_t>(grp.members.size())});
    grp.members.push_back(member);
    grp.parts.insert(grp.parts.end(), parts.begin(), parts.end());
    const Part* held = grp.parts.data() + (grp.parts.size() - items_.size());

    std::string update;
    if (!exists) {
        UpdateString::AppendPair(update, 0, std::to_string(nextGroup_++));
        UpdateString::AppendPair(update, 1, key);
        UpdateString::AppendPair(update, 2, "1");
    } else {
        UpdateString::AppendPair(update, 2, std::to_string(grp.members.size()));
    }
    std::string text;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        GR_Def& def = *items_[i];
        // Carried columns take the text of the member that starts the group and are left alone
        // when others join.
        if (def.IsCarried()) {
            if (!exists) {
                text.clear();
                source_->GetData(member, def.sourceOrdinal, text);
                UpdateString::AppendPair(update, def.firstCode, text);
            }
            continue;
        }
        // A Value column gets the raw text of the joining member; it bypasses the cells, and its
        // output is worked out here because PartsOf skips it.
        if (def.func->IsValueKind()) {
            int output = 0;
            if (def.IsPerValue()) {
                def.GetValue(def.selector, member, text, 0);
                output = def.OutputFor(text);
            }
            if (output >= 0) {
                text.clear();
                source_->GetData(member, def.sourceOrdinal, text);
                UpdateString::AppendPair(update, def.firstCode + output, text);
            }
            continue;
        }
        const Part& p = held[i];
        if (p.output < 0)
            continue;
        Cell& cell = grp.cells[static_cast<std::size_t>(def.firstCode - 3 + p.output)];
        const int kept = StepCell(*def.func, cell, [&](GR_Func& f) { return f.Add(p.x); });
        ++cell.count;
        if (!kept)
            cell.value = Rescan(grp, i, p.output);
        AppendCell(update, def, p.output, cell);
    }
    // The record is written last, once members, parts and cells agree, because a watcher of it may
    // come back into this set.
    if (exists)
        Update(key, update);
    else
        Insert(key, update);
    return 0;
}

// Takes a member out of its group and deletes the group's record with its last member. The row is
// copied before Unplace overwrites it, and the key before DropGroup clears it. Withdraw runs after
// Unplace, so a rescan sees only the members that stay.
int GRset::Leave(WRecord* member, MemberState state) {
    const std::uint32_t g = state.group;
    GroupState& grp = groups_[g];
    const std::size_t n = items_.size();
    const auto from = grp.parts.begin() + static_cast<std::ptrdiff_t>(state.place * n);
    before_.assign(from, from + static_cast<std::ptrdiff_t>(n));
    Unplace(member, state); // the member's state is gone from here on
    const std::string key = grp.key;
    if (grp.members.empty()) {
        DropGroup(g);
        return Delete(key) ? 0 : -1;
    }
    const std::vector<Part>& parts = before_;
    // Counts and aggregates only: their texts go to the record as they are.
    values_.clear();
    const std::string count = std::to_string(grp.members.size());
    values_.push_back({2, count});
    for (std::size_t i = 0; i < items_.size(); ++i) {
        GR_Def& def = *items_[i];
        if (def.IsCarried() || def.func->IsValueKind())
            continue;
        const Part& p = parts[i];
        if (p.output < 0)
            continue;
        Withdraw(grp, i, p.output, p.x);
    }
    if (!Exists(key))
        return -1;
    Update(key, std::span<const CodedValue>(values_));
    return 0;
}

// Applies a member's new contribution, already in parts_, when its group stays the same. For each
// stepped item, the same output and number mean no work, the same output with another number means
// Replace, and different outputs mean a Withdraw and an Add. The member count is not written,
// since membership does not change.
int GRset::Change(MemberState state) {
    GroupState& g = groups_[state.group];
    if (!Exists(g.key))
        return -1;
    const std::string key = g.key; // a watcher of the update may remove the member
    const std::size_t n = items_.size();
    const auto mine = g.parts.begin() + static_cast<std::ptrdiff_t>(state.place * n);
    before_.assign(mine, mine + static_cast<std::ptrdiff_t>(n));
    std::copy(parts_.begin(), parts_.end(), mine); // rescans see the member's new contribution
    const std::vector<Part>& before = before_;
    const std::vector<Part>& after = parts_;
    values_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        GR_Def& def = *items_[i];
        if (def.IsCarried() || def.func->IsValueKind())
            continue;
        const Part& o = before[i];
        // This n is the member's new part and hides the item count n above.
        const Part& n = after[i];
        if (o.output == n.output) {
            if (o.output < 0 || o.x == n.x)
                continue;
            Cell& cell = g.cells[static_cast<std::size_t>(def.firstCode - 3 + o.output)];
            const int kept =
                StepCell(*def.func, cell, [&](GR_Func& f) { return f.Replace(n.x, o.x); });
            // With Max at 9 and this member going from 9 to 7, Replace answers 0 and the rescan
            // may find another member's 8.
            if (!kept)
                cell.value = Rescan(g, i, o.output);
            AddCell(def, o.output, cell);
            continue;
        }
        if (o.output >= 0) { // leaves its former column
            Withdraw(g, i, o.output, o.x);
        }
        if (n.output >= 0) { // and joins the new one
            Cell& cell = g.cells[static_cast<std::size_t>(def.firstCode - 3 + n.output)];
            // The answer of Add can be ignored: the kinds that reach this point all return 1 from
            // it.
            StepCell(*def.func, cell, [&](GR_Func& f) { return f.Add(n.x); });
            ++cell.count;
            AddCell(def, n.output, cell);
        }
    }
    // Update stores the values before it announces, so a watcher coming back here may reuse
    // values_.
    if (!values_.empty())
        Update(key, std::span<const CodedValue>(values_));
    return 0;
}

// A null source_ makes ProcessWatch answer -1 to later row events, and memberSlot_ at -1 keeps the
// destructor from touching the departed set. The group records are deleted last, when the group
// state behind them is already cleared.
void GRset::OnSourceGone() {
    sourceWatch_ = nullptr;
    source_ = nullptr;
    for (auto& def : items_)
        def->source = nullptr;
    // The members went with their set, and their notes with them.
    members_.clear();
    memberSlot_ = -1;
    groups_.clear();
    groupIds_.clear();
    freeGroups_.clear();
    DeleteAll();
}

int GRset::ProcessWatch(long, unsigned long event, void*, void* item, void*) {
    // Here item is the handle of the departing watch, not a record. Either watch may end this way,
    // but only the source's departure empties this set.
    if (event == WatchGoingAway) {
        GetOwnWatches().Remove(item, 1);
        if (item == sourceWatch_)
            OnSourceGone();
        return 0;
    }
    if (!source_)
        return -1;
    WRecord* member = static_cast<WRecord*>(item);
    MemberState state;
    const bool known = FindMember(member, state);
    if (known) // the member's contribution, far in its group's arrays, is read after PartsOf
        __builtin_prefetch(groups_[state.group].parts.data() + state.place * items_.size());
    switch (event) {
    case WatchInsert:
    case WatchUpdate: {
        // Most updates leave a member's group columns alone: its group stands, unread.
        if (known && event == WatchUpdate && !KeyMayChange(member)) {
            PartsOf(member, parts_);
            return Change(state);
        }
        std::string key;
        if (!MakeGroupKey(member, key, 0))
            return -1;
        PartsOf(member, parts_);
        if (!known)
            return Join(member, key, parts_);
        if (groups_[state.group].key == key)
            return Change(state);
        // parts_ is copied because Leave announces its change, and a watcher coming back here
        // could overwrite the buffer before Join reads it. Join runs even when Leave fails, so the
        // member still reaches its new group, with -1 as the answer.
        const std::vector<Part> now = parts_;
        const int left = Leave(member, state);
        const int joined = Join(member, key, now);
        return left < 0 || joined < 0 ? -1 : 0;
    }
    case WatchDelete: {
        if (!known)
            return -1;
        return Leave(member, state);
    }
    default:
        return 0;
    }
}

} // namespace kelmora
