// Point storage and the per-series shortcuts of merging: points packed by type in shared
// chunks, the bucket of the last tick, the weekday last cleared from the weekend mask.
#include "series/PGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "series/GFunc.h"
#include "series/TradeDate.h"

using platform::OleDate;
using platform::OleDateSpan;
using plintar::GFunc;
using plintar::PGraph;
using plintar::PObj;
using plintar::TradeDate;

namespace {

OleDate Stamp(int k) {
    return OleDate(2024, 5, 16, 10, 0, 0) + OleDateSpan(0, 0, 0, k);
}

// count ticks a second apart, their closes 100 up to 100 + cycle - 1 over and over.
void AddTicks(PGraph& source, int count, int cycle) {
    source.SetTimeUnit(1, 1);
    for (int k = 0; k < count; ++k)
        source.AddPoint(100 + k % cycle, Stamp(k), 10, 0, 0, 0, 0);
}

GFunc MovingAverage(double period) {
    GFunc average;
    average.SetType(1);
    average.SetParam(0, period);
    return average;
}

} // namespace

TEST(PriceSeriesStorage, PointsOfMixedTypesStayPutAcrossChunksAndClearing) {
    PGraph g;
    g.SetType(7);
    g.SetTimeUnit(1, 1);
    std::vector<PObj*> points;
    // Bars and undated closes of different sizes, over several chunks.
    for (int k = 0; k < 5000; ++k) {
        PObj* p =
            k % 3 == 0 ? g.AddPoint(k + 0.5) : g.AddPoint(k, Stamp(k), 10, k - 1, k + 2, k - 2, 0);
        ASSERT_NE(p, nullptr);
        points.push_back(p);
    }
    ASSERT_EQ(g.GetSize(), 5000);
    for (int k = 0; k < 5000; ++k) {
        const PObj* p = g.GetPoint(k);
        ASSERT_EQ(p, points[k]) << k;
        EXPECT_EQ(p->GetSeq(), k);
        if (k % 3 == 0) {
            EXPECT_EQ(p->GetType(), 1u);
            EXPECT_EQ(p->GetClose(), k + 0.5);
            EXPECT_EQ(p->Stamp(), nullptr);
        } else {
            EXPECT_EQ(p->GetType(), 7u);
            EXPECT_EQ(p->GetClose(), k);
            EXPECT_EQ(p->GetHigh(), k + 2);
            EXPECT_EQ(p->GetLow(), k - 2);
            ASSERT_NE(p->Stamp(), nullptr);
            EXPECT_EQ(*p->Stamp(), Stamp(k));
        }
    }
    // Writing through one point leaves its neighbours alone.
    points[1]->SetLow(-7);
    points[1]->SetClose(99);
    EXPECT_EQ(g.GetClose(0), 0.5);
    EXPECT_EQ(g.GetPoint(2)->GetLow(), 0);
    EXPECT_EQ(g.GetPoint(1)->GetLow(), -7);

    g.RemoveAll();
    EXPECT_EQ(g.GetSize(), 0);
    for (int k = 0; k < 3000; ++k)
        g.AddPoint(2.0 * k, Stamp(k), 1, 0, 0, 0, 0);
    ASSERT_EQ(g.GetSize(), 3000);
    for (int k = 0; k < 3000; ++k) {
        EXPECT_EQ(g.GetClose(k), 2.0 * k);
        EXPECT_EQ(g.GetPoint(k)->GetOpen(), 0);
    }
}

// A series' point writes its close and volume to its own entries of their columns; an untyped
// one (its type has no element class) refuses both and changes nothing.
TEST(PriceSeriesStorage, CloseAndVolumeGoToThePointsOwnEntries) {
    for (const auto& [type, answer] : {std::pair{1u, 1}, std::pair{5u, 1}, std::pair{2u, 0}}) {
        PGraph g;
        g.SetType(type);
        g.SetTimeUnit(1, 1);
        for (int k = 0; k < 3; ++k)
            ASSERT_NE(g.AddPoint(5 + k, Stamp(k), 10 + k, 0, 0, 0, 0), nullptr);
        auto values = [&g] {
            std::vector<double> v;
            for (long k = 0; k < 3; ++k)
                v.insert(v.end(), {g.GetPoint(k)->GetClose(), g.GetPoint(k)->GetVolume()});
            return v;
        };
        std::vector<double> expected = values();
        EXPECT_EQ(g.GetPoint(1L)->SetClose(70), answer) << type;
        EXPECT_EQ(g.GetPoint(1L)->SetVolume(300), answer) << type;
        if (answer) {
            expected[2] = 70;
            expected[3] = 300;
        }
        EXPECT_EQ(values(), expected) << type;
    }
}

