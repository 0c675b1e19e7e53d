// Script order over small table and stored-text classes whose references a test names.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dbdriver/ScriptOrder.h"
#include "dbdriver/XTexts.h"

using namespace sorbix;

namespace {

// A foreign key naming its referenced table.
class Key : public OOBJ {
public:
    Key(std::string table, bool otherOwner) : m_table(std::move(table)), m_other(otherOwner) {
        SetObjectType(CodeCheck);
    }
    // Reports the reference through the three out parameters and returns 1. The owner text stays
    // empty even for another owner, so the flag alone tells the two cases apart.
    std::int32_t GetReferencedTable(std::string& table, std::string& owner,
                                    std::int32_t& otherOwner) override {
        table = m_table;
        owner.clear();
        otherOwner = m_other ? 1 : 0;
        return 1;
    }

private:
    std::string m_table;
    bool m_other;
};

class Table : public OOBJ {
public:
    explicit Table(std::string n) {
        SetObjectType(0x12000 | CodeTable);
        name = std::move(n);
    }
    // The keys are raw pointers made by new in References, so the table that lists them has to
    // release them.
    ~Table() override { DeleteAllObjects(keys); }
    void References(const std::string& table, bool otherOwner = false) {
        keys.push_back(new Key(table, otherOwner));
    }
    std::int32_t NeedsDependencyOrder() override { return 1; }
    // Hands the table's own keys to the shared helper together with the names already emitted and
    // the list still waiting, so these tests run the library's check and not a copy of it.
    std::int32_t HasPendingReference(const NameSet& emitted, const ObjectList* pending) override {
        return HasPendingReferenceAmong(keys, emitted, pending);
    }
    void CollectReferencedTables(NameSet& names) override { CollectReferencedAmong(keys, names); }
    std::int32_t OrderGroup(ObjectList& input, ObjectPos pos, ObjectList& output,
                            ObjectPos& next) override {
        return OrderTableGroup(*this, input, pos, output, next);
    }
    ObjectList keys;
};

// Has no references of its own and sends its group to OrderTextGroup instead of OrderTableGroup,
// so one list can mix both kinds of ordering.
class Text : public OOBJ {
public:
    explicit Text(std::string n) {
        SetObjectType(0x12000 | CodeFunction);
        name = std::move(n);
    }
    std::int32_t NeedsDependencyOrder() override { return 1; }
    std::int32_t OrderGroup(ObjectList& input, ObjectPos pos, ObjectList& output,
                            ObjectPos& next) override {
        return OrderTextGroup(*this, input, pos, output, next);
    }
};

// Tables written "A>B,~C": A references B and, of another owner, C.
struct Schema {
    // Owns the tables and texts. The sorted list holds plain pointers to the same objects, so it
    // is usable just as long as the schema lives.
    std::vector<std::unique_ptr<OObj>> objects;
    ObjectList sorted;

    explicit Schema(const std::vector<std::string>& tableTexts) {
        for (const std::string& tableText : tableTexts) {
            // Without a '>' find gives npos and substr takes the whole text, so "A" is a table
            // named A with no references.
            std::string tableName = tableText.substr(0, tableText.find('>'));
            std::unique_ptr<OObj> object;
            if (tableName.rfind("fn:", 0) == 0) {
                object = std::make_unique<Text>(tableName.substr(3));
            } else {
                auto table = std::make_unique<Table>(tableName);
                if (tableText.find('>') != std::string::npos) {
                    std::string refs = tableText.substr(tableText.find('>') + 1);
                    std::size_t from = 0;
                    // For "B,~C" the first pass takes "B" and moves to index 2, the second finds
                    // no comma, takes the rest "~C" and leaves the loop. The count comma - from is
                    // then huge, and substr cuts it at the end of the text.
                    while (from <= refs.size()) {
                        std::size_t comma = refs.find(',', from);
                        std::string ref = refs.substr(from, comma - from);
                        bool other = !ref.empty() && ref[0] == '~';
                        table->References(other ? ref.substr(1) : ref, other);
                        if (comma == std::string::npos)
                            break;
                        from = comma + 1;
                    }
                }
                object = std::move(table);
            }
            std::int32_t isNew = 0;
            // The list is sorted here, so the order in which a case writes its tables does not
            // reach OrderForScript.
            InsertSorted(sorted, object.get(), isNew);
            // Moving the unique_ptr leaves the object where it is, so the pointer just put in the
            // sorted list stays valid.
            objects.push_back(std::move(object));
        }
    }
    // Level is read after OrderForScript has run. The text for A and then B, which references A,
    // is "A:0 B:1", so one comparison checks both sequence and levels.
    std::string Ordered() {
        ObjectList out;
        OrderForScript(sorted, out);
        std::string text;
        for (OObj* object : out)
            text += (text.empty() ? "" : " ") + object->name + ":" + std::to_string(object->Level);
        return text;
    }
};

} // namespace

