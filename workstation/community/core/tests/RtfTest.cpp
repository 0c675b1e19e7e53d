/*
 * Checks the RTF reader and writer through the document model they share. The reader is given text
 * as an edit control writes it, then unknown, cut off and deeply nested input, from which it must
 * still get the readable part. The writer is checked by reading its output back into an equal
 * document, so a change to one side usually needs the other. Plain text and detection come last.
 */
#include <gtest/gtest.h>

#include "platform/core/tests/NestedText.h"
#include "workstation/community/core/RichText.h"

using namespace community;

namespace {

// "مرحبا" in Windows-1256 and in UTF-8.
constexpr const char* kMarhabaRtf = "\\'e3\\'d1\\'cd\\'c8\\'c7";
constexpr const char* kMarhaba = "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7";

} // namespace

TEST(RtfReader, ReadsWhatARichEditWrites) {
    std::string rtf =
        std::string("{\\rtf1\\ansi\\ansicpg1256\\deff0\\deflang1025{\\fonttbl{"
                    "\\f0\\fnil\\fcharset178 Tahoma;}"
                    "{\\f1\\fswiss\\fcharset0 Arial;}}\n"
                    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
                    "{\\*\\generator Msftedit "
                    "5.41.21.2510;}\\viewkind4\\uc1\\pard\\rtlpar\\qr\\lang1025\\f0\\fs20 ") +
        kMarhabaRtf +
        " \\b bold\\b0  \\cf1 red\\cf0\\par\n"
        "\\pard\\ltrpar\\f1 caf\\'e9 \\u8364? x\\tab y\\line z\\par\n}";
    RichDocument doc = ReadRtf(rtf);
    // The final \par ends the second paragraph and does not open an empty third.
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    const RichParagraph& p0 = doc.paragraphs[0];
    EXPECT_TRUE(p0.rightToLeft);
    EXPECT_EQ(p0.align, RichAlign::Right);
    // One space after a control word belongs to the word. Of the two after \b0 the second is text,
    // and forms the run between "bold" and "red".
    ASSERT_EQ(p0.runs.size(), 4u);
    EXPECT_EQ(p0.runs[0].text, std::string(kMarhaba) + " ");
    EXPECT_EQ(p0.runs[0].format.halfPoints, 20);
    EXPECT_EQ(p0.runs[0].format.font, ""); // the default font is the view's
    EXPECT_EQ(p0.runs[1].text, "bold");
    EXPECT_TRUE(p0.runs[1].format.bold);
    EXPECT_EQ(p0.runs[3].text, "red");
    // Red is in the low byte. The colour table starts with an empty entry, so \cf1 is the first
    // colour written out.
    EXPECT_EQ(p0.runs[3].format.color, 0x0000FFu);
    const RichParagraph& p1 = doc.paragraphs[1];
    EXPECT_FALSE(p1.rightToLeft);
    ASSERT_EQ(p1.runs.size(), 1u);
    // \fcharset0 reads \'e9 as Latin; \u8364 is the euro and its '?' stand-in is dropped.
    EXPECT_EQ(p1.runs[0].text, "caf\xc3\xa9 \xe2\x82\xac x\ty\nz");
    EXPECT_EQ(p1.runs[0].format.font, "Arial");
    EXPECT_EQ(doc.PlainText(),
              std::string(kMarhaba) + " bold red\ncaf\xc3\xa9 \xe2\x82\xac x\ty\nz");
}

