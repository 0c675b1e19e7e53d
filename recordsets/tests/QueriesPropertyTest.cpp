/*
 * Checks that query results kept up to date change by change agree with independent models. A
 * Mirror replays each view's events into its own row list, so the events are tested along with the
 * rows. The first test recomputes filters, sort order and group totals from the source set after
 * each step; the second keeps a plain list and predicts the exact row and the single event of each
 * update. The generators have fixed seeds, so a failure reported at some step recurs when the same
 * build runs again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "platform/core/Number.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/queries/GRset.h"
#include "recordsets/tests/QueryTestSupport.h"

// Random insert, update and delete streams against live views and grouped sets, each checked
// after every step against a recomputation from the set's records.
namespace kelmora {
namespace {

using testing::QuoteSet;

// Ordinals count from 0 while update codes count from 1: Num(r, 1) reads what "2=" wrote.
double Num(const WRecord* r, int ordinal) {
    return platform::ReadNumber(r->GetData(ordinal));
}

// Rows rebuilt from the events alone: must always equal the view's rows.
struct Mirror {
    std::vector<std::string> rows;
    std::string error;
    // Applies one event to the rows in order of arrival. A mismatch is stored in error instead of
    // asserted, and the test looks at it after each step; a later mismatch overwrites an earlier
    // one.
    static int Callback(long, unsigned long event, void* context, void*, void* item, void* extra) {
        auto* self = static_cast<Mirror*>(context);
        // This event has no row to apply, so it must leave before item is read as a record.
        if (event == WatchGoingAway)
            return 0;
        const std::string key = static_cast<WRecord*>(item)->GetKey();
        const int row = ARset::RowOf(extra);
        auto& rows = self->rows;
        // Accepts r equal to the size, which an insert at the end needs; delete has to rule that
        // value out itself.
        auto at = [&](int r) { return r >= 0 && r <= static_cast<int>(rows.size()); };
        switch (event) {
        case WatchInsert:
            if (!at(row))
                self->error = "insert row out of range";
            else
                rows.insert(rows.begin() + row, key);
            break;
        case WatchDelete:
            // The range tests must come first, since rows[row] is undefined past the end. The row
            // is the one held before the removal.
            if (!at(row) || row == static_cast<int>(rows.size()) || rows[row] != key)
                self->error = "delete row mismatch for " + key;
            else
                rows.erase(rows.begin() + row);
            break;
        case WatchUpdate:
            // An update in place changes no row, so it only has to name the right key at the right
            // position.
            if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row] != key)
                self->error = "update row mismatch for " + key;
            break;
        case WatchMoved: {
            // The event carries only the new row, so the old one is found by key.
            auto it = std::find(rows.begin(), rows.end(), key);
            if (it == rows.end()) {
                self->error = "moved row unknown";
                break;
            }
            // Erase before the range check, because the new row counts positions without the moved
            // key. Moving A to the end of A, B, C gives row 2, which is the size of what remains.
            rows.erase(it);
            if (!at(row))
                self->error = "moved row out of range";
            else
                rows.insert(rows.begin() + row, key);
            break;
        }
        }
        return 0;
    }
};

struct ViewCase {
    const char* text;
    // Null for a view without a where clause.
    std::function<bool(const WRecord*)> passes;
    // <0, 0, >0 as the sort order wants; null for a view without order.
    std::function<int(const WRecord*, const WRecord*)> order;
};

// Yields just -1, 0 or 1, so callers can negate it for a descending order.
int Cmp(double a, double b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// max and min mean nothing while count is 0; the first record sets both.
struct Aggregates {
    int count = 0;
    double sum = 0, max = 0, min = 0, buy = 0, sell = 0;
};

TEST(QueriesProperty, RandomStreamsMatchRecomputation) {
    QuoteSet q;
    // Each lambda restates its query in C++ as an independent check: @ is membership and # is a
    // range with both ends included. Ordinals are those of the quotes set, even for records
    // fetched through a view with fewer columns.
    const std::vector<ViewCase> cases = {
        {"select Symbol, Last from QUOTES order by Last desc", nullptr,
         [](const WRecord* a, const WRecord* b) { return -Cmp(Num(a, 1), Num(b, 1)); }},
        {"select Symbol, Last-Prev Chg, Sector from QUOTES where Last > 20 order by Chg, Sector "
         "desc",
         [](const WRecord* r) { return Num(r, 1) > 20; },
         [](const WRecord* a, const WRecord* b) {
             const int c = Cmp(Num(a, 1) - Num(a, 2), Num(b, 1) - Num(b, 2));
             return c ? c : -a->GetData(3).compare(b->GetData(3));
         }},
        {"select Symbol from QUOTES where Sector @ ('A','B') and not (Volume < 5)",
         [](const WRecord* r) {
             const std::string s = r->GetData(3);
             return (s == "A" || s == "B") && !(Num(r, 4) < 5);
         },
         nullptr},
        {"select $Key$ K, Volume from QUOTES where Volume # (3,20) order by Volume, K",
         [](const WRecord* r) { return Num(r, 4) >= 3 && Num(r, 4) <= 20; },
         [](const WRecord* a, const WRecord* b) {
             // On equal volumes K9 must come before K10, which a plain text comparison would
             // reverse.
             const int c = Cmp(Num(a, 4), Num(b, 4));
             // Keys are "K" and a number: they read in the number's order.
             return c ? c : Cmp(std::stod(a->GetKey().substr(1)), std::stod(b->GetKey().substr(1)));
         }},
    };
    std::vector<std::unique_ptr<ARset>> views;
    std::vector<std::unique_ptr<Mirror>> mirrors;
    // The set is still empty, so an empty Mirror already matches each newly opened view.
    for (const ViewCase& c : cases) {
        mirrors.push_back(std::make_unique<Mirror>());
        views.push_back(std::make_unique<ARset>());
        ASSERT_EQ(views.back()->Open(c.text), 1);
        views.back()->Watch(1, &Mirror::Callback, mirrors.back().get());
    }
    GRset bySector, filtered;
    // The bracketed sum splits Volume by Side: side 1 goes to Buy and the other sides to Sell.
    ASSERT_EQ(bySector.Group("QUOTES", "Sector",
                             "Sum(Volume) S|Count(Volume) N|Avg(Volume) A|Max(Volume) Hi|"
                             "Min(Volume) Lo|Sum(Volume)[Side:1,Buy:*,Sell]",
                             ""),
              1);
    ASSERT_EQ(filtered.Group("QUOTES", "Sector|Side", "Sum(Last) S|Avg(Last) A", "Volume > 10"), 1);

    std::mt19937 rng(20240101);
    // Returns 0 to n - 1, and n must be above 0. Unlike std::uniform_int_distribution, the
    // remainder gives the same numbers with any standard library.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // The empty sector forms a group of its own, with the key "|".
    const char* sectors[] = {"A", "B", "C", "D", ""};
    // With all set, the five fields are each given a value, as a new record needs. Otherwise each
    // is left out by chance, so 1/2 * 2/3 * 3/4 * 1/2 * 3/4, or 3 in 32 updates, are empty text.
    auto randomUpdate = [&](bool all) {
        std::string u;
        if (all || pick(2))
            u += "2=" + std::to_string(pick(50)) + (pick(2) ? ".5" : "") + ";";
        if (all || pick(3) == 0)
            u += "3=" + std::to_string(pick(50)) + ";";
        if (all || pick(4) == 0)
            u += std::string("4=") + sectors[pick(5)] + ";";
        if (all || pick(2))
            u += "5=" + std::to_string(pick(30)) + ";";
        if (all || pick(4) == 0)
            u += "7=" + std::to_string(1 + pick(3)) + ";";
        return u;
    };

    for (int step = 0; step < 3000; ++step) {
        const std::string key = testing::Numbered("K", pick(60));
        const int op = pick(10);
        // Just 60 keys over 3000 steps means that keys are often deleted and later inserted again.
        if (!q.set.Exists(key))
            q.Add(key, randomUpdate(true));
        else if (op < 3)
            q.set.Delete(key);
        else
            q.set.Update(key, randomUpdate(false));

        std::vector<const WRecord*> all;
        Position pos = q.set.GetStartPosition();
        while (pos)
            all.push_back(q.set.GetNextRecord(pos));

        for (std::size_t v = 0; v < views.size(); ++v) {
            const ARset& view = *views[v];
            const ViewCase& c = cases[v];
            ASSERT_EQ(mirrors[v]->error, "") << c.text << " at step " << step;
            ASSERT_EQ(mirrors[v]->rows, testing::Keys(view)) << c.text << " at step " << step;
            // Sets compare membership alone; the order is checked below.
            std::set<std::string> expected, shown(mirrors[v]->rows.begin(), mirrors[v]->rows.end());
            for (const WRecord* r : all)
                if (!c.passes || c.passes(r))
                    expected.insert(r->GetKey());
            ASSERT_EQ(shown, expected) << c.text << " at step " << step;
            if (c.order) {
                // Neighbouring pairs are enough, since the order is transitive. Equal rows pass in
                // either order.
                for (int i = 0; i + 1 < view.GetCount(); ++i) {
                    ASSERT_LE(c.order(view.GetRecord(i), view.GetRecord(i + 1)), 0)
                        << c.text << " rows " << i << " at step " << step;
                }
            }
        }

        // Groups recomputed from scratch.
        std::map<std::string, Aggregates> bySectorExpected;
        std::map<std::string, std::pair<double, int>> filteredExpected;
        for (const WRecord* r : all) {
            const double vol = Num(r, 4);
            // A group's key is each grouping value followed by a bar, as in "A|", and GetRecord
            // below looks it up in that form.
            Aggregates& a = bySectorExpected[r->GetData(3) + "|"];
            // count is tested before it grows, so the first record seeds both limits. Volumes 7
            // and 4 give a min of 7, then 4; starting from 0 it would stay 0.
            a.max = a.count ? std::max(a.max, vol) : vol;
            a.min = a.count ? std::min(a.min, vol) : vol;
            ++a.count;
            a.sum += vol;
            (Num(r, 6) == 1 ? a.buy : a.sell) += vol;
            if (vol > 10) {
                auto& f = filteredExpected[r->GetData(3) + "|" + r->GetData(6) + "|"];
                f.first += Num(r, 1);
                ++f.second;
            }
        }
        auto out = [](const GRset& g, const WRecord* r, const char* column) {
            return platform::ReadNumber(r->GetData(g.GetColumnSeq(column)));
        };
        // The count catches groups that should have vanished with their last record; the loop
        // catches missing or wrong ones.
        ASSERT_EQ(bySector.GetCount(), static_cast<int>(bySectorExpected.size())) << step;
        for (const auto& [groupKey, a] : bySectorExpected) {
            const WRecord* r = bySector.GetRecord(groupKey);
            ASSERT_NE(r, nullptr) << groupKey << " at step " << step;
            // The record count must match exactly, while the computed columns get a tolerance for
            // rounding.
            EXPECT_EQ(out(bySector, r, "_CC"), a.count) << step;
            EXPECT_NEAR(out(bySector, r, "S"), a.sum, 1e-3) << step;
            EXPECT_NEAR(out(bySector, r, "N"), a.count, 1e-3) << step;
            EXPECT_NEAR(out(bySector, r, "A"), a.sum / a.count, 1e-3) << step;
            EXPECT_NEAR(out(bySector, r, "Hi"), a.max, 1e-3) << step;
            EXPECT_NEAR(out(bySector, r, "Lo"), a.min, 1e-3) << step;
            EXPECT_NEAR(out(bySector, r, "Buy"), a.buy, 1e-3) << step;
            EXPECT_NEAR(out(bySector, r, "Sell"), a.sell, 1e-3) << step;
            // The checks above don't stop the test, so a bad group reports all its wrong columns
            // before the run ends here.
            ASSERT_FALSE(HasFailure()) << groupKey << " at step " << step;
        }
        ASSERT_EQ(filtered.GetCount(), static_cast<int>(filteredExpected.size())) << step;
        for (const auto& [groupKey, f] : filteredExpected) {
            const WRecord* r = filtered.GetRecord(groupKey);
            ASSERT_NE(r, nullptr) << groupKey << " at step " << step;
            EXPECT_EQ(out(filtered, r, "_CC"), f.second);
            EXPECT_NEAR(out(filtered, r, "S"), f.first, 1e-3);
            EXPECT_NEAR(out(filtered, r, "A"), f.first / f.second, 1e-3);
            ASSERT_FALSE(HasFailure()) << groupKey << " at step " << step;
        }
    }
}

// Views ordered by one number over rows that fill many blocks, with few distinct values (many
// equal rows): after each update the rows stand where a plain list moved the same way puts
// them, the updated row alone moved to where a stable sort puts it, and the events tell it.
TEST(QueriesProperty, OneNumberOrderOverManyBlocksMovesLikeAStableList) {
    QuoteSet q;
    constexpr int kRows = 700; // several blocks of rows in each view
    std::mt19937 rng(77);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::map<std::string, double> last;
    for (int i = 0; i < kRows; ++i) {
        const std::string key = testing::Numbered("K", i);
        // Twelve values over 700 rows leave about 58 equal rows for each value.
        last[key] = pick(12);
        q.Add(key, "2=" + std::to_string(static_cast<int>(last[key])) + ";5=1;");
    }
    struct Case {
        const char* text;
        bool descending;
    };
    const Case cases[] = {
        {"select Symbol, Last from QUOTES order by Last", false},
        {"select Symbol, Last from QUOTES order by Last desc", true},
    };
    // last follows the set through each update, so the second case starts from the values the
    // first one left.
    for (const Case& c : cases) {
        Mirror mirror; // outlive the view, which tells them of its end
        testing::Recorder recorder;
        ARset view;
        ASSERT_EQ(view.Open(c.text), 1);
        // The view already has rows, so the mirror copies them before it watches; events alone
        // would not supply them.
        mirror.rows = testing::Keys(view);
        view.Watch(1, &Mirror::Callback, &mirror);
        view.Watch(1, &testing::Recorder::Callback, &recorder);
        // The plain list: the view's first order is taken as it is, then moved as the rule says.
        std::vector<std::string> list = testing::Keys(view);
        ASSERT_EQ(static_cast<int>(list.size()), kRows);
        // Swapping the arguments for a descending view lets the code below treat both cases as
        // ascending.
        auto cmp = [&](double x, double y) { return c.descending ? Cmp(y, x) : Cmp(x, y); };
        for (int i = 0; i + 1 < kRows; ++i)
            ASSERT_LE(cmp(last[list[i]], last[list[i + 1]]), 0) << c.text;
        for (int step = 0; step < 3000; ++step) {
            const std::string key = testing::Numbered("K", pick(kRows));
            const bool moves = pick(4) != 0; // else only Volume changes
            const double value = moves ? pick(12) : last[key];
            const int p = static_cast<int>(std::find(list.begin(), list.end(), key) - list.begin());
            last[key] = value;
            // A row moves only when it strictly breaks the order with a neighbour. In 2, 5, 5, 8,
            // turning the 8 into 5 leaves it in place; turning it into 2 moves it to row 1, after
            // the equal 2.
            const bool up = p > 0 && cmp(value, last[list[p - 1]]) < 0;
            const bool down = !up && p + 1 < kRows && cmp(value, last[list[p + 1]]) > 0;
            int at = p;
            if (up || down) {
                list.erase(list.begin() + p);
                // Up: after the equals before it; down: before the equals after it.
                const auto bound =
                    std::find_if(list.begin(), list.end(), [&](const std::string& k) {
                        return up ? cmp(last[k], value) > 0 : cmp(last[k], value) >= 0;
                    });
                const int b = static_cast<int>(bound - list.begin());
                // The bound is counted with the key taken out, the same way a moved event counts
                // its row.
                at = up ? std::min(p, b) : std::max(p, b);
                list.insert(list.begin() + at, key);
            }
            // Cleared right before the update, so the comparison below sees this update's events
            // alone.
            recorder.events.clear();
            q.set.Update(key, moves ? "2=" + std::to_string(static_cast<int>(value)) + ";"
                                    : "5=" + std::to_string(step) + ";");
            ASSERT_EQ(mirror.error, "") << c.text << " at step " << step;
            ASSERT_EQ(testing::Keys(view), list) << c.text << " at step " << step;
            // Exactly one event is expected: a move sends no separate update, and writing the
            // value already held still sends WatchUpdate.
            const unsigned long event = at != p ? WatchMoved : WatchUpdate;
            ASSERT_EQ(recorder.events, (std::vector<testing::Event>{{event, key, at}}))
                << c.text << " at step " << step;
        }
    }
}

} // namespace
} // namespace kelmora