TEST(ScriptOrder, TablesFollowWhatTheyReference) {
    // Members of a cycle share one level and keep name order: with A>B, B>A and C>A, A and B get 1
    // and C gets 2. A reference that cannot be met inside the list, such as A>Q or A>A, puts the
    // table after the free ones at level 1 but does not drop it. Stored texts come out with level
    // -1.
    const struct {
        const char* what;
        std::vector<std::string> tables;
        const char* order;
    } cases[] = {
        {"chain", {"C>B", "B>A", "A"}, "A:0 B:1 C:2"},
        {"chain against name order", {"X>Y", "Y>Z", "Z"}, "Z:0 Y:1 X:2"},
        {"two-table cycle and a follower", {"A>B", "B>A", "C>A"}, "A:1 B:1 C:2"},
        {"the same from the other side", {"C>B", "B>A", "A>B"}, "A:1 B:1 C:2"},
        {"reference outside the group", {"A>Q", "B"}, "B:0 A:1"},
        {"another owner never delays", {"A>~B", "B>C", "C"}, "A:0 C:0 B:1"},
        {"self reference", {"A>A", "B"}, "B:0 A:1"},
        {"three-table cycle", {"A>B", "B>C", "C>A", "D"}, "D:0 A:1 B:1 C:1"},
        {"cycle waiting on a follower of a table outside", {"A>B", "B>A,Q", "C"}, "C:0 A:1 B:1"},
        {"stored texts keep list order",
         {"fn:F2", "T2>T1", "fn:F1", "T1"},
         "T1:0 T2:1 F1:-1 F2:-1"},
    };
    for (const auto& c : cases) {
        Schema schema(c.tables);
        EXPECT_EQ(schema.Ordered(), c.order) << c.what;
    }
}

TEST(ScriptOrder, OneCycleKeyFromEitherStart) {
    Table a("A"), b("B"), c("C");
    a.References("B");
    b.References("A");
    c.References("A");
    // C references the cycle but is not part of it, so it must not appear in the key. The two
    // lists differ just in which member of the cycle comes first, and both must give "A|B".
    for (const ObjectList& pending : {ObjectList{&a, &b, &c}, ObjectList{&b, &a, &c}}) {
        // A new set for each list, so that a cycle found in the first pass cannot satisfy the
        // check of the second.
        CycleSet cycles;
        EXPECT_EQ(FindCycles(pending, cycles), 1);
        ASSERT_EQ(cycles.size(), 1u);
        EXPECT_EQ(cycles.begin()->first, "A|B");
    }
    Table x("X");
    CycleSet none;
    EXPECT_EQ(FindCycles(ObjectList{&x}, none), 0);
}

TEST(ScriptOrder, InsertSortedKeepsTypeAndUpperCasedNameOrder) {
    Table orders("Orders"), items("items"), zeta("Zeta"), namesake("ORDERS");
    Text fn("aFn");
    ObjectList list;
    std::int32_t isNew = 0;
    for (OObj* object : std::vector<OObj*>{&zeta, &fn, &orders, &items}) {
        InsertSorted(list, object, isNew);
        EXPECT_EQ(isNew, 1);
    }
    std::vector<std::string> names;
    for (OObj* object : list)
        names.push_back(object->name);
    // Type goes before name: aFn would lead by name but comes last as a function. Among the tables
    // ITEMS sorts before ORDERS, while a plain byte comparison would put the lower-case "items"
    // after "Zeta".
    EXPECT_EQ(names, (std::vector<std::string>{"items", "Orders", "Zeta", "aFn"}));

    // A namesake differing only in case is not inserted; it is not equal, so no position.
    EXPECT_EQ(InsertSorted(list, &namesake, isNew), list.end());
    EXPECT_EQ(isNew, 0);
    EXPECT_EQ(list.size(), 4u);

    // Compares by name, so an equal object is recognised and InsertSorted can answer with the
    // position of the stored one instead of end().
    struct Same : Table {
        using Table::Table;
        std::int32_t IsEqual(const OObj* other) override {
            return other && other->name == name ? 1 : 0;
        }
    } stored("Zeta"), again("Zeta");
    ObjectList equalList;
    InsertSorted(equalList, &stored, isNew);
    auto pos = InsertSorted(equalList, &again, isNew);
    EXPECT_EQ(isNew, 0);
    ASSERT_NE(pos, equalList.end());
    // The position must lead to the object inserted first; the second one stays out of the list
    // and remains the caller's.
    EXPECT_EQ(*pos, &stored);
}