TEST(PriceSeriesStorage, UntypedPointsCanBeTypedLater) {
    // A point type without element class gives untyped points; typing one later gives it an
    // element of its own, which clearing and destruction free.
    PGraph g;
    g.SetType(2);
    g.SetTimeUnit(1, 1);
    for (int k = 0; k < 3; ++k)
        ASSERT_NE(g.AddPoint(5, Stamp(k), 1, 0, 0, 0, 0), nullptr);
    PObj* p = g.GetPoint(1);
    EXPECT_EQ(p->GetType(), 0u);
    EXPECT_EQ(p->GetClose(), -1);
    EXPECT_EQ(p->SetType(7), 1);
    EXPECT_EQ(p->SetClose(12), 1);
    EXPECT_EQ(p->SetHigh(13), 1);
    EXPECT_EQ(g.GetClose(1), 12);
    EXPECT_EQ(g.GetPoint(1)->GetHigh(), 13);
    EXPECT_EQ(g.GetClose(2), -1);
    g.RemoveAll();
    g.AddPoint(5, Stamp(0), 1, 0, 0, 0, 0);
    g.GetPoint(0)->SetType(1);
    EXPECT_EQ(g.GetPoint(0)->SetClose(3), 1);
}

TEST(PriceSeriesMerging, TicksNearBucketEdgesGoWhereTheirTrimmedDateSays) {
    struct Case {
        int unit, n;
    } cases[] = {{2, 1}, {2, 7}, {3, 1}, {3, 5}, {3, 7}, {3, 45}, {4, 1}, {4, 5}, {5, 1}, {3, 0}};
    // Offsets from bucket edges in seconds: the stamp rounds to the second, half up.
    const double around[] = {-0.6, -0.5, -0.49, -1e-6, 0, 1e-6, 0.49, 0.5, 0.51};
    for (const Case& c : cases) {
        PGraph g;
        g.SetType(3);
        g.SetTimeUnit(c.unit, c.n);
        const int edge = c.unit == 2 ? 1 : c.unit == 3 ? 60 : c.unit == 4 ? 3600 : 86400;
        const double base = OleDate(2024, 5, 13, 9, 0, 0).Value();
        OleDate last;
        bool haveLast = false;
        int expected = 0;
        for (int e = 1; e < 40; ++e) {
            for (double off : around) {
                const OleDate tick(base + (e * edge + off) / 86400.0);
                OleDate trimmed = tick;
                TradeDate::TrimDate2(trimmed, c.unit, c.n);
                if (!haveLast || trimmed > last)
                    ++expected;
                if (!haveLast || trimmed > last)
                    last = trimmed;
                haveLast = true;
                const PObj* p = g.AddPoint(1, tick, 1, 0, 0, 0, 0);
                ASSERT_NE(p, nullptr);
                ASSERT_EQ(g.GetSize(), expected)
                    << "unit " << c.unit << " n " << c.n << " edge " << e << " offset " << off;
                ASSERT_EQ(p->Stamp()->Value(), last.Value())
                    << "unit " << c.unit << " n " << c.n << " edge " << e << " offset " << off;
            }
        }
    }
}

TEST(PriceSeriesSetup, AResetWeekendMaskIsClearedAgainByTheSameDay) {
    plintar::HolidayMap holidays;
    PGraph g;
    g.SetTimeUnit(3, 1);
    g.SetHolidays(&holidays, 96);
    g.AddPoint(10, OleDate(2024, 5, 17, 10, 0, 0), 1, 0, 0, 0, 0); // a Friday
    EXPECT_EQ(g.GetFirstDate().GetWeekendMask(), 64);
    g.SetHolidays(&holidays, 96);
    g.AddPoint(11, OleDate(2024, 5, 17, 10, 1, 0), 1, 0, 0, 0, 0); // the same Friday
    EXPECT_EQ(g.GetFirstDate().GetWeekendMask(), 64);
    g.AddPoint(12, OleDate(2024, 5, 18, 10, 1, 0), 1, 0, 0, 0, 0); // the Saturday
    EXPECT_EQ(g.GetFirstDate().GetWeekendMask(), 0);
}

