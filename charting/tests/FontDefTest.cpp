/*
 * Checks a font definition from three sides: its byte record, the font made from it, and its entry
 * in the class registry. The record tests run Serialize against one hand-written byte table, so
 * writing and reading are held to the same layout. The font tests set a definition, create a font
 * and then change or empty the definition to see what CreateFont answers. Arial12Bold supplies the
 * definition that the record, font and round-trip tests compare with, so a change there must be
 * matched in the byte table.
 */
#include "charting/FontDef.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/TestSupport.h"

using vantrel::FontDef;
using vantrel::LogFont;

namespace {

using Bytes = std::vector<std::uint8_t>;

LogFont Arial12Bold() {
    LogFont lf;
    // A negative height is a size in pixels without the sign: -16 here becomes pixelSize 16 below,
    // and -24 becomes 24.
    lf.height = -16;
    lf.weight = 700;
    lf.italic = 1;
    lf.charSet = 178; // Arabic
    lf.pitchAndFamily = 0x22;
    lf.faceName = "Arial";
    return lf;
}

// The record, field by field.
const Bytes kArialRecord = {
    0xF0, 0xFF, 0xFF, 0xFF,           // height -16
    0x00, 0x00, 0x00, 0x00,           // width
    0x00, 0x00, 0x00, 0x00,           // escapement
    0x00, 0x00, 0x00, 0x00,           // orientation
    0xBC, 0x02, 0x00, 0x00,           // weight 700
    0x01,                             // italic
    0x00,                             // underline
    0x00,                             // strike-out
    0xB2,                             // character set 178
    0x00, 0x00, 0x00,                 // out precision, clip precision, quality
    0x22,                             // pitch and family
    0x05, 'A',  'r',  'i',  'a', 'l', // face name, 1-byte length
};

TEST(FontDefRecord, WritesTheFieldsInOrder) {
    FontDef def;
    def.SetLogFont(Arial12Bold());
    platform::Archive ar;
    def.Serialize(ar);
    EXPECT_EQ(ar.Buffer(), kArialRecord);
}

TEST(FontDefRecord, ReadsBackAndCutsALongFaceTo31Characters) {
    {
        platform::Archive ar(kArialRecord);
        FontDef def;
        def.Serialize(ar);
        ASSERT_NE(def.GetLogFont(), nullptr);
        EXPECT_EQ(*def.GetLogFont(), Arial12Bold());
        EXPECT_TRUE(ar.AtEnd());
    }
    // The first 28 bytes are the fixed part: five 4-byte numbers and eight single bytes. The
    // length byte and the letters appended next replace "Arial" with 40 letters, of which 31 are
    // kept.
    Bytes longFace(kArialRecord.begin(), kArialRecord.begin() + 28);
    const std::string face40(40, 'F');
    longFace.push_back(40);
    longFace.insert(longFace.end(), face40.begin(), face40.end());
    platform::Archive ar(longFace);
    FontDef def;
    def.Serialize(ar);
    EXPECT_EQ(def.GetLogFont()->faceName, std::string(31, 'F'));
}

TEST(FontDefRecord, AShortRecordThrowsAndKeepsTheDefinition) {
    FontDef def;
    def.SetLogFont(Arial12Bold());
    // Without the last 3 bytes the length still says 5 but two letters remain, so the read fails
    // at the very end, after the numeric fields. The old definition must survive even then.
    const Bytes cut(kArialRecord.begin(), kArialRecord.end() - 3);
    platform::Archive ar(cut);
    EXPECT_THROW(def.Serialize(ar), platform::ArchiveError);
    EXPECT_EQ(*def.GetLogFont(), Arial12Bold());
}

TEST(FontDefFont, EmptyFaceHasNoDefinitionAndNoFont) {
    platform::gui::EnsureApplication();
    FontDef def;
    EXPECT_EQ(def.GetLogFont(), nullptr);
    EXPECT_FALSE(def.CreateFont().has_value());
    LogFont noFace = Arial12Bold();
    // An empty face counts as no definition at all, even though the height, weight and italic
    // fields are filled in.
    noFace.faceName.clear();
    def.SetLogFont(noFace);
    EXPECT_EQ(def.GetLogFont(), nullptr);
    EXPECT_FALSE(def.CreateFont().has_value());
}

TEST(FontDefFont, IsKeptUntilTheDefinitionChanges) {
    platform::gui::EnsureApplication(); // fonts need the application
    FontDef def;
    def.SetLogFont(Arial12Bold());
    const auto first = def.CreateFont();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->pixelSize(), 16);
    EXPECT_TRUE(first->italic());
    EXPECT_EQ(first->weight(), QFont::Bold);
    EXPECT_EQ(def.CreateFont(), first);
    LogFont bigger = Arial12Bold();
    bigger.height = -24;
    def.SetLogFont(bigger);
    EXPECT_EQ(def.CreateFont()->pixelSize(), 24);
    // The font is a value: the one handed out before still holds its size.
    EXPECT_EQ(first->pixelSize(), 16);
}

TEST(FontDefFont, RoundTripsThroughTheLayersFont) {
    platform::gui::EnsureApplication();
    const LogFont lf = Arial12Bold();
    const LogFont back = vantrel::LogFontFromQFont(vantrel::QFontFromLogFont(lf));
    EXPECT_EQ(back.height, -16);
    EXPECT_EQ(back.weight, 700);
    // The face is checked just for being present, so the test does not depend on which family name
    // comes back.
    EXPECT_EQ(back.italic, 1);
    EXPECT_FALSE(back.faceName.empty());
}

TEST(FontDefClass, IsRegisteredUnderItsName) {
    const platform::ClassInfo* info = platform::ClassRegistry::Instance().Find("FontDef");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->schema, 0);
}

} // namespace
