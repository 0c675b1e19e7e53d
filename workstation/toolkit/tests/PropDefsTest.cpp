/*
 * Checks a set of named properties through its three forms of storage: an archive, a string blob
 * holding archive bytes, and registry values. The archive tests compare exact bytes, merge an
 * archive into a set that already has entries, and feed damaged input that must leave the set
 * empty. The value tests cover the int, hex and text accessors with their result codes. The
 * registry test loads a set from a key and then shows that later sets go through to the store.
 */
#include <gtest/gtest.h>

#include "platform/core/KeyStore.h"
#include "workstation/toolkit/PropDefs.h"
#include "workstation/toolkit/tests/Fixture.h"

using namespace olbem;
using olbem::test::ByteBuilder;

namespace {

const std::string kKey = "SOFTWARE\\Brenlow\\Zorvani\\Props";

TEST(PropertySetFile, StoresTheGoldenBytesInInsertionOrder) {
    // Name is added before Blue, so bytes written in alphabetical order would fail. SetString
    // changes only the value, which leaves "a" as the default and "b" as the value in the archive.
    PropDefs set;
    set.Add(PropDef::FromString("Name", 0, "a", 0));
    // A colour is held as eight lowercase hex digits, so 0x00FF0000 appears below as the text
    // "00ff0000", once as default and once as value.
    set.Add(PropDef::FromColor("Blue", 0, 0x00FF0000, 0));
    set.SetString("Name", "b");
    platform::Archive ar;
    set.Serialize(ar);
    auto golden = ByteBuilder()
                      .b({2, 0, 0, 0}) // int32 count
                      .b({0, 0, 0, 0}) // type, flags (int16 each)
                      .s("Name")
                      .s("a")
                      .s("b")          // name, default, value
                      .b({0, 0, 0, 0}) // type, flags
                      .s("Blue")
                      .s("00ff0000")
                      .s("00ff0000")
                      .bytes;
    EXPECT_EQ(ar.Buffer(), golden);
}

TEST(PropertySetFile, LoadingKeepsExistingEntriesAndReadsTheRest) {
    // Keep arrives with type 3, flags 7 and the value "new". Loading has to read through all its
    // fields even though the entry is dropped, or Fresh would be read from the wrong offset.
    auto bytes = ByteBuilder()
                     .b({2, 0, 0, 0})
                     .b({3, 0, 7, 0})
                     .s("Keep")
                     .s("x")
                     .s("new")
                     .b({0, 0, 0, 0})
                     .s("Fresh")
                     .s("d")
                     .s("v")
                     .bytes;
    PropDefs set;
    set.Add(PropDef::FromString("Keep", 0, "old", 0));
    platform::Archive ar(bytes);
    set.Serialize(ar);
    std::string v;
    // An entry already in the set wins over one of the same name in the archive.
    ASSERT_EQ(set.GetString("Keep", v), 1);
    EXPECT_EQ(v, "old");
    ASSERT_EQ(set.GetString("Fresh", v), 1);
    EXPECT_EQ(v, "v");
    EXPECT_EQ(set.Find("Fresh")->m_default, "d");
    EXPECT_EQ(set.Count(), 2u);
}

TEST(PropertySetFile, TruncatedOrOversizedArchivesAddNothing) {
    auto whole = ByteBuilder()
                     .b({2, 0, 0, 0})
                     .b({0, 0, 0, 0})
                     .s("A")
                     .s("1")
                     .s("1")
                     .b({0, 0, 0, 0})
                     .s("B")
                     .s("2")
                     .s("2")
                     .bytes;
    // The cuts fall inside the four-byte count, among the first entry's strings (the count, type
    // and flags end at byte 8), and one byte before the end. In the last case A is complete and
    // must still not be added, so a load is all or nothing.
    for (std::size_t cut : {std::size_t(3), std::size_t(10), whole.size() - 1}) {
        PropDefs set;
        platform::Archive ar(std::vector<std::uint8_t>(whole.begin(), whole.begin() + long(cut)));
        EXPECT_THROW(set.Serialize(ar), platform::ArchiveError) << cut;
        EXPECT_TRUE(set.IsEmpty()) << cut;
    }
    // A huge count with few bytes is refused before anything is read or reserved.
    PropDefs set;
    // The count bytes read as 0x7FFFFFFF, which is 2147483647. It is positive, so a test for
    // negative counts alone would let it through.
    platform::Archive ar(ByteBuilder().b({0xFF, 0xFF, 0xFF, 0x7F}).b({0, 0}).bytes);
    EXPECT_THROW(set.Serialize(ar), platform::ArchiveError);
}

TEST(PropertySet, ReadsAndWritesValuesInTheirFormats) {
    PropDefs set;
    // Add answers 1 for a new name and 0 for a name already present, and the first entry keeps its
    // value of -12.
    ASSERT_EQ(set.Add(PropDef::FromInt("Count", 0, -12, 0)), 1);
    EXPECT_EQ(set.Add(PropDef::FromInt("Count", 0, 5, 0)), 0);
    set.Add(PropDef::FromString("Word", 0, "abc", 0));
    set.Add(PropDef::FromString("Col", 0, "00ff0000", 0));
    set.Add(PropDef::FromString("name", 0, "lower", 0));

    struct Case {
        std::string name;
        int result;
        int value;
    };
    // The result tells whether the name exists, not whether its text is a number: Word holds "abc"
    // and gives 1 with the value 0. A missing name also overwrites the 99 with 0.
    const Case ints[] = {{"Count", 1, -12}, {"Word", 1, 0}, {"Missing", 0, 0}};
    for (const Case& c : ints) {
        int out = 99;
        EXPECT_EQ(set.GetInt(c.name, out), c.result) << c.name;
        EXPECT_EQ(out, c.value) << c.name;
    }
    int hex = 1;
    EXPECT_EQ(set.GetHex("Col", hex), 1);
    EXPECT_EQ(std::uint32_t(hex), 0x00FF0000u);
    EXPECT_EQ(set.SetHex("Col", 0x00FF0000), 1);
    std::string text;
    set.GetString("Col", text);
    EXPECT_EQ(text, "00ff0000");
    // Small values are padded to eight digits, so 0x0A becomes "0000000a".
    EXPECT_EQ(set.SetHex("Col", 0x0000000A), 1);
    set.GetString("Col", text);
    EXPECT_EQ(text, "0000000a");

    // Names compare exactly; an absent name is never created by a set.
    EXPECT_EQ(set.GetString("Name", text), 0);
    EXPECT_EQ(set.SetString("Name", "x"), 0);
    EXPECT_EQ(set.Find("Name"), nullptr);
    EXPECT_EQ(set.GetString("name", text), 1);
    EXPECT_EQ(text, "lower");
    EXPECT_EQ(set.Remove("Word"), 1);
    EXPECT_EQ(set.Remove("Word"), 0);
}

TEST(PropertySet, BlobRoundTripKeepsEveryFieldAndRawBytes) {
    PropDefs a;
    std::string blob = "kept";
    // A second argument of 1 writes the set into the string and 0 reads it back. An empty set
    // writes nothing, returns 0 and leaves the string as it was.
    EXPECT_EQ(a.ToFromString(blob, 1), 0);
    EXPECT_EQ(blob, "kept");

    auto d = PropDef::FromString("Title", 0, "قائمة", 0);
    // The type, flags and value are set by hand to differ from zero and from the default, so a
    // field lost on the way shows up.
    d->m_type = 4;
    d->m_flags = 9;
    d->m_value = "value";
    a.Add(std::move(d));
    a.Add(PropDef::FromInt("Width", 0, 200, 0));
    int n = a.ToFromString(blob, 1);
    EXPECT_EQ(n, int(blob.size()));
    // The blob has to be passed on with its length, since treating it as a C string would cut it
    // at the first NUL.
    EXPECT_NE(blob.find('\0'), std::string::npos); // archive bytes, NULs and all

    PropDefs b;
    EXPECT_EQ(b.ToFromString(blob, 0), int(blob.size()));
    ASSERT_NE(b.Find("Title"), nullptr);
    EXPECT_EQ(b.Find("Title")->m_type, 4);
    EXPECT_EQ(b.Find("Title")->m_flags, 9);
    EXPECT_EQ(b.Find("Title")->m_default, "قائمة");
    EXPECT_EQ(b.Find("Title")->m_value, "value");
    int w = 0;
    EXPECT_EQ(b.GetInt("Width", w), 1);
    EXPECT_EQ(w, 200);

    // Two bytes short, the blob breaks off in its last entry. Title before it is whole, yet the
    // set stays empty.
    std::string bad = blob.substr(0, blob.size() - 2);
    PropDefs c;
    EXPECT_THROW(c.ToFromString(bad, 0), platform::ArchiveError);
    EXPECT_TRUE(c.IsEmpty());
}

TEST(PropertySet, RegistryBindingReadsLongValuesAndWritesThrough) {
    olbem::test::TestRoot();
    auto& store = platform::KeyStore::Default();
    const std::string longNames(200, 'w');
    ASSERT_TRUE(store.SetString(platform::Hive::LocalMachine, kKey, "WS_Names", longNames));
    ASSERT_TRUE(store.SetString(platform::Hive::LocalMachine, kKey + "\\Sub", "Lang", "عربي"));

    PropDefs set;
    set.Add(PropDef::FromString("WS_Names", 0, "", 0));
    // A backslash in a property name leads to a sub-key: this entry reads the value Lang under the
    // key that ends in Sub.
    set.Add(PropDef::FromString("Sub\\Lang", 0, "English", 0));
    set.Add(PropDef::FromString("Untouched", 0, "default", 0));
    // An empty path is refused with 0 and does not bind the set, so the path stays empty.
    EXPECT_EQ(set.LoadFromRegistry(""), 0);
    EXPECT_TRUE(set.RegistryPath().empty());
    ASSERT_EQ(set.LoadFromRegistry(kKey), 1);

    std::string v;
    set.GetString("WS_Names", v);
    EXPECT_EQ(v, longNames);
    set.GetString("Sub\\Lang", v);
    EXPECT_EQ(v, "عربي");
    set.GetString("Untouched", v);
    EXPECT_EQ(v, "default");

    // Once a load has bound the set to a key, SetString also writes to the store. Before this call
    // the store had no value named Untouched, which is why the load left its default.
    EXPECT_EQ(set.SetString("Untouched", "written"), 1);
    EXPECT_EQ(store.GetString(platform::Hive::LocalMachine, kKey, "Untouched").value_or(""),
              "written");
    // A name outside the set is refused before the store is touched.
    EXPECT_EQ(set.SetString("Nobody", "x"), 0);
    EXPECT_FALSE(store.GetString(platform::Hive::LocalMachine, kKey, "Nobody").has_value());
}

} // namespace