TEST(PriceSeriesStorage, AnEarlyPointStillReadsRightAfterAMillionAppendsAndAMerge) {
    PGraph g;
    g.SetType(7);
    g.SetCloseType(plintar::CloseLast);
    g.SetTimeUnit(1, 1);
    PObj* first = g.AddPoint(1.5, Stamp(0), 10, 1, 2, 1, 0);
    PObj* second = g.AddPoint(2.5, Stamp(1), 20, 2, 3, 2, 0);
    ASSERT_NE(first, nullptr);
    for (int k = 2; k < 1000000; ++k)
        g.AddPoint(k, Stamp(k), 1, k, k + 1, k - 1, 0);
    PObj* last = g.GetPoint(999999L);
    // A tick at the last stamp merges into the last point.
    g.AddPoint(7, Stamp(999999), 3, 0, 9e6, 0, 0);
    ASSERT_EQ(g.GetSize(), 1000000);
    EXPECT_EQ(g.GetPoint(0L), first);
    EXPECT_EQ(g.GetPoint(1L), second);
    EXPECT_EQ(first->GetClose(), 1.5);
    EXPECT_EQ(first->GetVolume(), 10);
    EXPECT_EQ(first->GetHigh(), 2);
    EXPECT_EQ(*first->Stamp(), Stamp(0));
    EXPECT_EQ(second->GetSeq(), 1);
    EXPECT_EQ(second->GetLow(), 2);
    EXPECT_EQ(g.GetPoint(999999L), last);
    EXPECT_EQ(last->GetClose(), 7);
    EXPECT_EQ(last->GetVolume(), 3);
    EXPECT_EQ(last->GetHigh(), 9e6);
    EXPECT_EQ(last->GetCount(), 2);
    // Writing through the early point reaches the columns.
    EXPECT_EQ(first->SetClose(4.25), 1);
    EXPECT_EQ(g.Closes()[0], 4.25);
}

TEST(PriceSeriesStorage, PointsMadeOnDemandMatchTheColumns) {
    PGraph g;
    g.SetType(7);
    g.SetTimeUnit(1, 1);
    // Undated closes and dated bars mixed, past a chunk of point objects.
    for (int k = 0; k < 2500; ++k) {
        if (k % 7 == 3)
            g.AddPoint(k + 0.25);
        else
            g.AddPoint(k, Stamp(k), 100 + k, k - 0.5, k + 1, k - 1, 0);
    }
    ASSERT_EQ(g.GetSize(), 2500);
    ASSERT_EQ(g.Closes().size(), 2500u);
    ASSERT_EQ(g.Volumes().size(), 2500u);
    ASSERT_EQ(g.Types().size(), 2500u);
    for (int k = 2499; k >= 0; k -= 3) { // asked for out of order
        // GetValue reads what the point will answer, before the point is made.
        double values[5];
        for (int f = 0; f < 5; ++f)
            values[f] = g.GetValue(k, f);
        const PObj* p = g.GetPoint(k);
        const auto i = static_cast<std::size_t>(k);
        const double answers[5] = {p->GetClose(), p->GetOpen(), p->GetHigh(), p->GetLow(),
                                   p->GetVolume()};
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ(values[f], answers[f]) << k << " field " << f;
        EXPECT_EQ(p->GetType(), g.Types()[i]) << k;
        EXPECT_EQ(p->GetClose(), g.Closes()[i]) << k;
        EXPECT_EQ(p->GetVolume(), g.Volumes()[i]) << k;
        if (p->GetType() == 7) {
            ASSERT_LT(i, g.Highs().size());
            EXPECT_EQ(p->GetOpen(), g.Opens()[i]) << k;
            EXPECT_EQ(p->GetHigh(), g.Highs()[i]) << k;
            EXPECT_EQ(p->GetLow(), g.Lows()[i]) << k;
            EXPECT_EQ(*p->Stamp(), g.Stamps()[i]) << k;
            EXPECT_EQ(g.StampAt(i), p->Stamp());
        } else {
            EXPECT_EQ(p->GetType(), 1u);
            EXPECT_EQ(p->GetClose(), k + 0.25);
            EXPECT_EQ(p->GetVolume(), -1);
            EXPECT_EQ(p->GetHigh(), -1);
            EXPECT_EQ(p->Stamp(), nullptr);
            EXPECT_EQ(g.StampAt(i), nullptr);
        }
        EXPECT_EQ(g.GetPoint(k), p) << k; // made once
    }
    // After clearing, a point object kept reads as untyped until its place is filled again.
    const PObj* kept = g.GetPoint(5L);
    g.RemoveAll();
    EXPECT_EQ(kept->GetType(), 0u);
    EXPECT_EQ(kept->GetClose(), -1);
    EXPECT_EQ(kept->Stamp(), nullptr);
    EXPECT_TRUE(g.Closes().empty());
    for (int k = 0; k < 6; ++k)
        g.AddPoint(10.0 + k, Stamp(k), 1, 0, 0, 0, 0);
    EXPECT_EQ(g.GetPoint(5L), kept);
    EXPECT_EQ(kept->GetClose(), 15);
}

