#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "recordsets/formula/Bison.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/queries/GR_Func.h"
#include "recordsets/records/PtrMap.h"
#include "recordsets/records/WRset.h"

// Grouped record sets: the records of another set that pass a condition, grouped by the values
// of group columns, one record per group with a member count and aggregates.
namespace kelmora {

class TextValues;

// One aggregate item of a grouping: Func(column), Func(column)[selector:value,alias:...] or a
// carried column.
class GR_Def {
public:
    // functionName: one of GR_Func's names; any other text (or none) makes a carried column.
    GR_Def(int firstCode, int sourceOrdinal, const std::string& functionName);
    virtual ~GR_Def();
    GR_Def(const GR_Def&) = delete;
    GR_Def& operator=(const GR_Def&) = delete;

    // Per-value form: count listed values and the selector (a source column name, or a Formula
    // expression when '(' follows its first character, a Calc one when + - * / does). 0 when
    // the selector names no column or does not parse.
    virtual int Init(int count, const std::string& selector, WRset* set);
    // Stores a listed value; 0 when the index is outside the list.
    virtual int SetName(int index, const std::string& value);
    // The member's text of a source column, or of the selector (source -5 / -6). With old 1
    // the value before the pending update: a column's saved old value (0 when none), an
    // expression evaluated on the record as it was.
    virtual int GetValue(int source, const WRecord* record, std::string& text, int old) const;

    // The listed value a selector text falls under: the first that is "*" or equals it as a
    // number; -1 when none.
    int OutputFor(const std::string& selectorText) const;
    bool IsPerValue() const { return perValue_; }
    bool IsCarried() const { return !func; }
    int Outputs() const { return perValue_ ? static_cast<int>(values.size()) : 1; }

    int firstCode;
    int sourceOrdinal;
    std::unique_ptr<GR_Func> func;
    std::unique_ptr<Bison> parser;
    std::string selectorText;
    std::vector<std::string> values;
    WRset* source = nullptr;
    int selector = -1; // column ordinal, -5 Calc, -6 Formula
    bool carriedText = false;

private:
    bool perValue_ = false;
};

// Raises the ordinary record-set events for its group records: 3 when a group is created, 5
// when its values change, 9 when its last member leaves; 1 when destroyed. When the source set
// is destroyed first, every group record is deleted (9 each) and the set stays empty.
//
// Output columns: 0 "_ID" (group number, never reused), 1 "_Key" (the group columns' trimmed
// values each followed by '|', or "Main"), 2 "_CC" (members), then one per aggregate item or
// listed value. Aggregates are written "%0.4lf".
//
// Each member's contribution is kept (its group and the value it added per item), so a member
// that leaves or moves takes away exactly what it brought: counts, sums and averages never
// drift, and Max and Min are recomputed from the remaining members when their holder goes.
class GRset : public WRset {
public:
    GRset();
    ~GRset() override;

    // groupColumns and aggregates are '|'-separated items. 1 when live; 0 when the source is not
    // registered, a group column is unknown or does not parse, an aggregate item is malformed or
    // names an unknown column, or the condition does not parse or map.
    int Group(const std::string& source, const std::string& groupColumns,
              const std::string& aggregates, const std::string& condition);
    // One event of the inner view; -1 when the key cannot be built or the group is missing.
    int ProcessWatch(long a, unsigned long event, void* view, void* record, void* row);
    static int WatchFunc(long a, unsigned long event, void* context, void* sender, void* item,
                         void* extra);
    // Before an update of the source is announced: asks for the member's contribution and its
    // group's cells, which lie far apart in the groups' arrays.
    static void AheadFunc(void* context, const WRecord* record);
    // The group key from the record's values, or (old 1, while the record is being announced)
    // from its values before the pending update. 0 without an inner view or when a group
    // expression has no parser.
    int MakeGroupKey(const WRecord* record, std::string& key, int old) const;

