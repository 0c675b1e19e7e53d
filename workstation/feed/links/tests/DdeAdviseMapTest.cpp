#include "workstation/feed/links/DdeAdviseMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using olbem::DdeAdviseMap;
using platform::dde::Conv;
using platform::dde::ConvInfo;

// Conversations by handle with their topic, as the DDE instance would report them.
struct Registry : ::testing::Test {
    std::map<Conv, std::string> topics;
    DdeAdviseMap::PendingTopics pending;
    DdeAdviseMap map{[this](Conv c) -> std::optional<ConvInfo> {
                         auto it = topics.find(c);
                         if (it == topics.end())
                             return std::nullopt;
                         return ConvInfo{"ZORVAN", it->second};
                     },
                     pending};

    Conv Open(Conv c, const std::string& topic) {
        topics[c] = topic;
        EXPECT_EQ(map.AddConversation(c), 1);
        return c;
    }
};

TEST_F(Registry, TwoClientsShareATopicUntilBothLeave) {
    Open(1, "S123C1");
    EXPECT_EQ(map.GetChanged(), 1);
    EXPECT_EQ(pending, (DdeAdviseMap::PendingTopics{{"123", "1"}}));
    Open(3, "S123C2"); // another number of the same symbol is pending too
    EXPECT_EQ(pending, (DdeAdviseMap::PendingTopics{{"123", "1"}, {"123", "2"}}));
    EXPECT_EQ(map.RemoveConversation(3), 1);
    map.SetChanged(0);
    pending.clear();
    Open(2, "s123c1");
    EXPECT_EQ(map.GetChanged(), 0); // same topic: not new, not pending again
    EXPECT_TRUE(pending.empty());
    DdeAdviseMap::Topic* topic = map.Find("123", "1");
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->Conversations(), (std::vector<Conv>{1, 2}));

    EXPECT_EQ(map.RemoveConversation(1), 1);
    EXPECT_EQ(map.RemoveConversation(1), 0);
    EXPECT_EQ(map.Find("123", "1"), topic);
    EXPECT_EQ(map.GetChanged(), 0);
    EXPECT_EQ(map.RemoveConversation(2), 1);
    EXPECT_EQ(map.Find("123", "1"), nullptr);
    EXPECT_EQ(map.GetChanged(), 1);
    EXPECT_TRUE(map.IsEmpty());
}

TEST_F(Registry, ItemCountsCompareUpperCasedAndNeedOneStopPerStart) {
    Open(1, "S123C1");
    Open(2, "S123C1");
    auto* topic = map.Find("123", "1");
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(map.AddItem(1, "LastTradePrice"), 1);
    EXPECT_EQ(map.ReleaseItem(1, "lasttradeprice"), 1);
    EXPECT_FALSE(topic->HasItem("LastTradePrice"));
    EXPECT_EQ(topic->ItemCount(), 0u);

    // Two loops (one client twice, or two clients) hold a count of 2.
    map.AddItem(1, "Bid");
    map.AddItem(2, "BID");
    EXPECT_EQ(topic->Count("bid"), 2);
    map.ReleaseItem(2, "Bid");
    EXPECT_TRUE(topic->HasItem("Bid"));
    map.ReleaseItem(1, "Bid");
    EXPECT_FALSE(topic->HasItem("Bid"));
    // A stop without a start is left alone.
    EXPECT_EQ(map.ReleaseItem(1, "Ask"), 1);
    EXPECT_EQ(topic->Count("Ask"), 0);
    EXPECT_EQ(topic->ItemCount(), 0u);
}

TEST_F(Registry, ConversationsWithoutATopicRegisterNothing) {
    struct Case {
        Conv conv;
        const char* topic; // nullptr: the instance knows no such conversation
    };
    const Case cases[] = {{5, "XYZ1"}, {6, "C1S2"}, {7, nullptr}};
    for (const auto& k : cases) {
        if (k.topic)
            topics[k.conv] = k.topic;
        EXPECT_EQ(map.AddConversation(k.conv), 1);
        EXPECT_EQ(map.AddItem(k.conv, "Bid"), 0) << k.conv;
        EXPECT_EQ(map.ReleaseItem(k.conv, "Bid"), 0);
        EXPECT_EQ(map.RemoveConversation(k.conv), 0);
    }
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_TRUE(pending.empty());
}

TEST_F(Registry, FindTrimsBothParts) {
    Open(1, "S123C1");
    struct Case {
        const char* s;
        const char* c;
        bool found;
    };
    const Case cases[] = {{" 123 ", "1", true},
                          {"123", " 1\t", true},
                          {"12 3", "1", false},
                          {"123", "2", false},
                          {"", "", false}};
    for (const auto& k : cases)
        EXPECT_EQ(map.Find(k.s, k.c) != nullptr, k.found) << k.s << "|" << k.c;
}

TEST_F(Registry, LongNamesAreKeptUnderTheirFirst28Characters) {
    const std::string item40 = "Column" + std::string(34, 'X');
    ASSERT_EQ(item40.size(), 40u);
    Open(1, "S123C1");
    map.AddItem(1, item40);
    auto* topic = map.Find("123", "1");
    ASSERT_NE(topic, nullptr);
    // The poster asks with the whole column name: the same first 28 characters answer.
    EXPECT_TRUE(topic->HasItem(item40));
    EXPECT_TRUE(topic->HasItem(item40.substr(0, 28)));
    EXPECT_TRUE(topic->HasItem(item40.substr(0, 28) + "other"));
    EXPECT_FALSE(topic->HasItem(item40.substr(0, 27)));

    // A 40-character topic is read up to 28: its C part beyond is not seen.
    const std::string symbol(36, 'A');
    Open(2, "S" + symbol + "C1");
    EXPECT_EQ(map.Find(symbol, "1"), nullptr);
    EXPECT_EQ(map.Find(symbol.substr(0, 27), ""), nullptr); // no C in the first 28
    EXPECT_EQ(map.TopicCount(), 1u);
    // With a C within the first 28, the symbol is cut there.
    Open(3, "S" + std::string(20, 'B') + "C1" + std::string(17, 'D'));
    EXPECT_NE(map.Find(std::string(20, 'B'), "1" + std::string(5, 'D')), nullptr);
}

} // namespace