// An indicator over a whole dated series holds its source's stamps instead of copying them;
// whichever of the two changes afterwards takes its own copy, and the other's stamps and
// their addresses stay as they were.
TEST(PriceSeriesStorage, AWholeIndicatorSharesItsSourcesStampsUntilOneOfThemChanges) {
    PGraph source;
    AddTicks(source, 3000, 17);
    GFunc average = MovingAverage(20);
    std::unique_ptr<PGraph> target(average.MakePGraph(nullptr, source, -1));
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->GetSize(), 2981);
    EXPECT_EQ(target->Stamps().data(), source.Stamps().data() + 19); // held, not copied
    // Target point k stands at source point k + 19.
    const auto stampsRight = [&](int count) {
        ASSERT_GE(target->Stamps().size(), static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k)
            ASSERT_EQ(target->Stamps()[k], Stamp(k + 19)) << k;
    };
    const OleDate* early = target->StampAt(5);
    const PObj* point = target->GetPoint(7L);
    // The source grows and merges a tick into its last point: the target is untouched.
    source.AddPoint(1, Stamp(3000), 1, 0, 0, 0, 0);
    source.AddPoint(2, Stamp(3000), 1, 0, 0, 0, 0);
    ASSERT_EQ(source.GetSize(), 3001);
    stampsRight(2981);
    EXPECT_EQ(target->StampAt(5), early);
    EXPECT_EQ(*point->Stamp(), Stamp(26));
    // Computed again into the same target, then the target grows on its own.
    target->RemoveAll();
    average.MakePGraph(target.get(), source, -1);
    ASSERT_EQ(target->GetSize(), 2982);
    EXPECT_EQ(target->Stamps().data(), source.Stamps().data() + 19);
    ASSERT_NE(target->AddPoint(5, Stamp(4000), 0, 0, 0, 0, 0), nullptr);
    stampsRight(2982);
    EXPECT_EQ(target->Stamps()[2982], Stamp(4000));
    ASSERT_EQ(source.Stamps().size(), 3001u);
    EXPECT_EQ(source.Stamps()[3000], Stamp(3000));
    // Shared once more: a new date on a target point, and the source's clearing, reach only
    // their own series.
    target->RemoveAll();
    average.MakePGraph(target.get(), source, -1);
    ASSERT_EQ(target->GetPoint(11L)->Stamp(), source.GetPoint(30L)->Stamp());
    const OleDate moved = Stamp(30) + OleDateSpan(0.5 / 86400);
    EXPECT_EQ(target->GetPoint(11L)->SetDate(moved), 1);
    EXPECT_EQ(target->Stamps()[11], moved);
    EXPECT_EQ(source.Stamps()[30], Stamp(30));
    source.RemoveAll();
    EXPECT_TRUE(source.Stamps().empty());
    ASSERT_EQ(target->Stamps().size(), 2982u);
    EXPECT_EQ(target->Stamps()[10], Stamp(29));
    EXPECT_EQ(target->Stamps()[12], Stamp(31));
    EXPECT_EQ(target->Stamps()[2981], Stamp(3000));
}

