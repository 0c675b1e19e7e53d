#include "recordsets/records/KeyIndex.h"
#include "recordsets/records/PtrMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace kelmora;

namespace {

struct Item {
    std::string key;
    const std::string& GetKey() const { return key; }
};

// Random inserts and erases against a plain map: every erase shifts entries back into the
// hole, so a broken shift shows as a present key that is no longer found (or a gone one that
// still is).
TEST(KeyIndex, ChurnMatchesAPlainMap) {
    std::mt19937 rng(11);
    KeyIndex<Item> index;
    std::unordered_map<std::string, std::unique_ptr<Item>> held;
    std::vector<std::string> keys;
    for (int i = 0; i < 3000; ++i)
        keys.push_back("K" + std::to_string(i));
    for (int step = 0; step < 60000; ++step) {
        const std::string& key = keys[rng() % keys.size()];
        auto it = held.find(key);
        if (it == held.end()) {
            ASSERT_EQ(index.Find(key), nullptr) << key;
            auto item = std::make_unique<Item>(Item{key});
            index.Insert(item.get());
            held.emplace(key, std::move(item));
        } else {
            ASSERT_EQ(index.Find(key), it->second.get()) << key;
            ASSERT_TRUE(index.Erase(it->second.get()));
            ASSERT_FALSE(index.Erase(it->second.get())) << "erased twice";
            held.erase(it);
        }
        if (step % 5000 == 0)
            for (const std::string& k : keys) {
                auto h = held.find(k);
                ASSERT_EQ(index.Find(k), h == held.end() ? nullptr : h->second.get()) << k;
            }
    }
    EXPECT_EQ(index.size(), held.size());
    for (const auto& [k, item] : held)
        EXPECT_EQ(index.Find(k), item.get()) << k;
}

TEST(KeyIndex, EmptyAndClearedFindNothing) {
    KeyIndex<Item> index;
    Item a{"A"}, empty{""};
    EXPECT_EQ(index.Find("A"), nullptr);
    EXPECT_FALSE(index.Erase(&a));
    index.Insert(&a);
    index.Insert(&empty);
    EXPECT_EQ(index.Find(""), &empty);
    EXPECT_EQ(index.Find("A"), &a);
    EXPECT_EQ(index.Find("a"), nullptr);
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.Find("A"), nullptr);
    EXPECT_FALSE(index.Erase(&a));
}

} // namespace

// The pointer map, with a value and as a set: random inserts and erases against a plain map;
// erased slots keep probes going and are never walked or found.
namespace {

template <class V> void CheckPtrMapAgainstReference(V (*value)(int)) {
    std::vector<int> objects(600);
    kelmora::PtrMap<int*, V> map;
    std::unordered_map<int*, int> reference;
    std::mt19937 rng(5);
    for (int step = 0; step < 20000; ++step) {
        const int n = static_cast<int>(rng() % objects.size());
        int* key = &objects[static_cast<std::size_t>(n)];
        if (rng() % 3 == 0) {
            EXPECT_EQ(map.Erase(key), reference.erase(key) == 1);
        } else {
            const bool fresh = reference.emplace(key, n).second;
            EXPECT_EQ(map.Insert(key, value(n)), fresh);
        }
    }
    ASSERT_EQ(map.size(), reference.size());
    std::size_t walked = 0;
    for (int* key : map) {
        ASSERT_TRUE(reference.count(key));
        ++walked;
    }
    EXPECT_EQ(walked, reference.size());
    for (int& o : objects)
        EXPECT_EQ(map.count(&o), reference.count(&o));
}

TEST(PtrMap, MatchesPlainMapWithValuesAndAsSet) {
    CheckPtrMapAgainstReference<int>([](int n) { return n; });
    CheckPtrMapAgainstReference<kelmora::NoValue>([](int) { return kelmora::NoValue{}; });
    static_assert(sizeof(kelmora::PtrMap<int*, kelmora::NoValue>::Slot) == sizeof(void*));
}

} // namespace
