/*
 * Checks price points on their own, outside any series: what a point can hold, how its setters
 * answer and how it prints. SetType has to come first, since an untyped point refuses SetClose and
 * reads -1. Setters answer 1 when they store and 0 when they refuse, and a refused value leaves
 * the earlier one readable. The text test also changes a limit shared by the points, so it ends by
 * setting it again.
 */
#include "series/PObj.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "series/TradeDate.h"

using platform::OleDate;
using plintar::PObj;
using plintar::TradeDate;

TEST(PricePoints, ValuesEachTypeHolds) {
    // The type adds up bits: 1 for close and volume, 2 for the date, 4 for open, high and low. So
    // 5 is 1 + 4, a bar without a date.
    struct Case {
        std::uint32_t type;
        bool dated, bar;
    } cases[] = {{1, false, false}, {3, true, false}, {5, false, true}, {7, true, true}};
    for (const Case& c : cases) {
        PObj p;
        ASSERT_EQ(p.SetType(c.type), 1);
        EXPECT_EQ(p.GetType(), c.type);
        EXPECT_EQ(p.GetClose(), -1);
        EXPECT_EQ(p.GetVolume(), -1);
        EXPECT_EQ(p.SetClose(2.5), 1);
        EXPECT_EQ(p.SetVolume(100), 1);
        EXPECT_EQ(p.GetClose(), 2.5);
        EXPECT_EQ(p.GetVolume(), 100);
        EXPECT_EQ(p.SetOpen(1), c.bar ? 1 : 0);
        EXPECT_EQ(p.SetHigh(3), c.bar ? 1 : 0);
        EXPECT_EQ(p.SetLow(0.5), c.bar ? 1 : 0);
        EXPECT_EQ(p.GetOpen(), c.bar ? 1 : -1);
        EXPECT_EQ(p.GetHigh(), c.bar ? 3 : -1);
        EXPECT_EQ(p.GetLow(), c.bar ? 0.5 : -1);
        // Starts away from zero, so that reading 0 below proves GetDate wrote to it.
        OleDate d(2000, 1, 1);
        EXPECT_EQ(p.GetDate(d), c.dated ? 1 : 0); // a new stamp is 0 and valid
        if (c.dated) {
            EXPECT_EQ(d.Value(), 0);
        }
        EXPECT_EQ(p.SetDate(OleDate(2024, 3, 5)), c.dated ? 1 : 0);
        // Without high and low the typical price is the close.
        EXPECT_DOUBLE_EQ(p.GetTypicalPrice(), c.bar ? (3 + 0.5 + 2.5) / 3 : 2.5);
        // CreatePElem hands over ownership, so the element must be held or deleted by the caller.
        std::unique_ptr<plintar::PElem> e(PObj::CreatePElem(c.type));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->GetElemType(), c.type);
        EXPECT_EQ(e->GetClose(), -1);
    }
    EXPECT_EQ(PObj::CreatePElem(2), nullptr);
}

TEST(PricePoints, TypeIsSetOnce) {
    PObj p;
    EXPECT_EQ(p.GetSeq(), -1);
    EXPECT_EQ(p.GetOffset(), -1);
    EXPECT_EQ(p.IsNew(), 1);
    // A refused type does not use up the one chance: the point stays at type 0 and SetType(5)
    // below still works.
    EXPECT_EQ(p.SetType(2), 0); // no element class
    EXPECT_EQ(p.GetType(), 0u);
    EXPECT_EQ(p.GetClose(), -1);
    EXPECT_EQ(p.GetHigh(), -1);
    EXPECT_EQ(p.SetClose(1), 0);
    ASSERT_EQ(p.SetType(5), 1);
    p.SetOpen(4);
    EXPECT_EQ(p.SetType(7), 0);
    EXPECT_EQ(p.GetType(), 5u);
    EXPECT_EQ(p.GetOpen(), 4);
    // The count starts at 1, so the first increment gives 2 and the point stops being new.
    EXPECT_EQ(p.IncCount(), 2);
    EXPECT_EQ(p.IsNew(), 0);
}

TEST(PricePoints, SetDateRefusesDatesThatAreNotValid) {
    PObj p;
    p.SetType(3);
    ASSERT_EQ(p.SetDate(OleDate(2024, 3, 5, 14, 7)), 1);
    EXPECT_EQ(p.SetDate(OleDate::InvalidDate()), 0);
    EXPECT_EQ(p.SetDate(OleDate::NullDate()), 0);
    OleDate d;
    ASSERT_EQ(p.GetDate(d), 1);
    EXPECT_EQ(d, OleDate(2024, 3, 5, 14, 7));
}

