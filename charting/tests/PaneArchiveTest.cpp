#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "charting/XWnd.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/core/Archive.h"

using namespace vantrel;
using namespace vantrel::testing;
using Bytes = std::vector<std::uint8_t>;

namespace {

void Append(Bytes& out, std::initializer_list<int> bytes) {
    for (int b : bytes)
        out.push_back(static_cast<std::uint8_t>(b));
}
void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
void Text(Bytes& out, const char* s) {
    for (; *s; ++s)
        out.push_back(static_cast<std::uint8_t>(*s));
}

// The graph record alone, as the graph writes it (its own bytes are checked with the graph).
Bytes GraphRecord(GGraph& g) {
    platform::Archive ar;
    g.Serialize(ar);
    return ar.Buffer();
}

Bytes Stored(platform::Serializable& s) {
    platform::Archive ar;
    s.Serialize(ar);
    return ar.Buffer();
}

class PaneArchive : public OnFixedScreen<> {
protected:
    void SetUp() override {
        OnFixedScreen::SetUp();
        view = std::make_unique<ViewStub>();
    }
    std::unique_ptr<ViewStub> view;
};

TEST_F(PaneArchive, PriceRecordFieldByFieldWithXAxisBeforeYAxis) {
    XWnd pane;
    pane.Create(view.get(), QRect(0, 0, 600, 300), 200);
    pane.SetTitle("Close");
    GGraph* g = pane.NewGraph(Closes({1, 2}), 0, 0);
    pane.GetXAxis()->m_FgColor = 0x0000FF;
    pane.GetYAxis()->m_Divisions = 5;

    Bytes expected;
    Append(expected, {0x01, 0, 0, 0});          // 1 m_HRez 1
    Append(expected, {0x01, 0, 0, 0});          // 2 m_NextPen: one colour handed out
    Append(expected, {0xFF, 0xC0, 0xC0, 0x00}); // 3 m_BgColor 0xC0C0FF
    Append(expected, {0, 0, 0, 0});             // 4 m_Height 0 (all that remains)
    Append(expected, {0x05});                   // 5 m_Title: length byte, then the text
    Text(expected, "Close");
    Append(expected, {0x01, 0, 0, 0});          // 6 m_Linear
    Append(expected, {0, 0, 0, 0});             // 7 m_Percent
    Append(expected, {0x01, 0, 0, 0});          // 8 m_GridHorz
    Append(expected, {0x01, 0, 0, 0});          // 9 m_GridVert
    Append(expected, {0x01, 0x00});             // 10 one graph: 16-bit count
    Append(expected, {0xFF, 0xFF, 0, 0, 6, 0}); //    new class, schema 0, name length 6
    Text(expected, "GGraph");
    Append(expected, GraphRecord(*g));       //    the graph record
    Append(expected, {0, 0});                // 11 no drawing objects
    Append(expected, {0x01, 0, 0, 0});       // 12 X axis: has a window
    Append(expected, {0xFF, 0, 0, 0});       //    m_FgColor 0x0000FF
    Append(expected, {0xFF, 0xC0, 0xC0, 0}); //    m_BackColor: the pane's
    Append(expected, {0x01, 0, 0, 0});       //    m_Linear
    Append(expected, {0, 0, 0, 0});          //    m_Percent
    Append(expected, {0x04, 0, 0, 0});       //    m_Divisions 4
    Append(expected, {40, 0, 0, 0});         //    m_Thickness 40
    Append(expected, {0x01, 0, 0, 0});       // 13 Y axis: has a window
    Append(expected, {0, 0, 0xFF, 0});       //    m_FgColor 0xFF0000
    Append(expected, {0xFF, 0xC0, 0xC0, 0}); //    m_BackColor
    Append(expected, {0x01, 0, 0, 0});       //    m_Linear
    Append(expected, {0, 0, 0, 0});          //    m_Percent
    Append(expected, {0x05, 0, 0, 0});       //    m_Divisions 5
    Append(expected, {60, 0, 0, 0});         //    m_Thickness 60
    EXPECT_EQ(Stored(pane), expected);

    // Read back into a fresh pane; the axes it then creates take the stored records.
    XWnd loaded;
    platform::Archive in(expected);
    loaded.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    loaded.Create(view.get(), QRect(0, 0, 600, 300), 201);
    EXPECT_EQ(loaded.m_Title, "Close");
    ASSERT_EQ(loaded.GraphCount(), 1);
    EXPECT_EQ(loaded.GetMainGGraph()->GetColor(), 0xFF0000u);
    EXPECT_EQ(loaded.GetXAxis()->m_FgColor, 0x0000FFu);
    EXPECT_EQ(loaded.GetYAxis()->m_Divisions, 5);
}

TEST_F(PaneArchive, IndicatorWithoutXAxisWindowStoresASingleZero) {
    XInd ind;
    ind.Create(view.get(), QRect(0, 300, 600, 60), 300);
    const Bytes bytes = Stored(ind);
    // ... 9 fields, no graph (00 00), no drawing objects (00 00), then the X axis as 0.
    const Bytes tail = {0, 0, 0, 0, 0, 0, /* X: */ 0, 0, 0, 0, /* Y: */ 1, 0, 0, 0};
    ASSERT_GT(bytes.size(), tail.size() + 24);
    const std::size_t at = bytes.size() - 24 - tail.size();
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(at), bytes.end() - 24), tail);
    // Stored as its own class, the view's list of indicator panes.
    platform::Archive ar;
    ar.WriteObject(&ind);
    const Bytes tagged = ar.Buffer();
    EXPECT_EQ(Bytes(tagged.begin(), tagged.begin() + 10),
              (Bytes{0xFF, 0xFF, 0, 0, 4, 0, 'X', 'I', 'n', 'd'}));
    // The volume pane reports the plain pane's class.
    XVolume volume;
    EXPECT_EQ(volume.GetRuntimeClass(), XWnd::ClassInfoOf());
}

// A record that does not read whole throws and leaves the pane as it was.
TEST_F(PaneArchive, BadRecordsChangeNothing) {
    XWnd source;
    source.Create(view.get(), QRect(0, 0, 600, 300), 200);
    source.NewGraph(Closes({1, 2}), 0, 0);
    const Bytes good = Stored(source);

    Bytes wrongClass = good;
    // The graph list's class name "GGraph" becomes "Target", a known class that is no graph.
    const std::size_t name = 4 * 4 + 1 + 4 * 4 + 2 + 6;
    ASSERT_EQ(std::string(wrongClass.begin() + name, wrongClass.begin() + name + 6), "GGraph");
    const char* target = "Target";
    std::copy(target, target + 6, wrongClass.begin() + name);

    Bytes truncated(good.begin(), good.end() - 3);

    Bytes withShapes = good;
    // The drawing-object count after the graph: 1 instead of 0.
    const std::size_t shapes = good.size() - 2 * 28;
    ASSERT_EQ(withShapes[shapes - 2], 0);
    withShapes[shapes - 2] = 1;

    for (const Bytes* bad : {&wrongClass, &truncated, &withShapes}) {
        XWnd pane;
        pane.Create(view.get(), QRect(0, 0, 600, 300), 201);
        pane.SetTitle("Kept");
        pane.NewGraph(Closes({7}), 0, 0);
        GGraph* before = pane.GetMainGGraph();
        platform::Archive in(*bad);
        EXPECT_THROW(pane.Serialize(in), platform::ArchiveError);
        EXPECT_EQ(pane.m_Title, "Kept");
        EXPECT_EQ(pane.GraphCount(), 1);
        EXPECT_EQ(pane.GetMainGGraph(), before);
    }
}

} // namespace