// Random reference graphs: the output is a permutation of the input with levels that never
// decrease; without cycles every table follows the tables it references.
TEST(ScriptOrder, RandomGraphsKeepEveryTableAndTheirOrder) {
    // The fixed seed makes a failing round repeat when the same build is run again; the round
    // number in the messages tells which one it was.
    std::mt19937 random(20261219);
    for (int round = 0; round < 400; ++round) {
        const bool acyclic = round % 2 == 0;
        const int n = 1 + static_cast<int>(random() % 14);
        std::vector<std::string> names;
        // The index at the end keeps names unique when the random part repeats, as in T7_0 and
        // T7_3. The maps below are keyed by name and InsertSorted turns namesakes away. The random
        // part keeps name order apart from reference order.
        for (int i = 0; i < n; ++i)
            names.push_back("T" + std::to_string(random() % 1000) + "_" + std::to_string(i));
        std::vector<std::unique_ptr<Table>> tables;
        std::map<std::string, std::vector<std::string>> refs;
        for (int i = 0; i < n; ++i) {
            tables.push_back(std::make_unique<Table>(names[static_cast<std::size_t>(i)]));
            const int count = static_cast<int>(random() % 4);
            for (int k = 0; k < count; ++k) {
                int target = static_cast<int>(random() % static_cast<unsigned>(n));
                // A target below i in every kept reference rules out loops, self references
                // included. In the other rounds both may occur.
                if (acyclic && target >= i)
                    continue; // only earlier tables: no cycle
                bool other = random() % 5 == 0;
                const std::string& to = names[static_cast<std::size_t>(target)];
                tables.back()->References(to, other);
                // A reference to another owner's table does not delay anything, so it is given to
                // the table but not recorded as an order to check.
                if (!other)
                    refs[tables.back()->name].push_back(to);
            }
        }
        ObjectList input, output;
        std::vector<OObj*> shuffled;
        for (auto& t : tables)
            shuffled.push_back(t.get());
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        std::int32_t isNew = 0;
        for (OObj* t : shuffled)
            InsertSorted(input, t, isNew);
        OrderForScript(input, output);

        std::vector<OObj*> in(input.begin(), input.end()), out(output.begin(), output.end());
        // Has to stop the test on a mismatch, because the is_permutation call below reads as many
        // elements from the second range as the first one has.
        ASSERT_EQ(out.size(), in.size()) << round;
        EXPECT_TRUE(std::is_permutation(out.begin(), out.end(), in.begin())) << round;
        std::map<std::string, std::size_t> at;
        for (std::size_t i = 0; i < out.size(); ++i) {
            at[out[i]->name] = i;
            EXPECT_GE(out[i]->Level, 0) << round;
            if (i) {
                EXPECT_LE(out[i - 1]->Level, out[i]->Level) << round;
            }
        }
        // No sequence can put every member of a cycle after the tables it references, so cyclic
        // rounds end with the permutation and level checks.
        if (!acyclic)
            continue;
        for (const auto& [from, targets] : refs)
            for (const std::string& to : targets)
                EXPECT_LT(at[to], at[from]) << round << ": " << from << " > " << to;
    }
}

// Every table referencing every other: the cycle walk stops at its bound and every table is
// still emitted once.
TEST(ScriptOrder, DenseGraphEndsAndEmitsEveryTable) {
    std::vector<std::unique_ptr<Table>> tables;
    for (int i = 0; i < 30; ++i)
        tables.push_back(std::make_unique<Table>("D" + std::to_string(100 + i)));
    // Each of the 30 tables gets 29 keys, one for each other table; comparing the pointers leaves
    // out the self reference.
    for (auto& from : tables)
        for (auto& to : tables)
            if (from != to)
                from->References(to->name);
    ObjectList input, output;
    std::int32_t isNew = 0;
    for (auto& t : tables)
        InsertSorted(input, t.get(), isNew);
    OrderForScript(input, output);
    EXPECT_EQ(output.size(), 30u);
    std::vector<OObj*> in(input.begin(), input.end()), out(output.begin(), output.end());
    EXPECT_TRUE(std::is_permutation(out.begin(), out.end(), in.begin()));
}

// Views come after the views their texts select from, whatever their names; names inside
// longer identifiers do not count, and a cycle still gives every view once.
TEST(ScriptOrder, ViewsFollowTheViewsTheySelectFrom) {
    // In the second case AB_x and T_A must not count as AB and A. If T_A counted, the two views
    // would form a cycle and A would stay first, as P does in the third case.
    struct Case {
        std::vector<std::pair<const char*, const char*>> views; // in name order
        const char* order;
    } cases[] = {
        {{{"A_Top", "select x from M_Mid"},
          {"M_Mid", "select v_base.x from\n(V_Base)"},
          {"V_Base", "select 1 as x from T"}},
         "V_Base,M_Mid,A_Top"},
        {{{"A", "select * from AB where AB_x = 1"}, {"AB", "select * from T_A"}}, "AB,A"},
        {{{"P", "select * from Q"}, {"Q", "select * from P"}, {"R", "select * from Q"}}, "P,Q,R"},
        {{{"P", "select * from \"Q\""}, {"Q", "select 1"}}, "Q,P"},
    };
    for (const Case& c : cases) {
        ObjectList input, output;
        for (const auto& [name, text] : c.views) {
            auto* view = new XViewDef;
            view->SetObjectType(0x22000 | CodeView);
            view->name = name;
            view->text = text;
            // Appended as written, not through InsertSorted, which is why the cases have to list
            // their views in name order.
            input.push_back(view);
        }
        OrderForScript(input, output);
        EXPECT_EQ(JoinNames(output), c.order);
        // The views were made by new and are released through the input list, after JoinNames has
        // read their names from the output.
        DeleteAllObjects(input);
    }
}
