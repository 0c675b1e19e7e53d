/*
 * Tests the list of user-defined chart functions as it is loaded from and stored to its binary
 * file. The test builds the file's bytes by hand, lets the manager read them, and looks at the
 * definitions and the parser attached to them. It covers names visible to later definitions,
 * repeated names, byte-exact storing and files that are damaged.
 */
#include "charting/UserFuncs.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/tests/ArchiveBytes.h"

using namespace vantrel;

namespace {

using qebtest::Bytes;
using qebtest::Join;
using qebtest::NewClass;
using qebtest::Str;
using qebtest::Word;

// The list as the class library writes it: the count, the class record in full for the
// first element, a back-reference to it (class index 1) afterwards.
Bytes FunctionsFile(const std::vector<std::pair<std::string, std::string>>& defs) {
    // A 16-bit count comes first, then for each definition a class tag, its name and its source
    // text. An empty list is the count alone.
    Bytes b = Word(static_cast<std::uint16_t>(defs.size()));
    for (std::size_t i = 0; i < defs.size(); ++i)
        b = Join({b, i == 0 ? NewClass("FuncDef") : Word(0x8001), Str(defs[i].first),
                  Str(defs[i].second)});
    return b;
}

TEST(UserFuncs, LaterDefinitionsSeeEarlierNames) {
    UserFuncMan man;
    platform::Archive ar(FunctionsFile({{"A", "Close*2;"}, {"B", "A[0](1);"}}));
    man.Serialize(ar);
    ASSERT_EQ(man.Count(), 2u);
    FuncDef* a = man.Find("A");
    FuncDef* b = man.Find("B");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->Parser() && b->Parser());
    EXPECT_EQ(a->Owner(), &man);
    EXPECT_EQ(a->Parser()->GetError(), "");
    EXPECT_EQ(b->Parser()->GetError(), "");
    EXPECT_TRUE(b->Parser()->IsProtected("A"));
    EXPECT_TRUE(b->Parser()->IsProtected("B"));
    // B's parser protects A, B and 7 further names, 9 in all. A's parser was made before B was
    // known and has 8.
    EXPECT_EQ(b->Parser()->ProtectedCount(), 9);
    EXPECT_TRUE(a->Parser()->IsProtected("A"));
    EXPECT_FALSE(a->Parser()->IsProtected("B"));
    EXPECT_EQ(a->Parser()->ProtectedCount(), 8);
    EXPECT_EQ(man.FileName(), "Functions.def");
}

TEST(UserFuncs, ARepeatedNameGetsNoParserAndIsStillFreed) {
    UserFuncMan man;
    platform::Archive ar(FunctionsFile({{"A", "1;"}, {"A", "2;"}}));
    man.Serialize(ar);
    ASSERT_EQ(man.Count(), 2u);
    EXPECT_NE(man.At(0)->Parser(), nullptr);
    EXPECT_EQ(man.At(1)->Parser(), nullptr);
    // A lookup by name gives the first definition; the repeat keeps its place in the list and can
    // be reached by index.
    EXPECT_EQ(man.Find("A"), man.At(0));
    // The sanitizer build shows the repeat freed with the manager.
}

TEST(UserFuncs, StoresTheBytesItReads) {
    // The third definition doesn't parse and has uneven spacing, so equal bytes prove that the
    // source text is stored as read, whether or not it is valid.
    const Bytes file = FunctionsFile({{"A", "Close*2;"}, {"B", "A[0](1);"}, {"C", "x +1;"}});
    UserFuncMan man;
    platform::Archive in(file);
    man.Serialize(in);
    EXPECT_EQ(man.Find("C")->Parser()->GetError(), "parse error"); // loading went on
    platform::Archive out;
    man.Serialize(out);
    EXPECT_EQ(out.Buffer(), file);
}

TEST(UserFuncs, ADamagedFileChangesNothing) {
    const Bytes good = FunctionsFile({{"A", "Close*2;"}, {"B", "A[0](1);"}});
    // Ends the file inside the last definition's text.
    Bytes cut(good.begin(), good.end() - 3);
    Bytes wrongClass = good;
    // The name starts at offset 8: two bytes of count, then six for the new-class tag, the schema
    // number and the name's length.
    wrongClass[8] = 'X'; // "XuncDef"
    Bytes listedTwice = FunctionsFile({{"A", "1;"}});
    // Raises the count from 1 to 2 through its low byte, so that the loader goes on to the record
    // appended next.
    listedTwice[0] = 2;
    listedTwice = Join({listedTwice, Word(0x8002)}); // back-reference to the first object
    // A good list is loaded first and must still be complete after the failed load, so the manager
    // may not give up its old definitions until the new file has been read to the end.
    for (const Bytes& bad : {cut, wrongClass, listedTwice}) {
        UserFuncMan man;
        platform::Archive first(good);
        man.Serialize(first);
        platform::Archive damaged(bad);
        EXPECT_THROW(man.Serialize(damaged), platform::ArchiveError);
        ASSERT_EQ(man.Count(), 2u);
        EXPECT_NE(man.Find("B"), nullptr);
        EXPECT_EQ(man.Find("B")->Parser()->GetError(), "");
    }
}

} // namespace