// An indicator stepped point by point along its source holds the source's stamps too: the
// source growing in the room its array has or into a new one, merging, taking a new date and
// clearing leave the follower's stamps, and their addresses while it does not grow, as they
// were; the follower's own new date reaches only the follower.
TEST(PriceSeriesStorage, AStepwiseIndicatorSharesItsSourcesStampsUntilOneOfThemChanges) {
    PGraph source;
    AddTicks(source, 3000, 13);
    GFunc average = MovingAverage(20);
    PGraph target;
    target.SetTimeUnit(1, 1);
    int stepped = 0;
    const auto step = [&] {
        for (; stepped < source.GetSize(); ++stepped)
            average.AddPoint(source, target, stepped);
    };
    const auto stampsRight = [&] {
        ASSERT_EQ(target.Stamps().size(), static_cast<std::size_t>(stepped - 19));
        for (int k = 0; k + 19 < stepped; ++k)
            ASSERT_EQ(target.Stamps()[k], Stamp(k + 19)) << k;
    };
    step();
    stampsRight();
    EXPECT_EQ(target.Stamps().data(), source.Stamps().data() + 19); // held, not copied
    const OleDate* early = target.StampAt(5);
    // Grown in room the array has, and merged into: still held after the next step.
    source.AddPoint(1, Stamp(3000), 1, 0, 0, 0, 0);
    source.AddPoint(2, Stamp(3000), 1, 0, 0, 0, 0);
    EXPECT_EQ(target.StampAt(5), early);
    step();
    stampsRight();
    EXPECT_EQ(target.Stamps().data(), source.Stamps().data() + 19);
    // Grown past the array's room: the source moves to an array of its own.
    for (int k = 3001; k < 9000; ++k)
        source.AddPoint(100 + k % 13, Stamp(k), 10, 0, 0, 0, 0);
    EXPECT_EQ(target.StampAt(5), early);
    stampsRight();
    step();
    stampsRight();
    ASSERT_EQ(source.Stamps().size(), 9000u);
    for (int k = 0; k < 9000; ++k)
        ASSERT_EQ(source.Stamps()[k], Stamp(k)) << k;
    // New dates and clearing reach only their own series.
    const OleDate moved = Stamp(40) + OleDateSpan(0.5 / 86400);
    EXPECT_EQ(source.GetPoint(40L)->SetDate(moved), 1);
    stampsRight();
    EXPECT_EQ(target.GetPoint(30L)->SetDate(moved), 1);
    EXPECT_EQ(source.Stamps()[49], Stamp(49));
    EXPECT_EQ(source.Stamps()[40], moved);
    source.RemoveAll();
    EXPECT_EQ(target.Stamps()[30], moved);
    EXPECT_EQ(target.Stamps()[29], Stamp(48));
    EXPECT_EQ(target.Stamps()[8980], Stamp(8999));
}

// A whole result writes no volumes; its points still read what points added one by one read
// (0 dated, absent undated), and take the volumes written to them or appended after them.
TEST(PriceSeriesStorage, AWholeIndicatorsVolumesReadAsAddedAndTakeWrites) {
    const struct {
        bool dated;
        double volume; // of a computed point
    } cases[] = {{true, 0}, {false, plintar::kAbsent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dated ? "dated" : "undated");
        PGraph source;
        source.SetTimeUnit(1, 1);
        for (int k = 0; k < 5000; ++k) {
            if (c.dated)
                source.AddPoint(100 + k % 13, Stamp(k), 10, 0, 0, 0, 0);
            else
                source.AddPoint(100 + k % 13);
        }
        GFunc average = MovingAverage(20);
        std::unique_ptr<PGraph> target(average.MakePGraph(nullptr, source, -1));
        ASSERT_NE(target, nullptr);
        const int n = target->GetSize();
        ASSERT_EQ(n, 4981);
        // The same values point by point.
        PGraph byPoint;
        byPoint.SetTimeUnit(1, 1);
        GFunc running = average;
        for (int i = 19; i < source.GetSize(); ++i)
            running.AddPoint(source, byPoint, i);
        ASSERT_EQ(byPoint.GetSize(), n);
        ASSERT_EQ(target->Volumes().size(), static_cast<std::size_t>(n));
        for (int k : {0, 2047, 2048, 3000, n - 1}) {
            const auto at = static_cast<std::size_t>(k);
            EXPECT_EQ(byPoint.Volumes()[at], c.volume) << k;
            EXPECT_EQ(target->Volumes()[at], c.volume) << k;
            EXPECT_EQ(target->GetPoint(static_cast<long>(k))->GetVolume(), c.volume) << k;
            EXPECT_EQ(target->GetValue(k, 4), c.volume) << k;
        }
        // A write to a late point, then points appended with and without a volume.
        EXPECT_EQ(target->GetPoint(3000L)->SetVolume(7), 1);
        if (c.dated) {
            ASSERT_NE(target->AddPoint(5, Stamp(6000), 4, 0, 0, 0, 0), nullptr);
        } else {
            ASSERT_NE(target->AddPoint(5), nullptr);
            ASSERT_EQ(target->GetPoint(static_cast<long>(n))->SetVolume(4), 1);
        }
        ASSERT_NE(target->AddPoint(6), nullptr);
        ASSERT_EQ(target->GetSize(), n + 2);
        ASSERT_EQ(target->Volumes().size(), static_cast<std::size_t>(n + 2));
        const struct {
            int k;
            double volume;
        } expected[] = {{2999, c.volume},  {3000, 7}, {3001, c.volume},
                        {n - 1, c.volume}, {n, 4},    {n + 1, plintar::kAbsent}};
        for (const auto& e : expected) {
            EXPECT_EQ(target->Volumes()[static_cast<std::size_t>(e.k)], e.volume) << e.k;
            EXPECT_EQ(target->GetPoint(static_cast<long>(e.k))->GetVolume(), e.volume) << e.k;
        }
    }
}