    ARset* GetView() const { return inner_.get(); }

private:
    struct Cell {
        double value = 0.0;
        int count = 0;
        double sum = 0.0, carry = 0.0; // the members' exact sum, for averages
        // The value's last written text and the bits it was made from: most updates leave
        // some aggregates of their group as they were.
        std::uint64_t textBits = 0;
        std::string text;
    };
    struct Part {
        int output = -1; // output index within the item, -1 none
        double x = 0.0;
    };
    // A group's state in flat arrays: its members by place, and their contributions in one
    // array (place * items + item), so a rescan reads the group's values in a row and a
    // member's change finds its own with no look-up of its own.
    struct GroupState {
        std::string key;
        std::vector<WRecord*> members; // by place
        std::vector<Part> parts;       // by place, then item
        std::vector<Cell> cells;       // by output column, from code 3
    };
    // Where a member's contribution stands.
    struct MemberState {
        std::uint32_t group = 0;
        std::uint32_t place = 0;
    };
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

    int KeyFrom(const TextValues& values, const WRecord* record, std::string& key, bool old) const;
    // False when the update being announced changed no group column (all stored columns),
    // so the member's group key is the one it has.
    bool KeyMayChange(const WRecord* record) const;
    void PartsOf(const WRecord* member, std::vector<Part>& parts) const;
    // The member joins the group of key with the contribution parts.
    int Join(WRecord* member, const std::string& key, const std::vector<Part>& parts);
    int Leave(WRecord* member, MemberState state);
    // The member's new contribution is in parts_.
    int Change(MemberState state);
    double Rescan(const GroupState& group, std::size_t item, int output) const;
    // The group of key, kNone when none.
    std::uint32_t GroupOf(const std::string& key) const;
    // Takes the member off its group's places (the last place fills the hole).
    void Unplace(WRecord* member, MemberState state);
    // A member's state: in its own note of memberSlot_ for the source's records, so an update
    // reads nothing beyond the record to find it; in members_ for any other.
    bool FindMember(const WRecord* member, MemberState& state) const;
    void SetMember(WRecord* member, MemberState state);
    void ForgetMember(WRecord* member);
    bool Noted(const WRecord* member) const {
        return memberSlot_ >= 0 && source_ && member->GetOwner() == source_;
    }
    void DropGroup(std::uint32_t g);
    // The cell's "%0.4lf" text, made again only when its value changed.
    const std::string& CellText(Cell& cell) const;
    void AppendCell(std::string& update, const GR_Def& def, int output, Cell& cell) const;
    // Adds the cell's text to values_.
    void AddCell(const GR_Def& def, int output, Cell& cell);
    // A member's value x leaves output of item in the group, and the cell's new value is added.
    void Withdraw(GroupState& group, std::size_t item, int output, double x);
    void OnSourceGone();

    std::vector<int> groupColumns_; // source ordinal, or -5 / -6
    bool plainGroups_ = false;      // every group column a stored column of the source
    std::vector<std::unique_ptr<GR_Def>> items_;
    std::int32_t nextGroup_ = 1;
    std::unordered_map<int, std::unique_ptr<Bison>> groupParsers_;
    std::unique_ptr<ARset> inner_;
    WRset* source_ = nullptr;
    void* sourceWatch_ = nullptr; // the source's end (mask 0: event 1 only)
    int outputs_ = 0;
    std::unordered_map<std::string, std::uint32_t> groupIds_; // key -> place in groups_
    std::vector<GroupState> groups_;                          // key empty and no members: free
    std::vector<std::uint32_t> freeGroups_;
    PtrMap<WRecord*, MemberState> members_;
    int memberSlot_ = -1; // the source's row-note slot holding the members' states, or -1
    // Scratch of the update path, reused so a steady update allocates nothing.
    std::vector<Part> parts_, before_;
    std::vector<CodedValue> values_; // texts in the cells, or a local of the caller
};

} // namespace kelmora
