/*
 * Feeds raw reply strings to the news and company sinks and checks what they write into an
 * in-memory tree. A test attaches a sink to one tree item, calls OnData directly, and reads the
 * resulting items back at once, so no link or server takes part. A sink then ends through its own
 * reply, through SetDone, or when the fixture deletes what is left. The fixture's manual loop is
 * current for as long as sinks can exist.
 */
#include "workstation/feed/requests/NewsSinks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"
#include "workstation/feed/requests/SinkKinds.h"

namespace {

using namespace olbem;

// A tree in memory: items by handle, children in order.
class MemoryTree : public NewsTree {
public:
    // The node fields keep what the last NewNode call passed and `shown` the last ShowText, so a
    // test can see what a sink asked the tree for.
    struct Item {
        long parent = 0;
        std::vector<long> children;
        std::string text;
        int image = -1;
        long data = 0;
        bool expanded = false;
        long nodeId = 0;
        std::string nodeQuery;
        int nodeType = 0;
        std::string shown;
    };
    // Item 1 is the root. Insert hands out handles from 2 on, so they cannot clash with it, and 0
    // stays free for "no item", which FirstChild returns for an empty list.
    MemoryTree() { items[1] = {}; }
    // Lookups use operator[], so an unknown handle quietly creates a blank item instead of
    // failing.
    long FirstChild(long item) override {
        auto& c = items[item].children;
        return c.empty() ? 0 : c.front();
    }
    long GetParent(long item) override { return items[item].parent; }
    long InsertFirst(long parent, const std::string& text, int image) override {
        return Insert(parent, text, image, true);
    }
    long InsertLast(long parent, const std::string& text, int image) override {
        return Insert(parent, text, image, false);
    }
    std::string GetText(long item) override { return items[item].text; }
    void SetText(long item, const std::string& text) override { items[item].text = text; }
    long GetItemData(long item) override { return items[item].data; }
    void SetItemData(long item, long data) override { items[item].data = data; }
    void Expand(long item) override { items[item].expanded = true; }
    void NewNode(long item, long id, const std::string& query, int type) override {
        items[item].nodeId = id;
        items[item].nodeQuery = query;
        items[item].nodeType = type;
    }
    void ShowText(long item, const std::string& text) override { items[item].shown = text; }
    void ShowNewsLine(const std::string& headline) override { ticker.push_back(headline); }

    // A map keeps references to its items valid while others are added, so tests may hold an Item&
    // across further OnData calls.
    std::map<long, Item> items;
    std::vector<std::string> ticker;

private:
    // The new item is filled in before it is linked into its parent's list. With `first` set, the
    // latest insertion comes out as children[0].
    long Insert(long parent, const std::string& text, int image, bool first) {
        long id = next++;
        items[id].parent = parent;
        items[id].text = text;
        items[id].image = image;
        auto& c = items[parent].children;
        c.insert(first ? c.begin() : c.end(), id);
        return id;
    }
    long next = 2;
};

class NewsSinksTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EventLoop::SetCurrent(&loop); }
    void TearDown() override {
        // Sinks go first, while the loop is still current and the tree they were given still
        // exists; leftovers would also reach into the next test.
        DeleteAllSinks();
        platform::EventLoop::SetCurrent(nullptr);
    }
    // The caller gets a bare pointer and must not delete it: the sink ends by its reply, by
    // SetDone or in TearDown. Item 1, the root, is the default target.
    template <class T> T* Make(long item = 1) {
        auto* s = new T;
        s->SetTree(&tree, item);
        return s;
    }
    platform::ManualLoop loop;
    MemoryTree tree;
};

TEST(NewsFields, FieldValuesByNumber) {
    std::string v;
    EXPECT_TRUE(FieldValue("0=12;1=2024-01-05 10:30:00.000;2=Head;", 1, v));
    EXPECT_EQ(v, "2024-01-05 10:30:00.000");
    EXPECT_TRUE(FieldValue("10=x;0=y;", 0, v));
    EXPECT_EQ(v, "y"); // "10=" is not field 0
    // The last field needs no closing ';': its value then runs to the end of the string.
    EXPECT_TRUE(FieldValue("0=last", 0, v));
    EXPECT_EQ(v, "last");
    EXPECT_FALSE(FieldValue("1=a;", 0, v));
}

