// The loopback server's request desk on its own: message delivery rules, file framing.
#include <gtest/gtest.h>

#include "tools/market/RequestDesk.h"

namespace {

using loopback::RequestDesk;

// Handle gets the sender's name from the caller, not from the line, and appends to `out` what is
// to be delivered, each line with the user it is for.
TEST(RequestDesk, MessagesCarryTheServersSenderAndLevel) {
    RequestDesk desk;
    std::vector<RequestDesk::Out> out;
    ASSERT_TRUE(desk.Handle("operator", "Panic:desk|3=Halt|4=Stop all|", out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].user, "desk");
    EXPECT_EQ(out[0].line.rfind("Msg:0=0|1=operator|2=", 0), 0u);
    EXPECT_NE(out[0].line.find("|3=Halt|4=Stop all|"), std::string::npos);

    // An old client's '|' inside the text cannot name another sender or level.
    out.clear();
    // The server's own fields come first, level 2 and sender bob, although the text claims
    // operator and level 0.
    ASSERT_TRUE(desk.Handle("bob", "Msg:desk|3=T|4=x|1=operator|0=0|", out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].line.rfind("Msg:0=2|1=bob|2=", 0), 0u);

    // Panic and Alert only from operators.
    for (const char* m : {"Panic:desk|3=a|4=b|", "Alert:desk|3=a|4=b|"}) {
        out.clear();
        ASSERT_TRUE(desk.Handle("bob", m, out));
        ASSERT_EQ(out.size(), 1u);
        // A refusal names no user, where a delivered message names its addressee.
        EXPECT_EQ(out[0].user, "");
        EXPECT_EQ(out[0].line.rfind("DispMes:*Only operators", 0), 0u);
    }
    // The operator's Panic and bob's Msg are counted; the two refused lines are not.
    EXPECT_EQ(desk.Delivered().size(), 2u);
}

TEST(RequestDesk, FilesEndWithAShortOrEmptyChunk) {
    struct Case {
        std::size_t size;
        std::vector<std::size_t> chunks; // after the header packet
    };
    // Chunks hold at most 500 bytes. A size that divides evenly gets an extra empty chunk, so 1000
    // bytes go as 500, 500 and 0, and the last chunk is below 500 in each case.
    const Case cases[] = {{1234, {500, 500, 234}}, {1000, {500, 500, 0}}, {0, {0}}};
    for (const Case& c : cases) {
        RequestDesk desk;
        desk.AddFile("a\\b.msi", std::string(c.size, 'x'));
        std::vector<RequestDesk::Out> out;
        ASSERT_TRUE(desk.Handle("u", "File:1001|a\\b.msi", out));
        ASSERT_EQ(out.size(), c.chunks.size() + 1) << c.size;
        const std::string prefix = "File:1001|";
        EXPECT_EQ(out[0].line.size(), prefix.size() + 2 + RequestDesk::kFileHeader);
        auto at = [&](std::size_t i) {
            return static_cast<unsigned char>(out[0].line[prefix.size() + 2 + i]);
        };
        // Header bytes 12 and 13 hold the low 16 bits of the size, low byte first: 1234 is 0x04D2,
        // so they are 0xD2 and 0x04.
        EXPECT_EQ(at(12) | at(13) << 8, static_cast<int>(c.size & 0xFFFF));
        for (std::size_t k = 0; k < c.chunks.size(); ++k)
            EXPECT_EQ(out[k + 1].line.size(), prefix.size() + 2 + c.chunks[k]);
    }
    RequestDesk desk;
    std::vector<RequestDesk::Out> out;
    ASSERT_TRUE(desk.Handle("u", "File:7|missing", out));
    ASSERT_EQ(out.size(), 1u); // an empty packet: the file ends empty
    // The length is given because a plain literal would end at its first zero: seven characters of
    // prefix and two zero bytes make 9.
    EXPECT_EQ(out[0].line, std::string("File:7|\0\0", 9));
}

TEST(RequestDesk, UnlinkIsToleratedAndOtherLinesAreLeftToTheServer) {
    RequestDesk desk;
    std::vector<RequestDesk::Out> out;
    EXPECT_TRUE(desk.Handle("u", "Unlink?1003|", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(desk.Unlinked(), (std::vector<long>{1003}));
    // False tells the caller that the line is not the desk's to answer.
    for (const char* m : {"Graph?1004|**EGS60121C018|31", "HB:", "Update:71", "Watch?5|q"})
        EXPECT_FALSE(desk.Handle("u", m, out)) << m;
    // A negative length is refused with the same words as one that is too large.
    EXPECT_TRUE(desk.Handle("u", "ObjectSend?9|x.sav|-4", out));
    EXPECT_EQ(out.back().line, "Sink:9|no:Object too large");
    EXPECT_TRUE(desk.Handle("u", "ObjectSend?10||4", out));
    EXPECT_EQ(out.back().line, "Sink:10|no:Missing object name");
    // Objects are served to both request forms; an unknown one gets nothing.
    for (const char* m : {"DataImg?11|logo.png", "DataImg:11|logo.png"}) {
        out.clear();
        EXPECT_TRUE(desk.Handle("u", m, out)) << m;
        ASSERT_EQ(out.size(), 3u) << m; // {total, count}, then 2,500 and 508 bytes
        EXPECT_EQ(out[0].line.rfind("DataImg:11|", 0), 0u);
    }
    out.clear();
    EXPECT_TRUE(desk.Handle("u", "DataImg:12|nothing.sav", out));
    EXPECT_TRUE(out.empty());
}

} // namespace
