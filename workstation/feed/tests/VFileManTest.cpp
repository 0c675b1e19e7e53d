/*
 * Exercises an in-memory file store and the table watch built on it. Files are put and found by
 * name without regard to case, and a file can be handed out as a text address that holds a handle,
 * a length and an extension. Such an address resolves until the file is replaced or removed. The
 * watch ties cached files to rows of a registered table and drops a file when its row's version
 * changes.
 */
#include "workstation/feed/requests/VFileMan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "recordsets/records/WRset.h"

namespace {

using olbem::VFileMan;

std::vector<unsigned char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Get returns the file's own buffer, not a copy. Replacing works on the same VFile object, so f
// stays usable after the second Put, but p has to be fetched again together with its length.
TEST(VirtualFiles, NamesCompareWithoutCase) {
    VFileMan store;
    olbem::VFile* f = store.Put("Logo.PNG", Bytes("png-bytes"));
    int length = 0;
    const unsigned char* p = store.Get("logo.png", length);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, f->GetBuffer());
    EXPECT_EQ(length, 9);
    EXPECT_TRUE(store.Exists("LOGO.png"));

    // Replacing keeps the first spelling and takes the new bytes.
    store.Put("LOGO.PNG", Bytes("new"));
    EXPECT_EQ(store.GetCount(), 1);
    EXPECT_EQ(f->GetName(), "Logo.PNG");
    p = store.Get("logo.png", length);
    EXPECT_EQ(std::string(p, p + length), "new");

    EXPECT_EQ(store.Remove("logo.png"), 1);
    EXPECT_FALSE(store.Exists("Logo.PNG"));
    EXPECT_EQ(store.Remove("logo.png"), 0);
    EXPECT_EQ(store.Get("logo.png", length), nullptr);
}

TEST(VirtualFiles, AddressesAreHandlesThatGoStale) {
    VFileMan store;
    store.Put("Chart.TGR", Bytes("12345"));
    std::string url;
    ASSERT_EQ(store.GetUrl("chart.tgr", url), 1);
    // "///<handle>:<length>.<extension>"
    ASSERT_EQ(url.rfind("///", 0), 0u);
    EXPECT_NE(url.find(":5.tgr"), std::string::npos);
    const olbem::VFile* f = olbem::ResolveVFileUrl(url);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetName(), "Chart.TGR");

    std::string unchanged = "keep";
    store.Put("noextension", Bytes("x"));
    // Without an extension no address can be built: the call still returns 1 because the file
    // exists, but leaves the string as it was. An absent file returns 0.
    EXPECT_EQ(store.GetUrl("noextension", unchanged), 1);
    EXPECT_EQ(unchanged, "keep");
    EXPECT_EQ(store.GetUrl("absent.png", unchanged), 0);

    // New bytes make a new handle; the old address no longer resolves.
    store.Put("chart.tgr", Bytes("123456"));
    EXPECT_EQ(olbem::ResolveVFileUrl(url), nullptr);
    std::string fresh;
    store.GetUrl("chart.tgr", fresh);
    EXPECT_NE(olbem::ResolveVFileUrl(fresh), nullptr);
    store.Remove("chart.tgr");
    EXPECT_EQ(olbem::ResolveVFileUrl(fresh), nullptr);
}

TEST(VirtualFiles, ForgedAddressesResolveToNothing) {
    VFileMan store;
    store.Put("a.txt", Bytes("abc"));
    std::string url;
    store.GetUrl("a.txt", url);
    // The real handle is cut out between "///" and ':' so that most cases differ from a good
    // address in one part. The last check shows that the handle itself resolves, so the refusals
    // come from the altered parts.
    std::string handle = url.substr(3, url.find(':') - 3);
    const std::string cases[] = {
        "///" + handle + ":4.txt", // wrong length
        "///" + handle + ":.txt",
        "///:3.txt",
        "//" + handle + ":3.txt",
        "///" + handle + "3.txt",
        "///-1:3.txt",
        "///99999999999999:3.txt",
        "///140737488355328:3.txt", // an address, not a handle
        "",
    };
    for (const std::string& c : cases)
        EXPECT_EQ(olbem::ResolveVFileUrl(c), nullptr) << c;
    EXPECT_NE(olbem::ResolveVFileUrl("///" + handle + ":3.txt"), nullptr);
}

TEST(VirtualFiles, VersionChangeDropsTheCachedObject) {
    auto set = std::make_unique<kelmora::WRset>();
    set->AddColumn(1, "ID", 0);
    set->AddColumn(2, "Version", 1);
    set->AddColumn(3, "Title", 0);
    olbem::VStore store;
    EXPECT_EQ(store.Watch("Club_Obj", nullptr, 4059, 2), 0); // no table yet
    ASSERT_EQ(kelmora::WRset::Register(set.get(), "Club_Obj"), 1);
    set->Insert("1", "1=logo.png;2=1;3=Logo;");
    set->Insert("2", "1=map.png;2=1;3=Map;");
    EXPECT_EQ(store.Watch("Club_Obj", nullptr, 4059, 2), 1);
    EXPECT_EQ(store.Watch("Club_Obj", nullptr, 4059, 2), 0); // only once
    // Watch returns 0 until the table is registered, 1 when it attaches and 0 for a repeat. Column
    // 1 names the cached file, and a change in column 2 drops it.
    EXPECT_EQ(store.GetMessage(), 4059u);
    // The set's first update after an insert still lists the inserted columns as changed.
    set->Update("1", "3=Logo;");
    set->Update("2", "3=Map;");
    store.Put("logo.png", Bytes("v1"));
    store.Put("map.png", Bytes("v1"));

    set->Update("2", "3=Map of the market;"); // another column: kept
    EXPECT_TRUE(store.Exists("map.png"));
    set->Update("1", "2=2;");
    EXPECT_FALSE(store.Exists("logo.png"));
    EXPECT_TRUE(store.Exists("map.png"));

    // The table may go first; the store then forgets its watch.
    kelmora::WRset::Unregister("Club_Obj");
    set.reset();
}

} // namespace