TEST_F(NewsSinksTest, HeadlinesGoFirstAndAskOnlyForNewerOnes) {
    MainNews* news = Make<MainNews>();
    EXPECT_EQ(news->OnData("0=41;1=2024-01-05 10:30:00.123;2=Rates unchanged;"), 1);
    // The headline holds a ';' of its own, so field 2 must run up to "3=" and not stop at the
    // first separator.
    EXPECT_EQ(news->OnData("0=42;1=2024-01-05 11:00:00.5;2=Profit; up 5%;3=7;"), 1);
    auto& root = tree.items[1];
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_TRUE(root.expanded);
    const auto& newest = tree.items[root.children[0]];
    // The time is cut after the seconds: "11:00:00.5" becomes "11:00:00", followed by a blank and
    // the headline.
    EXPECT_EQ(newest.text, "2024-01-05 11:00:00 Profit; up 5%");
    EXPECT_EQ(newest.image, 7);
    EXPECT_EQ(newest.nodeId, 42);
    EXPECT_EQ(newest.nodeQuery, "Select Akhbar_Content from Akhbar where id = 42");
    EXPECT_EQ(newest.nodeType, 1);
    const auto& older = tree.items[root.children[1]];
    EXPECT_EQ(older.text, "2024-01-05 10:30:00 Rates unchanged");
    // This row had no field 3, and image 4 is the default for that case, unlike an explicit
    // category 0 below.
    EXPECT_EQ(older.image, 4);
    // After ids 41 and 42 the next query asks for ids above 42, so rows already listed are not
    // fetched again.
    EXPECT_EQ(news->GetQuery(),
              "*Select id, Akhbar_dateTime, Akhbar_Header, akhbar_category_id from Akhbar where "
              "akhbar_category_id < 100  and ID > 42 order by id asc");
    EXPECT_EQ(tree.ticker.size(), 2u);
    // Rows without '=' or ';' are ignored; category 0 means no image.
    EXPECT_EQ(news->OnData("garbage"), 0);
    EXPECT_EQ(news->OnData("0=43;1=d;2=h;3=0;"), 1);
    EXPECT_EQ(tree.items[tree.items[1].children[0]].image, -1);
    news->SetDone();
}

