#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Number.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/queries/Filter.h"
#include "recordsets/queries/GRset.h"
#include "recordsets/tests/QueryTestSupport.h"

// Views and filters on one set, more of them than the set has row slots and membership bits,
// created and destroyed while the set changes; each checked against the set's records.
namespace kelmora {
namespace {

using testing::QuoteSet;

double Num(const WRecord* r, int ordinal) {
    return platform::ReadNumber(r->GetData(ordinal));
}
int Cmp(double a, double b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// Fixed width, so key order and number order agree.
std::string Key(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "K%04d", n);
    return text;
}

// A record's values, read once per check.
struct Rec {
    const WRecord* record;
    std::string key, sector;
    double last, prev, volume;
};
Rec Read(const WRecord* r) {
    return {r, r->GetKey(), r->GetData(3), Num(r, 1), Num(r, 2), Num(r, 4)};
}

using Pass = std::function<bool(const Rec&)>;
using Order = std::function<int(const Rec&, const Rec&)>;

struct ViewKind {
    const char* text;
    Pass passes;        // null: every record
    Order order;        // null: no order to check
    const char* resort; // another order for SetSort, null for none
    Order resortOrder;
};

const std::vector<ViewKind>& ViewKinds() {
    static const std::vector<ViewKind> kinds = {
        {"select $Key$ K, Last from SLOTS order by Last, K", nullptr,
         [](const Rec& a, const Rec& b) {
             const int c = Cmp(a.last, b.last);
             return c ? c : a.key.compare(b.key);
         },
         "Last desc,K,",
         [](const Rec& a, const Rec& b) {
             const int c = -Cmp(a.last, b.last);
             return c ? c : a.key.compare(b.key);
         }},
        {"select $Key$ K, Last-Prev Chg from SLOTS where Last > 20 order by Chg desc, K",
         [](const Rec& r) { return r.last > 20; },
         [](const Rec& a, const Rec& b) {
             const int c = -Cmp(a.last - a.prev, b.last - b.prev);
             return c ? c : a.key.compare(b.key);
         },
         "Chg,K,",
         [](const Rec& a, const Rec& b) {
             const int c = Cmp(a.last - a.prev, b.last - b.prev);
             return c ? c : a.key.compare(b.key);
         }},
        {"select Symbol from SLOTS where Sector @ ('A','B')",
         [](const Rec& r) { return r.sector == "A" || r.sector == "B"; }, nullptr, nullptr,
         nullptr},
    };
    return kinds;
}

struct FilterKind {
    const char* condition;
    Pass passes;
};

const std::vector<FilterKind>& FilterKinds() {
    static const std::vector<FilterKind> kinds = {
        {"", nullptr},
        {"Last > 25", [](const Rec& r) { return r.last > 25; }},
        {"Volume # (3,20)", [](const Rec& r) { return r.volume >= 3 && r.volume <= 20; }},
        {"Sector @ ('C')", [](const Rec& r) { return r.sector == "C"; }},
    };
    return kinds;
}

// Members rebuilt from a filter's events alone.
struct MemberMirror {
    std::unordered_set<const WRecord*> members;
    std::string error;
    static int Callback(long, unsigned long event, void* context, void*, void* item, void*) {
        auto* self = static_cast<MemberMirror*>(context);
        if (event == WatchGoingAway)
            return 0;
        const auto* record = static_cast<const WRecord*>(item);
        if (event == WatchInsert && !self->members.insert(record).second)
            self->error = "entered twice: " + record->GetKey();
        else if (event == WatchDelete && !self->members.erase(record))
            self->error = "left without entering: " + record->GetKey();
        else if (event == WatchUpdate && !self->members.count(record))
            self->error = "update of a non-member: " + record->GetKey();
        return 0;
    }
};

struct LiveView {
    std::size_t kind;
    bool resorted = false;
    std::unique_ptr<ARset> view;
};

struct LiveFilter {
    std::size_t kind;
    std::unique_ptr<MemberMirror> mirror;
    std::unique_ptr<Filter> filter;
};

std::vector<Rec> AllRecords(const WRset& set) {
    std::vector<Rec> all;
    Position pos = set.GetStartPosition();
    while (pos)
        if (const WRecord* r = set.GetNextRecord(pos))
            all.push_back(Read(r));
    return all;
}

void CheckView(const LiveView& v, const std::vector<Rec>& all, const std::string& at) {
    const ViewKind& kind = ViewKinds()[v.kind];
    const ARset& view = *v.view;
    std::vector<const Rec*> passing;
    for (const Rec& r : all)
        if (!kind.passes || kind.passes(r))
            passing.push_back(&r);
    ASSERT_EQ(view.GetCount(), static_cast<int>(passing.size())) << kind.text << at;
    const Order& order = v.resorted ? kind.resortOrder : kind.order;
    std::vector<const WRecord*> shown;
    for (int row = 0; row < view.GetCount(); ++row) {
        const WRecord* r = view.GetRecord(row);
        ASSERT_NE(r, nullptr) << kind.text << " row " << row << at;
        // The row found from the record itself (its row note, or the index past 64 views).
        ASSERT_EQ(view.GetRecordSeq(r), row) << kind.text << " " << r->GetKey() << at;
        shown.push_back(r);
    }
    if (order)
        std::sort(passing.begin(), passing.end(),
                  [&](const Rec* a, const Rec* b) { return order(*a, *b) < 0; });
    std::vector<const WRecord*> expected;
    for (const Rec* r : passing)
        expected.push_back(r->record);
    if (order) {
        ASSERT_EQ(shown, expected) << kind.text << at;
    } else {
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        ASSERT_EQ(shown, expected) << kind.text << at;
    }
    for (const Rec& r : all) {
        if (kind.passes && !kind.passes(r)) {
            ASSERT_EQ(view.GetRecordSeq(r.record), -1) << kind.text << " " << r.key << at;
        }
    }
}

void CheckFilter(const LiveFilter& f, const std::vector<Rec>& all, const std::string& at) {
    const FilterKind& kind = FilterKinds()[f.kind];
    std::vector<const WRecord*> expected;
    for (const Rec& r : all)
        if (!kind.passes || kind.passes(r))
            expected.push_back(r.record);
    std::vector<const WRecord*> members;
    for (WRecord* r : f.filter->GetMembers())
        members.push_back(r);
    std::vector<const WRecord*> mirrored(f.mirror->members.begin(), f.mirror->members.end());
    std::sort(expected.begin(), expected.end());
    std::sort(members.begin(), members.end());
    std::sort(mirrored.begin(), mirrored.end());
    ASSERT_EQ(f.mirror->error, "") << kind.condition << at;
    ASSERT_EQ(members, expected) << kind.condition << at;
    ASSERT_EQ(mirrored, expected) << kind.condition << at;
}

TEST(RowSlots, ManyViewsAndFiltersWithChurnMatchRecords) {
    QuoteSet q("SLOTS");
    std::mt19937 rng(7177);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* sectors[] = {"A", "B", "C", "D"};
    auto update = [&](bool all) {
        std::string u;
        if (all || pick(2))
            u += "2=" + std::to_string(pick(50)) + ";";
        if (all || pick(3) == 0)
            u += "3=" + std::to_string(pick(50)) + ";";
        if (all || pick(4) == 0)
            u += std::string("4=") + sectors[pick(4)] + ";";
        if (all || pick(2))
            u += "5=" + std::to_string(pick(30)) + ";";
        return u;
    };

    std::vector<LiveView> views;
    std::vector<LiveFilter> filters;
    auto addView = [&](std::size_t kind) {
        LiveView v{kind, false, std::make_unique<ARset>()};
        EXPECT_EQ(v.view->Open(ViewKinds()[kind].text), 1);
        views.push_back(std::move(v));
    };
    auto addFilter = [&](std::size_t kind) {
        LiveFilter f{kind, std::make_unique<MemberMirror>(), std::make_unique<Filter>()};
        f.filter->Watch(1, &MemberMirror::Callback, f.mirror.get());
        EXPECT_EQ(MakeFilter(q.set, FilterKinds()[kind].condition, *f.filter), 1);
        filters.push_back(std::move(f));
    };

    // Some views and filters see the records come in, the later ones find them there.
    for (int i = 0; i < 30; ++i) {
        addView(static_cast<std::size_t>(i) % ViewKinds().size());
        addFilter(static_cast<std::size_t>(i) % FilterKinds().size());
    }
    for (int n = 0; n < 2000; ++n)
        q.Add(Key(n), update(true));
    for (int i = 30; i < 68; ++i) {
        addView(static_cast<std::size_t>(i) % ViewKinds().size());
        addFilter(static_cast<std::size_t>(i) % FilterKinds().size());
    }

    auto checkAll = [&](const std::string& at) {
        const auto all = AllRecords(q.set);
        for (const LiveView& v : views) {
            CheckView(v, all, at);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        for (const LiveFilter& f : filters) {
            CheckFilter(f, all, at);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    };
    checkAll(" after the first fill");
    ASSERT_FALSE(HasFatalFailure());

    // Rounds: a stream of changes, a full re-sort of a few views, then some views and filters
    // go and new ones take their slots and bits. The late rounds delete about half the records
    // each, so blocks merge and empty.
    for (int round = 0; round < 7; ++round) {
        if (round < 4) {
            for (int step = 0; step < 400; ++step) {
                const std::string key = Key(pick(2400));
                if (!q.set.Exists(key))
                    q.Add(key, update(true));
                else if (pick(4) == 0)
                    q.set.Delete(key);
                else
                    q.set.Update(key, update(false));
            }
        } else {
            for (const Rec& r : AllRecords(q.set)) {
                if (pick(2))
                    q.set.Delete(r.key);
                else if (pick(3) == 0)
                    q.set.Update(r.key, update(false));
            }
        }
        for (int i = 0; i < 4; ++i) {
            LiveView& v = views[static_cast<std::size_t>(pick(static_cast<int>(views.size())))];
            const ViewKind& kind = ViewKinds()[v.kind];
            if (!kind.resort)
                continue;
            v.resorted = !v.resorted;
            if (v.resorted) {
                v.view->SetSort(kind.resort);
            } else { // back to the order the text gave
                v.view = std::make_unique<ARset>();
                ASSERT_EQ(v.view->Open(kind.text), 1);
            }
        }
        for (int i = 0; i < 6; ++i) {
            views.erase(views.begin() + pick(static_cast<int>(views.size())));
            filters.erase(filters.begin() + pick(static_cast<int>(filters.size())));
        }
        for (int i = 0; i < 6; ++i) {
            addView(static_cast<std::size_t>(pick(static_cast<int>(ViewKinds().size()))));
            addFilter(static_cast<std::size_t>(pick(static_cast<int>(FilterKinds().size()))));
        }
        // A few changes the new holders must follow from their first event.
        for (int step = 0; step < 50; ++step) {
            const std::string key = Key(pick(2400));
            if (q.set.Exists(key))
                q.set.Update(key, update(false));
            else
                q.Add(key, update(true));
        }
        checkAll(" in round " + std::to_string(round));
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_LT(q.set.GetCount(), 400); // the merges were exercised
}

// A slot or bit given back and taken again: the records still carry the old holder's places
// and memberships, which the new holder must not read as its own.
TEST(RowSlots, ReusedSlotsAndBitsStartClean) {
    QuoteSet q("SLOTS");
    for (int n = 0; n < 300; ++n)
        q.Add(Key(n), "2=" + std::to_string(n % 50) + ";3=1;4=" + (n % 2 ? "A" : "C") +
                          ";5=" + std::to_string(n % 30) + ";");
    struct Case {
        std::size_t oldView, newView, oldFilter, newFilter;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, // same kind: every record had a place and a membership
        {0, 2, 0, 3}, // the old holder saw more records than the new one
        {2, 1, 3, 1}, // fewer
        {1, 0, 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<LiveView> views;
        std::vector<LiveFilter> filters;
        // All 64 of each taken, so the new ones get exactly the freed ones back.
        for (int i = 0; i < 64; ++i) {
            views.push_back({c.oldView, false, std::make_unique<ARset>()});
            ASSERT_EQ(views.back().view->Open(ViewKinds()[c.oldView].text), 1);
            filters.push_back(
                {c.oldFilter, std::make_unique<MemberMirror>(), std::make_unique<Filter>()});
            filters.back().filter->Watch(1, &MemberMirror::Callback, filters.back().mirror.get());
            ASSERT_EQ(
                MakeFilter(q.set, FilterKinds()[c.oldFilter].condition, *filters.back().filter), 1);
        }
        for (std::size_t i = 0; i < 64; i += 3) {
            views[i] = {c.newView, false, std::make_unique<ARset>()};
            filters[i] = {c.newFilter, std::make_unique<MemberMirror>(),
                          std::make_unique<Filter>()};
        }
        // Changes between the release and the new holders: new records, moved and deleted ones.
        for (int n = 300; n < 340; ++n)
            q.Add(Key(n), "2=30;3=2;4=B;5=10;");
        for (int n = 0; n < 40; ++n)
            q.set.Update(Key(n * 7),
                         "2=" + std::to_string(49 - n) + ";4=" + (n % 3 ? "A" : "C") + ";");
        for (int n = 0; n < 20; ++n)
            q.set.Delete(Key(n * 11 + 1));
        for (std::size_t i = 0; i < 64; i += 3) {
            ASSERT_EQ(views[i].view->Open(ViewKinds()[c.newView].text), 1);
            LiveFilter& f = filters[i];
            f.filter->Watch(1, &MemberMirror::Callback, f.mirror.get());
            ASSERT_EQ(MakeFilter(q.set, FilterKinds()[c.newFilter].condition, *f.filter), 1);
        }
        for (int n = 0; n < 60; ++n) {
            const std::string key = Key(n * 5 + 2);
            if (q.set.Exists(key))
                q.set.Update(key,
                             "2=" + std::to_string(n % 45) + ";5=" + std::to_string(n % 25) + ";");
        }
        const auto all = AllRecords(q.set);
        for (const LiveView& v : views)
            CheckView(v, all, " in a reuse case");
        for (const LiveFilter& f : filters)
            CheckFilter(f, all, " in a reuse case");
        ASSERT_FALSE(HasFatalFailure());
    }
}

// A grouped set's counts and sums by sector, against the records.
void CheckGroups(const GRset& g, const std::vector<Rec>& all, const std::string& at) {
    std::map<std::string, std::pair<int, double>> expected;
    for (const Rec& r : all) {
        auto& [count, volume] = expected[r.sector + "|"];
        ++count;
        volume += r.volume;
    }
    ASSERT_EQ(g.GetCount(), static_cast<int>(expected.size())) << at;
    for (const auto& [key, sums] : expected) {
        const WRecord* group = g.GetRecord(key);
        ASSERT_NE(group, nullptr) << key << at;
        EXPECT_EQ(group->GetData(g.GetColumnSeq("_CC")), std::to_string(sums.first)) << key << at;
        EXPECT_EQ(Num(group, g.GetColumnSeq("V")), sums.second) << key << at;
    }
}

// Grouped sets keep each member's place in a row-note slot of the records, as views keep their
// rows: a slot one gave back and the other took must not be read as its own, and past the
// slots a grouped set keeps its members apart.
TEST(RowSlots, GroupedSetsAndViewsTradeSlots) {
    struct Case {
        const char* name;
        bool groupedFirst; // the old holders are grouped sets and the new ones views, or back
        int keptViews;     // views held throughout, so the later holders may find no slot
    };
    const Case cases[] = {
        {"views after grouped sets", true, 0},
        {"grouped sets after views", false, 0},
        {"grouped sets past the slots", false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuoteSet q("SLOTS");
        const char* sectors[] = {"A", "B", "C"};
        for (int n = 0; n < 300; ++n)
            q.Add(Key(n), "2=" + std::to_string(n % 50) + ";3=1;4=" + sectors[n % 3] +
                              ";5=" + std::to_string(n % 30) + ";");
        std::vector<LiveView> kept;
        for (int i = 0; i < c.keptViews; ++i) {
            kept.push_back({0, false, std::make_unique<ARset>()});
            ASSERT_EQ(kept.back().view->Open(ViewKinds()[0].text), 1);
        }
        auto group = [&] {
            auto g = std::make_unique<GRset>();
            EXPECT_EQ(g->Group("SLOTS", "Sector", "Sum(Volume) V", ""), 1);
            return g;
        };
        std::vector<std::unique_ptr<GRset>> groups;
        std::vector<LiveView> views;
        auto addView = [&](std::size_t kind) {
            views.push_back({kind, false, std::make_unique<ARset>()});
            EXPECT_EQ(views.back().view->Open(ViewKinds()[kind].text), 1);
        };
        for (int i = 0; i < 4; ++i) {
            if (c.groupedFirst)
                groups.push_back(group());
            else
                addView(static_cast<std::size_t>(i) % 2); // views with rows for every record
        }
        // Changes while the old holders follow, so every record carries a note in their slots.
        for (int n = 0; n < 300; n += 2)
            q.set.Update(Key(n),
                         "2=" + std::to_string(49 - n % 50) + ";5=" + std::to_string(n % 7) + ";");
        groups.clear();
        views.clear();
        for (int i = 0; i < 4; ++i) {
            if (c.groupedFirst)
                addView(static_cast<std::size_t>(i) % 2);
            else
                groups.push_back(group());
        }
        // Members move between groups, join, change and leave.
        for (int n = 0; n < 300; n += 3)
            q.set.Update(Key(n), std::string("4=") + sectors[(n / 3) % 3] +
                                     ";5=" + std::to_string(n % 11) + ";");
        for (int n = 300; n < 330; ++n)
            q.Add(Key(n), "2=5;3=1;4=B;5=3;");
        for (int n = 0; n < 40; ++n)
            q.set.Delete(Key(n * 7 + 1));
        const auto all = AllRecords(q.set);
        for (const auto& g : groups)
            CheckGroups(*g, all, "");
        for (const LiveView& v : views)
            CheckView(v, all, "");
        for (const LiveView& v : kept)
            CheckView(v, all, " (kept)");
        ASSERT_FALSE(HasFatalFailure());
    }
}

// Past a few thousand records the set asks its views ahead of each update what they will read
// (WRset::AddAhead): the views, filters and grouped sets must come out as they do without it,
// also while deletes take the set below that size and inserts bring it back.
TEST(RowSlots, ViewsOfALargeSetStayInStepWhenAskedAhead) {
    QuoteSet q("SLOTS");
    std::mt19937 rng(4099);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* sectors[] = {"A", "B", "C", "D"};
    auto update = [&] {
        return "2=" + std::to_string(pick(500)) + ";5=" + std::to_string(pick(30)) +
               ";4=" + sectors[pick(4)] + ";";
    };
    constexpr int kRecords = 4200; // just past the size where the set starts asking ahead
    for (int n = 0; n < kRecords; ++n)
        q.Add(Key(n), "3=1;" + update());
    std::vector<LiveView> views;
    for (std::size_t kind = 0; kind < ViewKinds().size(); ++kind) {
        views.push_back({kind, false, std::make_unique<ARset>()});
        ASSERT_EQ(views.back().view->Open(ViewKinds()[kind].text), 1);
    }
    // Ordered by one number, so its block ahead is asked for.
    views.push_back({0, true, std::make_unique<ARset>()});
    ASSERT_EQ(views.back().view->Open("select $Key$ K, Last from SLOTS order by Last"), 1);
    std::vector<LiveFilter> filters;
    for (std::size_t kind = 0; kind < FilterKinds().size(); ++kind) {
        filters.push_back({kind, std::make_unique<MemberMirror>(), std::make_unique<Filter>()});
        filters.back().filter->Watch(1, &MemberMirror::Callback, filters.back().mirror.get());
        ASSERT_EQ(MakeFilter(q.set, FilterKinds()[kind].condition, *filters.back().filter), 1);
    }
    GRset grouped;
    ASSERT_EQ(grouped.Group("SLOTS", "Sector", "Sum(Volume) V", ""), 1);

    auto checkAll = [&](const std::string& at) {
        const auto all = AllRecords(q.set);
        CheckGroups(grouped, all, at);
        for (const LiveFilter& f : filters)
            CheckFilter(f, all, at);
        for (std::size_t i = 0; i + 1 < views.size(); ++i)
            CheckView(views[i], all, at);
        // The lone number's order: equal numbers keep no order to check.
        const ARset& byLast = *views.back().view;
        ASSERT_EQ(byLast.GetCount(), static_cast<int>(all.size())) << at;
        for (int row = 1; row < byLast.GetCount(); ++row)
            ASSERT_LE(Num(byLast.GetRecord(row - 1), 1), Num(byLast.GetRecord(row), 1))
                << row << at;
    };
    // Updates first, then deletes below the size and inserts back over it, mixed with updates.
    for (int step = 0; step < 3000; ++step)
        q.set.Update(Key(pick(kRecords)), update());
    checkAll(" after the updates");
    ASSERT_FALSE(HasFatalFailure());
    for (int step = 0; step < 1500; ++step) {
        const std::string key = Key(pick(kRecords));
        if (!q.set.Exists(key))
            continue;
        if (pick(2))
            q.set.Delete(key);
        else
            q.set.Update(key, update());
    }
    ASSERT_LT(q.set.GetCount(), 3700);
    checkAll(" after the deletes");
    ASSERT_FALSE(HasFatalFailure());
    for (int n = 0; n < kRecords; ++n) {
        if (!q.set.Exists(Key(n)))
            q.Add(Key(n), "3=1;" + update());
        else if (pick(3) == 0)
            q.set.Update(Key(n), update());
    }
    checkAll(" after the inserts");
}

// Views and filters that outlive their set, or that go away while the set is being
// destroyed: nothing of the freed set or its records may be touched (the sanitizer build
// reports any such read).
TEST(RowSlots, TeardownInAnyOrder) {
    enum class End { SetFirst, InsideGoingAwayFirst, InsideGoingAwayLast };
    struct Holders {
        std::vector<std::unique_ptr<ARset>> views;
        std::vector<std::unique_ptr<Filter>> filters;
        std::vector<std::unique_ptr<GRset>> groups;
        static int Clear(long, unsigned long event, void* context, void*, void*, void*) {
            if (event == WatchGoingAway) {
                auto* self = static_cast<Holders*>(context);
                self->views.clear();
                self->filters.clear();
                self->groups.clear();
            }
            return 0;
        }
    };
    for (const End end : {End::SetFirst, End::InsideGoingAwayFirst, End::InsideGoingAwayLast}) {
        SCOPED_TRACE(static_cast<int>(end));
        auto q = std::make_unique<QuoteSet>("SLOTS");
        Holders holders;
        if (end == End::InsideGoingAwayFirst) // told before any view's filter
            q->set.Watch(1, &Holders::Clear, &holders);
        for (int n = 0; n < 200; ++n)
            q->Add(Key(n), "2=" + std::to_string(n % 40) + ";3=1;4=A;5=4;");
        // Attached, then filtered through its own filter: its rows come in on the first slot.
        holders.views.push_back(std::make_unique<ARset>());
        ASSERT_EQ(holders.views.back()->Attach(&q->set), 1);
        ASSERT_EQ(MakeFilter(q->set, "Last > 10", *holders.views.back()->GetFilter()), 1);
        EXPECT_EQ(holders.views.back()->GetCount(), 145); // Last n % 40 above 10: 29 in 40
        // A view whose condition is refused follows nothing and must not hold on to the set.
        holders.views.push_back(std::make_unique<ARset>());
        ASSERT_EQ(holders.views.back()->Open("select Symbol from SLOTS where Nothing > 1"), 1);
        // Attached and never filtered: the same.
        holders.views.push_back(std::make_unique<ARset>());
        ASSERT_EQ(holders.views.back()->Attach(&q->set), 1);
        // Grouped sets keep their members in slots too, the last ones apart.
        for (int i = 0; i < 3; ++i) {
            holders.groups.push_back(std::make_unique<GRset>());
            ASSERT_EQ(holders.groups.back()->Group("SLOTS", "Sector", "Sum(Volume) V", ""), 1);
        }
        // Past 64, so both the slots and the fallback index are in use.
        for (int i = 0; i < 70; ++i) {
            holders.views.push_back(std::make_unique<ARset>());
            ASSERT_EQ(holders.views.back()->Open(ViewKinds()[static_cast<std::size_t>(i) % 3].text),
                      1);
            holders.filters.push_back(std::make_unique<Filter>());
            ASSERT_EQ(MakeFilter(q->set, "Last > 10", *holders.filters.back()), 1);
        }
        holders.groups.push_back(std::make_unique<GRset>());
        ASSERT_EQ(holders.groups.back()->Group("SLOTS", "Sector", "Sum(Volume) V", ""), 1);
        q->set.Update(Key(3), "5=9;");
        const WRecord* sums = holders.groups.back()->GetRecord("A|");
        ASSERT_NE(sums, nullptr);
        EXPECT_EQ(Num(sums, 3), 805.0); // 199 fours and a nine
        if (end == End::InsideGoingAwayLast)
            q->set.Watch(1, &Holders::Clear, &holders);

        q.reset();
        if (end == End::SetFirst) {
            for (const auto& view : holders.views) {
                EXPECT_EQ(view->GetCount(), 0);
                EXPECT_EQ(view->GetRecord(0), nullptr);
            }
            for (const auto& filter : holders.filters) {
                EXPECT_EQ(filter->GetCount(), 0);
                EXPECT_TRUE(filter->IsDetached());
            }
            for (const auto& group : holders.groups)
                EXPECT_EQ(group->GetCount(), 0);
        } else {
            EXPECT_TRUE(holders.views.empty());
            EXPECT_TRUE(holders.groups.empty());
        }
        holders.views.clear();
        holders.filters.clear();
        holders.groups.clear();

        // A new set on the same name works as a fresh one.
        QuoteSet again("SLOTS");
        again.Add(Key(1), "2=30;");
        ARset view;
        ASSERT_EQ(view.Open("select $Key$ K, Last from SLOTS order by Last, K"), 1);
        EXPECT_EQ(testing::Keys(view), std::vector<std::string>{Key(1)});
    }
}

} // namespace
} // namespace kelmora
