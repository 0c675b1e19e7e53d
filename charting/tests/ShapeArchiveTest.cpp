#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "charting/GShape.h"
#include "charting/Signal.h"
#include "charting/Text.h"
#include "charting/tests/ShapeFixtures.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

class ShapeArchive : public ::testing::Test {
protected:
    void SetUp() override { platform::gui::EnsureApplication(); }
};

// The shape record up to the points, field by field, for a new object of the kind.
Bytes ShapeHead(int drawMode, int count, int kind, const std::string& name, int id) {
    Bytes b;
    Long(b, drawMode); // 1 drawing mode
    Long(b, count);    // 2 point count
    Long(b, kind);     // 3 kind
    Long(b, 0xFF0000); // 4 line colour
    Long(b, 0);        // 5 pen background colour
    Long(b, 1);        // 6 line width
    Long(b, 0);        // 7 pen style
    Long(b, 0);        // 8 fill style
    Long(b, 0x00FF00); // 9 fill colour
    Long(b, 0xFFFFFF); // 10 fill background colour
    Str(b, name);      // 11 name
    Str(b, "");        // 12 description
    Long(b, 0);        // 13 date 0: status valid
    Double(b, 0);      //    and the date
    Long(b, 0);        // 14 date 1
    Double(b, 0);
    Double(b, 0);   // 15 value 0
    Double(b, 0);   // 16 value 1
    Double(b, 0);   // 17 angle
    Long(b, 0);     // 18 fixed size
    Long(b, 1);     // 19 resolution
    Long(b, 0);     // 20 anchor offset x
    Long(b, 0);     // 21 anchor offset y
    Long(b, count); // 22 point count again
    Long(b, id);    // 23 window control id
    return b;
}

TEST_F(ShapeArchive, TriangleObjectWithoutPointsWritesCountZero) {
    std::unique_ptr<GShape> s(GShape::CreateForKind(GShape::Triangle));
    s->SetupKind(QRect(0, 0, 10, 10), GShape::Triangle, QPoint(0, 0));
    Bytes expected;
    ClassTag(expected, "Shape");
    const Bytes head = ShapeHead(1, 0, 5, "", 0);
    expected.insert(expected.end(), head.begin(), head.end());
    platform::Archive ar;
    ar.WriteObject(s.get());
    EXPECT_EQ(ar.Buffer(), expected);

    platform::Archive in(expected);
    std::unique_ptr<GShape> back = in.ReadOwnedObjectAs<GShape>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetKind(), 5);
    EXPECT_TRUE(back->Points().empty());
    EXPECT_TRUE(in.AtEnd());
}

TEST_F(ShapeArchive, LineRecordWithItsTwoPoints) {
    std::unique_ptr<GShape> s(GShape::CreateForKind(GShape::Line));
    // Dragged from the top-left corner: (0, 0) to (1, 1).
    s->SetupKind(QRect(0, 0, 40, 20), GShape::Line, QPoint(0, 0));
    Bytes expected = ShapeHead(1, 2, 1, "Line", 0);
    Double(expected, 0); // point 0: x ratio, y ratio, lock, visible
    Double(expected, 0);
    Long(expected, 0);
    Long(expected, 1);
    Long(expected, 1); // edges {1}
    Long(expected, 1);
    Long(expected, 0);   // no rules
    Double(expected, 1); // point 1
    Double(expected, 1);
    Long(expected, 0);
    Long(expected, 1);
    Long(expected, 0);
    Long(expected, 0);
    EXPECT_EQ(Stored(*s), expected);

    GShape back;
    platform::Archive in(expected);
    back.Serialize(in);
    EXPECT_EQ(Stored(back), expected);
    EXPECT_EQ(back.m_MarginX, 2); // line width + 1
}

TEST_F(ShapeArchive, TextKeepsItsFontAndCutsALongFaceTo31) {
    Text t;
    t.SetupKind(QRect(0, 0, 80, 20), GShape::TextKind, QPoint(0, 0));
    t.m_Text = "Breakout";
    t.m_TextColor = 0x0000FF;
    Bytes expected = Stored(t);
    // The record ends with the text fields and the font definition.
    Bytes tail;
    Long(tail, 0x0000FF);
    Str(tail, "Breakout");
    Long(tail, 80);
    Long(tail, 20);
    for (int i = 0; i < 5; ++i)
        Long(tail, 0); // height, width, escapement, orientation, weight
    for (int i = 0; i < 8; ++i)
        tail.push_back(0);
    Str(tail, ""); // no face: an empty definition
    ASSERT_GE(expected.size(), tail.size());
    EXPECT_EQ(Bytes(expected.end() - static_cast<long>(tail.size()), expected.end()), tail);

    // A stored face of 40 characters comes back cut to 31.
    const std::string face40(40, 'F');
    Bytes withFace(expected.begin(), expected.end() - 1);
    Str(withFace, face40);
    Text back;
    platform::Archive in(withFace);
    back.Serialize(in);
    ASSERT_NE(back.m_Font.GetLogFont(), nullptr);
    EXPECT_EQ(back.m_Font.GetLogFont()->faceName, std::string(31, 'F'));
    EXPECT_EQ(back.m_Text, "Breakout");
    EXPECT_EQ(back.FixedSize(), QSize(80, 20));
}