TEST_F(NewsSinksTest, ArticleIsShownThenTheRequestEnds) {
    struct Case {
        std::string payload, shown;
    };
    // The <br> is removed with nothing put in its place, and the closing ';' is not part of the
    // text.
    const Case cases[] = {
        {"0=Line one<br>Line two;", "Line oneLine two"},
        {"0=;", ""},
        {"0=", ""}, // nothing after '=': an empty text, no read before the start
        {"no equals", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        Content* content = Make<Content>(1);
        // The id is taken beforehand because OnData ends the request, after which the pointer must
        // not be used.
        long id = content->GetId();
        EXPECT_EQ(content->OnData(c.payload), 1);
        EXPECT_EQ(tree.items[1].shown, c.shown) << c.payload;
        EXPECT_EQ(FindSink(id), nullptr);
    }
    loop.RunPending();
}

TEST_F(NewsSinksTest, CompaniesGetTheirFourDetailItems) {
    Companies* companies = Make<Companies>();
    // The reply arrives in code page 1256 while the tree expects the literal's own encoding, so
    // the sink has to convert the name.
    EXPECT_EQ(companies->OnData(platform::ToCp1256("0=17;1=شركة;")), 1);
    // at(0) throws if no company was added, where [0] would read past the end.
    auto& company = tree.items[tree.items[1].children.at(0)];
    EXPECT_EQ(company.text, "شركة");
    ASSERT_EQ(company.children.size(), 4u);
    const auto& details = tree.items[company.children[0]];
    EXPECT_EQ(details.text, "بيانات");
    EXPECT_EQ(details.nodeType, 6);
    EXPECT_EQ(details.nodeId, 17);
    // The blank after 17 keeps a longer number such as 170 from matching.
    EXPECT_NE(details.nodeQuery.find("company_number = 17 "), std::string::npos);
    EXPECT_EQ(tree.items[company.children[3]].nodeType, 3);
    companies->SetDone();
}

TEST_F(NewsSinksTest, CompanyEventsAndDetails) {
    Couponat* coupons = Make<Couponat>();
    EXPECT_EQ(coupons->OnData("0=2024-03-01 00:00:00;1=1.25;"), 1);
    EXPECT_EQ(coupons->OnData("0=nodate;1=2;"), 1); // no blank: the whole first value
    EXPECT_EQ(coupons->OnData(""), 1);              // nothing to read: an empty item
    auto& root = tree.items[1];
    ASSERT_EQ(root.children.size(), 3u);
    // The date is cut after its first blank, which stays as the separator: "2024-03-01 " plus
    // "1.25". That is why "nodate" and "2" are joined without one below.
    EXPECT_EQ(tree.items[root.children[0]].text, "2024-03-01 1.25");
    EXPECT_EQ(tree.items[root.children[0]].image, 7);
    EXPECT_EQ(tree.items[root.children[1]].text, "nodate2");
    coupons->SetDone();

    // The details text opens with the name of the parent item, so the sink needs an item below a
    // company, not the root.
    long company = tree.InsertLast(1, "Acme", -1);
    long item = tree.InsertLast(company, "details", -1);
    CompanyDetails* d = Make<CompanyDetails>(item);
    EXPECT_EQ(d->OnData("0=Cairo;1=123;2=456;3=1000;4=50;5=20;"), 1);
    EXPECT_EQ(tree.items[item].shown, "Acme\r\nالعنوان :\tCairo\r\nتليفون :\t123\r\nفاكس :\t456\r\n"
                                      "راس المال :\t1000\r\nاسهم :\t50\r\nقيمه السهم :\t20");
    CompanyDetails* empty = Make<CompanyDetails>(item);
    EXPECT_EQ(empty->OnData(""), 1);
    // An empty reply still writes the heading line, replacing the earlier details.
    EXPECT_EQ(tree.items[item].shown, "Acme\r\n");
}

TEST_F(NewsSinksTest, ChartRowsAreListedOnePerNumber) {
    GraphData* chart = Make<GraphData>();
    chart->OnData("1,2024-01-05 10:30,10,11,9,10.5,1000");
    // The number before the first comma identifies a row. Three rows with numbers 1, 1 and 2
    // therefore leave two items.
    chart->OnData("1,2024-01-05 10:30,10,12,9,11,1500"); // same number: the item is updated
    chart->OnData("2,2024-01-05 10:31,11,11,11,11,10");
    auto& root = tree.items[1];
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_TRUE(root.expanded);
    // The newest number stands first, and the item data holds that number.
    EXPECT_EQ(tree.items[root.children[0]].data, 2);
    EXPECT_EQ(tree.items[root.children[1]].text, "1,2024-01-05 10:30,10,12,9,11,1500");
    chart->SetDone();
}

TEST_F(NewsSinksTest, WithoutATreeRepliesAreIgnored) {
    // These are created without Make, so SetTree is never called and OnData has nowhere to write.
    MainNews news;
    Companies companies;
    Couponat coupons;
    EXPECT_EQ(news.OnData("0=1;1=d;2=h;"), 0);
    EXPECT_EQ(companies.OnData("0=1;1=n;"), 0);
    EXPECT_EQ(coupons.OnData("0=d x;1=v;"), 0);
    auto* content = new Content;
    EXPECT_EQ(content->OnData("0=x;"), 0);
    EXPECT_NE(FindSink(content->GetId()), nullptr); // still waiting for its owner
    news.SetDone();
    companies.SetDone();
    coupons.SetDone();
    content->SetDone();
}

} // namespace
