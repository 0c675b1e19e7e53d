#include "charting/GGraph.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutDouble(std::vector<std::uint8_t>& b, double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The graph record of a graph with resolution 3, candles, red on black, limits 0x12.
std::vector<std::uint8_t> HeadBytes() {
    std::vector<std::uint8_t> b;
    Put32(b, 3);         // 1 resolution
    Put32(b, 16);        // 2 style: candle
    Put32(b, 0x0000FF);  // 3 colour
    Put32(b, 0);         // 4 back colour
    Put32(b, 2);         // 5 line width
    Put32(b, 0x46);      // 6 pen style
    Put32(b, 60);        // 7 left margin
    Put32(b, 40);        // 8 bottom margin
    Put32(b, 0);         // 9 lag
    Put32(b, 0);         // 10 base lag
    Put32(b, 0x12);      // 11 limit flags
    PutDouble(b, 100);   // 12 maximum
    PutDouble(b, 0);     // 13 minimum
    Put32(b, 0);         // 14 level only
    Put32(b, 1);         // 15 has start
    Put32(b, 0);         // 16 start date: status valid
    PutDouble(b, 45366); //    2024-03-15
    Put32(b, 10);        // 17 selection step
    Put32(b, 1);         // 18 linear
    Put32(b, 0);         // 19 percent
    Put32(b, 2);         // 20 reference date: status null
    PutDouble(b, 0);
    Put32(b, 0); // 21 same scale
    return b;    // 22, the series definition, follows
}

TEST(GGraphRecord, WritesFieldsInOrderWithTwelveByteDates) {
    GGraph g;
    g.SetHRez(3);
    g.SetStyle(GGraph::Candle);
    g.SetColor(0x0000FF);
    g.SetValue(15, 2);
    g.SetValue(26, 0x46);
    g.SetMargins(60, 40, 0, 0);
    g.SetMaxVal(100);
    g.SetStartGraph(platform::OleDate(2024, 3, 15));
    platform::Archive out;
    g.Serialize(out);
    const std::vector<std::uint8_t> expected = HeadBytes();
    std::vector<std::uint8_t> bytes = out.Buffer();
    ASSERT_GT(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 92),
              std::vector<std::uint8_t>(expected.begin(), expected.begin() + 92));
    // A new graph's reference date is 0 and valid: status 0, then the double 0.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 92, bytes.begin() + 104),
              std::vector<std::uint8_t>(12, 0));
    EXPECT_EQ(expected.size(), 108u); // 21 fields, the two dates 12 bytes each
}

TEST(GGraphRecord, ReadsAHandWrittenRecordAndRefusesAShortOne) {
    platform::Archive series;
    plintar::PGraph definition;
    definition.Serialize(series);
    std::vector<std::uint8_t> bytes = HeadBytes();
    const std::vector<std::uint8_t> tail = series.Buffer();
    bytes.insert(bytes.end(), tail.begin(), tail.end());

    GGraph g;
    platform::Archive in(bytes);
    g.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(g.GetHRez(), 3);
    EXPECT_EQ(g.GetStyle(), 16u);
    EXPECT_EQ(g.GetLimits(), 0x12);
    EXPECT_EQ(g.GetMaxVal(), 100);
    EXPECT_EQ(g.GetRefDate().GetStatus(), platform::OleDate::Null);
    ASSERT_NE(g.GetPGraph(), nullptr);

    for (std::size_t cut : {std::size_t{10}, std::size_t{75}, bytes.size() - 1}) {
        GGraph fresh;
        platform::Archive shortIn(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut));
        EXPECT_THROW(fresh.Serialize(shortIn), platform::ArchiveError) << cut;
        EXPECT_EQ(fresh.GetHRez(), 1) << cut;
        EXPECT_EQ(fresh.GetStyle(), 2u) << cut;
        EXPECT_EQ(fresh.GetPGraph(), nullptr) << cut;
    }
}

} // namespace
