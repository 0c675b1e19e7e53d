/*
 * Round-trips a chart graph and an optional data source through the clipboard byte block, then
 * feeds the reader damaged blocks. SampleBlock builds the input for both tests: WriteGraphBlock
 * turns it into bytes and ReadGraphBlock must rebuild it. The damaged cases rely on the layout, a
 * four-byte length, low byte first, followed by the serialized objects.
 */
#include "charting/GraphClip.h"

#include <gtest/gtest.h>

#include "series/FileSource.h"

using namespace vantrel;

namespace {

std::vector<std::uint8_t> SampleBlock(const plintar::Source* source) {
    GGraph g;
    g.SetStyle(GGraph::Candle);
    g.SetHRez(4);
    auto* s = new plintar::PGraph;
    s->SetTitle("Close");
    g.AddGraphWatch(s);
    return WriteGraphBlock(g, source);
}

TEST(GraphClipboard, CopyThenPasteGivesTheGraphAndItsSource) {
    plintar::FileSource file;
    const auto block = SampleBlock(&file);
    const auto pasted = ReadGraphBlock(block);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->graph->GetStyle(), 16u);
    EXPECT_EQ(pasted->graph->GetHRez(), 4);
    ASSERT_NE(pasted->graph->GetPGraph(), nullptr);
    EXPECT_EQ(pasted->graph->GetPGraph()->GetTitle(), "Close");
    ASSERT_TRUE(pasted->source);
    EXPECT_TRUE(pasted->source->IsKindOf(plintar::FileSource::ClassInfoOf()));

    // A null source still gives a readable block; only the pasted source is empty.
    const auto none = ReadGraphBlock(SampleBlock(nullptr));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->source);
}

// A block another process wrote: nothing is applied unless all of it reads.
TEST(GraphClipboard, DamagedBlocksGiveNothing) {
    plintar::FileSource file;
    const auto good = SampleBlock(&file);
    std::vector<std::vector<std::uint8_t>> bad;
    bad.push_back({1, 2}); // no length
    auto past = good;
    past[0] = static_cast<std::uint8_t>(past[0] + 1); // length past the block end
    bad.push_back(past);
    auto cut = good;
    cut.resize(60); // truncated record
    // The length is set to 60 - 4 = 56 to match the shortened block, so the failure comes from the
    // record itself.
    cut[0] = 56, cut[1] = cut[2] = cut[3] = 0;
    bad.push_back(cut);
    auto extra = good;
    extra.push_back(0); // a byte beyond the objects
    // The length grows with the added byte, so that byte counts as payload left over after the
    // objects.
    extra[0] = static_cast<std::uint8_t>(extra[0] + 1);
    bad.push_back(extra);
    // A graph record where the source should be: not a Source.
    GGraph other;
    platform::Archive ar;
    other.Serialize(ar);
    ar.WriteObject(&other);
    std::vector<std::uint8_t> wrong(4);
    // Two length bytes suffice below 65536: 300 would be stored as 44, 1, 0, 0.
    wrong[0] = static_cast<std::uint8_t>(ar.Buffer().size());
    wrong[1] = static_cast<std::uint8_t>(ar.Buffer().size() >> 8);
    wrong.insert(wrong.end(), ar.Buffer().begin(), ar.Buffer().end());
    bad.push_back(wrong);
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(ReadGraphBlock(bad[i])) << i;
}

} // namespace