TEST(RtfReader, SkipsWhatItDoesNotShow) {
    struct Case {
        const char* name;
        // \bin4 takes the four bytes after its space as data, so only the fifth brace closes the
        // picture. In the overlong word 32 letters are taken as the word and the other 8 are read
        // as text.
        std::string rtf;
        std::string plain;
    } cases[] = {
        {"ignorable destination", "{\\rtf1 a{\\*\\unknownthing secret}b}", "ab"},
        {"picture", "{\\rtf1 a{\\pict\\wmetafile8 0a0b0c}b}", "ab"},
        {"object", "{\\rtf1 a{\\object\\objemb{\\*\\objdata 0102}}b}", "ab"},
        {"binary data", "{\\rtf1 a{\\pict\\bin4 }}}}}b}", "ab"},
        {"\\bin past the end", "{\\rtf1 a\\bin99999 xyz", "a"},
        {"field result kept", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}",
         "link"},
        {"\\uc2 skips two", "{\\rtf1\\uc2 \\u1575\\'c7\\'c7b}",
         "\xd8\xa7"
         "b"},
        {"\\uc0", "{\\rtf1\\uc0 \\u1575 b}",
         "\xd8\xa7"
         "b"},
        {"negative \\u", "{\\rtf1 \\u-4064?}", "\xef\x80\xa0"},
        {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", "\xf0\x9f\x98\x80"},
        {"escaped braces", "{\\rtf1 \\{x\\}\\\\}", "{x}\\"},
        {"unbalanced closing", "{\\rtf1 a}}}b", "ab"},
        {"unterminated", "{\\rtf1 {\\b a", "a"},
        {"bad hex", "{\\rtf1 a\\'zz b}", "azz b"},
        {"raw Arabic bytes", "{\\rtf1 \xe3\xd1}", "\xd9\x85\xd8\xb1"},
        {"raw UTF-8", "{\\rtf1 \xd9\x85}", "\xd9\x85"},
        {"overlong word", "{\\rtf1 \\" + std::string(40, 'x') + " a}", "xxxxxxxx a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRtf(c.rtf).PlainText(), c.plain) << c.name;
}

TEST(RtfReader, SymbolWordsReadAsTheirCharacters) {
    // The whole word must match: \bulletx is an unknown word and gives nothing, not a bullet and
    // an x.
    EXPECT_EQ(ReadRtf("{\\rtf1 a\\emdash b\\endash\\lquote\\rquote\\ldblquote\\rdblquote"
                      "\\bullet\\bulletx c}")
                  .PlainText(),
              "a\xE2\x80\x94"
              "b\xE2\x80\x93\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\xA2"
              "c");
}

TEST(RtfReader, DeepNestingIsBounded) {
    // The "b" after the groups shows that closing braces are still counted in the dropped part;
    // otherwise it would be lost with the "x".
    const std::string deep = "{\\rtf1 a" + qebtest::Nested("{\\b ", "x", "}", 100000) + "b}";
    // What lies deeper than the reader goes is dropped; the rest reads on.
    EXPECT_EQ(ReadRtf(deep).PlainText(), "ab");
}

TEST(RtfWriter, RoundTripsMixedArabicAndEnglish) {
    RichDocument doc;
    RichParagraph p;
    p.rightToLeft = true;
    p.align = RichAlign::Right;
    RichFormat bold;
    bold.bold = true;
    RichFormat red;
    red.color = 0x0000FF;
    red.halfPoints = 28;
    RichFormat blue;
    blue.color = 0xFF0000;
    blue.font = "Arial";
    blue.italic = true;
    // Braces and backslash have meaning in RTF and must be escaped to come back as text.
    p.runs = {{std::string(kMarhaba) + " ", {}}, {"bold {x}\\", bold}, {"red\ttab", red}};
    RichParagraph q;
    q.runs = {{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xe4\xb8\xad", blue},
              {"line\nbreak", {}}};
    doc.paragraphs = {p, q};
    std::string rtf = WriteRtf(doc);
    EXPECT_TRUE(LooksLikeRtf(rtf));
    EXPECT_NE(rtf.find("\\ansicpg1256"), std::string::npos);
    EXPECT_NE(rtf.find(kMarhabaRtf), std::string::npos);
    EXPECT_NE(rtf.find("\\rtlpar"), std::string::npos);
    EXPECT_EQ(rtf.find_first_of("\x80\xff"), std::string::npos) << "7-bit output";
    // Compares the whole documents, so runs, formats and alignment must return as well as the
    // text.
    EXPECT_EQ(ReadRtf(rtf), doc);
}

TEST(RichText, PlainTextAndDetection) {
    EXPECT_TRUE(LooksLikeRtf("{\\rtf1 x}"));
    // The signature must be at the very start; even one blank before it makes the input plain
    // text.
    EXPECT_FALSE(LooksLikeRtf(" {\\rtf1 x}"));
    EXPECT_FALSE(LooksLikeRtf("{\\rt"));
    RichDocument d = PlainDocument("one\r\ntwo\n\nthree", true);
    // "\r\n" is one break, and the two newlines in a row leave an empty third paragraph.
    ASSERT_EQ(d.paragraphs.size(), 4u);
    EXPECT_TRUE(d.paragraphs[0].rightToLeft);
    EXPECT_EQ(d.PlainText(), "one\ntwo\n\nthree");
}