TEST(PricePoints, ValuesThatAreNotFiniteAreRefused) {
    const double bad[] = {std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    using Setter = int (PObj::*)(double);
    using Getter = double (PObj::*)() const;
    const struct {
        Setter set;
        Getter get;
    } fields[] = {{&PObj::SetClose, &PObj::GetClose},
                  {&PObj::SetVolume, &PObj::GetVolume},
                  {&PObj::SetOpen, &PObj::GetOpen},
                  {&PObj::SetHigh, &PObj::GetHigh},
                  {&PObj::SetLow, &PObj::GetLow}};
    for (const auto& f : fields) {
        PObj p;
        ASSERT_EQ(p.SetType(7), 1);
        // A good value goes in first, so that a refusal can be told from a write that wiped the
        // field.
        ASSERT_EQ((p.*f.set)(2.5), 1);
        for (double v : bad) {
            EXPECT_EQ((p.*f.set)(v), 0) << v;
            EXPECT_EQ((p.*f.get)(), 2.5) << v;
        }
    }
    // The element refuses these values itself, without a PObj in front of it, and its fields stay
    // at -1.
    std::unique_ptr<plintar::PElem> e(PObj::CreatePElem(7));
    for (double v : bad) {
        EXPECT_EQ(e->SetClose(v), 0);
        EXPECT_EQ(e->SetHigh(v), 0);
        EXPECT_EQ(e->GetClose(), -1);
        EXPECT_EQ(e->GetHigh(), -1);
    }
}

TEST(PricePoints, Texts) {
    TradeDate calendar;
    calendar.SetType(3, 1);
    PObj bar;
    bar.SetType(7);
    bar.SetSeq(4);
    bar.SetDate(OleDate(2024, 3, 5, 14, 7));
    bar.SetOpen(10);
    bar.SetHigh(12.5);
    bar.SetLow(9.25);
    bar.SetClose(11);
    bar.SetVolume(300);
    // The old content shows that the text is replaced, not appended to.
    std::string text = "old";
    EXPECT_EQ(bar.GetText(text, calendar, 10000), 1);
    EXPECT_EQ(text, "4,2024-03-05 14:07,10.000,12.500,9.250,11.00,300");
    EXPECT_EQ(bar.GetSql(text), 1);
    // The stamp is packed as two digits each of year, month, day, hour and minute: 2024-03-05
    // 14:07 gives 2403051407.
    EXPECT_EQ(text, "2403051407,10.000,12.500,9.250,11.000,300");
    EXPECT_EQ(bar.GetDescription(text, calendar, 0, 10000), 1);
    EXPECT_EQ(text, "Seq = 4\r\n2024-03-05 14:07\r\nClose = 11.000\r\nVolume = 300\r\n"
                    "Open = 10.000\r\nHigh = 12.500\r\nLow  = 9.250\r\n");
    // With 1 as the third argument the close is printed as a whole number under the Volume label,
    // and the volume of 300 does not appear.
    EXPECT_EQ(bar.GetDescription(text, calendar, 1, 10000), 1);
    EXPECT_EQ(text, "Seq = 4\r\n2024-03-05 14:07\r\nVolume = 11\r\n"
                    "Open = 10.000\r\nHigh = 12.500\r\nLow  = 9.250\r\n");

    // In GetText a close up to the limit gets three decimals and a higher one two: 2.1 gives
    // 2.100, 2.11 stays 2.11. The description uses three for both, and drops a volume of 0 or -1.
    struct Case {
        double close, volume;
        const char* text;
        const char* description;
    } cases[] = {
        {2.1, 0, "0,2.100,0", "Seq = 0\r\nClose = 2.100\r\n"},
        {2.11, -1, "0,2.11,-1", "Seq = 0\r\nClose = 2.110\r\n"},
        {0.5, 7, "0,0.500,7", "Seq = 0\r\nClose = 0.500\r\nVolume = 7\r\n"},
    };
    for (const Case& c : cases) {
        PObj p;
        p.SetType(1);
        p.SetSeq(0);
        p.SetClose(c.close);
        p.SetVolume(c.volume);
        p.GetText(text, calendar, 5);
        EXPECT_EQ(text, c.text);
        p.GetDescription(text, calendar, 0, 5);
        EXPECT_EQ(text, c.description);
        p.GetSql(text);
        // Only close and volume are left, so the first comma is also the last.
        EXPECT_EQ(text.find(','), text.rfind(',')) << "no stamp and no bar values: " << text;
    }
    // With the limit at 1.0, a close of 1.5 lies above it and prints as 1.50.
    PObj::Set3DecLim(1.0);
    PObj p;
    p.SetType(1);
    p.SetClose(1.5);
    p.GetText(text, calendar, 5);
    EXPECT_EQ(text, "-1,1.50,-1");
    // The limit is static and outlives this test; the cases above need it at 2.1.
    PObj::Set3DecLim(2.1);
}