TEST_F(ShapeArchive, SignalRecordRoundTrips) {
    Signal s;
    s.SetupKind(QRect(0, 0, 31, 31), GShape::SignalKind, QPoint(0, 0));
    s.SetSignal(1, 270, QPoint(-2, 15));
    s.SetSize(QSize(16, 16));
    s.m_SigText = "H";
    const Bytes bytes = Stored(s);
    Bytes tail;
    Long(tail, 16); // width, height
    Long(tail, 16);
    Long(tail, 31); // design size: the default 32 at SetSignal, less 1
    Long(tail, 31);
    Long(tail, -2); // signal offset
    Long(tail, 15);
    Long(tail, 1); // signal id
    Long(tail, 0); // no text of its own
    Str(tail, "H");
    Long(tail, 0xFFFFFF); // text colour; then the 29-byte empty font definition
    ASSERT_GT(bytes.size(), tail.size() + 29);
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()) - 29, bytes.end() - 29), tail);

    Signal back;
    platform::Archive in(bytes);
    back.Serialize(in);
    EXPECT_EQ(Stored(back), bytes);
    EXPECT_EQ(back.Points().size(), 5u);
}

// Each damaged record throws and leaves the object as it was.
TEST_F(ShapeArchive, BadRecordsAreRefusedWithNothingChanged) {
    GShape rect;
    rect.SetupKind(QRect(0, 0, 40, 20), GShape::Rect, QPoint(0, 0));
    const Bytes good = Stored(rect);
    const std::size_t points = ShapeHead(1, 5, 4, "Rectangle", 0).size();
    // Point 0 of the rectangle: 16 bytes of ratios, lock, visible, edges {1}, 4 rules.
    const std::size_t edge0 = points + 16 + 8 + 4;
    const std::size_t rule0 = edge0 + 4 + 4;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    const Case cases[] = {
        {"point counts differ", [](Bytes& b) { b[4] = 4; }},
        {"a rule names point 15 of 5", [&](Bytes& b) { b[rule0] = 0x0F; }},
        {"a rule's reference names point 9", [&](Bytes& b) { b[rule0] = 0x93; }},
        {"an edge out of range", [&](Bytes& b) { b[edge0] = 5; }},
        {"a negative edge",
         [&](Bytes& b) {
             for (int i = 0; i < 4; ++i)
                 b[edge0 + static_cast<std::size_t>(i)] = 0xFF;
         }},
        {"a count past the bytes left",
         [&](Bytes& b) {
             b[4] = 0x40;
             b[points - 8] = 0x40;
         }},
        {"an edge count past the bytes left", [&](Bytes& b) { b[edge0 - 4] = 0x7F; }},
        {"truncated", [](Bytes& b) { b.resize(b.size() - 3); }},
    };
    for (const Case& c : cases) {
        GShape target;
        target.SetupKind(QRect(0, 0, 10, 10), GShape::Line, QPoint(0, 0));
        target.m_Name = "kept";
        const Bytes before = Stored(target);
        Bytes bad = good;
        c.damage(bad);
        platform::Archive in(bad);
        EXPECT_THROW(target.Serialize(in), platform::ArchiveError) << c.what;
        EXPECT_EQ(Stored(target), before) << c.what;
    }
}

// A point's place is a share of the object's window: one that is not finite, or that would
// put the point past any screen, refuses the record.
TEST_F(ShapeArchive, RatiosPastAnyScreenAreRefused) {
    for (double ratio : {std::numeric_limits<double>::quiet_NaN(), 1e300, -40000.0}) {
        GShape line;
        line.SetupKind(QRect(0, 0, 40, 20), GShape::Line, QPoint(0, 0));
        Bytes bad = Stored(line);
        const std::size_t x0 = ShapeHead(1, 2, 1, "Line", 0).size();
        Bytes value;
        Double(value, ratio);
        std::copy(value.begin(), value.end(), bad.begin() + static_cast<long>(x0));
        GShape target;
        platform::Archive in(bad);
        EXPECT_THROW(target.Serialize(in), platform::ArchiveError) << ratio;
    }
}

} // namespace
