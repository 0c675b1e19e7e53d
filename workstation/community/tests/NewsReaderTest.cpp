/*
 * Drives the news window with no server behind it. The tree's send hook stores each request line
 * in sent, and a test answers by passing a reply to Sink::RouteReply under the id read from that
 * line. Headline rows become children of the categories root, while article text reaches the text
 * view and is readable after its display delay. The tests check which actions send a request and
 * which are served from what is already held; a last one, outside the fixture, checks the root
 * icons.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QTextEdit>
#include <QTreeWidget>

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/TreeCtrl.h"
#include "workstation/community/NRichView.h"
#include "workstation/community/NTreeView.h"
#include "workstation/community/NewsReader.h"
#include "workstation/community/tests/ResourcesLoopTest.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/resources/OlbemResources.h"

namespace olbem {
namespace {

using namespace platform::gui;

class NewsReaderTest : public test::ManualLoopTest {
protected:
    void SetUp() override {
        ManualLoopTest::SetUp();
        reader = std::make_unique<NewsReader>();
        // Set before any test acts on the tree, so that requests end up in sent.
        reader->TreeView()->send = [this](const std::string& line) {
            sent.push_back(line);
            return 1;
        };
        reader->show();
    }
    void TearDown() override {
        // A plain close only minimises this window, so closing has to be allowed before it is
        // destroyed.
        reader->AllowClose();
        reader.reset();
        ManualLoopTest::TearDown();
    }
    // The id of a sent request line "Watch?<id>|<query>".
    static long IdOf(const std::string& line) {
        // For "Watch?12|Select ..." the number is read from "12|Select ...", which gives 12.
        return platform::ReadLong(line.substr(line.find('?') + 1));
    }
    static void Reply(long id, const std::string& utf8) {
        // A reply is the request's id, a bar and the body in code page 1256, so the UTF-8 of the
        // test is converted first.
        Sink::RouteReply(std::to_string(id) + "|" + platform::ToCp1256(utf8));
    }
    NTreeView& Tree() { return *reader->TreeView(); }
    std::string Shown() {
        loop.Advance(NRichView::kDisplayDelayMs);
        return reader->TextView()->Edit()->toPlainText().toStdString();
    }

    std::unique_ptr<NewsReader> reader;
    std::vector<std::string> sent;
};

TEST_F(NewsReaderTest, HeadlinesArticlesAndTheRecentList) {
    // The tree's font is the text's, not a tenth of it.
    EXPECT_EQ(Tree().Ctrl()->Widget()->font().pointSizeF(),
              reader->TextView()->Edit()->font().pointSizeF());
    // Three roots, none asked for yet.
    ASSERT_EQ(Tree().Ctrl()->Widget()->topLevelItemCount(), 3);
    EXPECT_EQ(Tree().GetText(Tree().CategoriesRoot()),
              "\xd8\xa7\xd8\xae\xd8\xa8\xd8\xa7\xd8\xb1 \xd8\xa7\xd9\x84\xd9\x8a\xd9\x88\xd9\x85");
    EXPECT_TRUE(sent.empty());

    // The first call sends the standing headline request and gives nothing.
    std::vector<std::string> recent;
    EXPECT_EQ(reader->GetRecentHeadlines(10, recent), 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(sent[0].find('|') + 1),
              "*Select id, Akhbar_dateTime, Akhbar_Header, akhbar_category_id from Akhbar where "
              "akhbar_category_id < 100 order by id asc");
    // All three rows below are answered under this one id: the request stays open after a reply.
    long headlines = IdOf(sent[0]);
    for (int i = 1; i <= 3; ++i)
        Reply(headlines, "0=" + std::to_string(10 + i) + ";1=2026-12-24 10:0" + std::to_string(i) +
                             ":00.0;2=Headline " + std::to_string(i) + ";3=1;");
    long root = Tree().CategoriesRoot();
    // The rows come in ascending order, as the query asks, yet the third is the first child, so
    // each new row goes in at the top. Its fields are numbered as in the select, and the ".0" of
    // the time is cut off.
    long first = Tree().FirstChild(root);
    EXPECT_EQ(Tree().GetText(first), "2026-12-24 10:03:00 Headline 3") << "the newest on top";

    // Asked again: the root's request is pending, nothing goes out; the texts come back
    // in reverse tree order.
    EXPECT_EQ(reader->GetRecentHeadlines(10, recent), 3);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(recent, (std::vector<std::string>{"2026-12-24 10:01:00 Headline 1",
                                                "2026-12-24 10:02:00 Headline 2",
                                                "2026-12-24 10:03:00 Headline 3"}));
    recent.clear();
    // Three headlines are held, so here it is the limit that sets the count.
    EXPECT_EQ(reader->GetRecentHeadlines(2, recent), 2);
    EXPECT_FALSE(Tree().OnItemActivated(root)) << "a busy root does nothing";
    EXPECT_EQ(sent.size(), 1u);

    // An article on a double click; the second shows it again without a request.
    EXPECT_TRUE(Tree().OnItemActivated(first));
    ASSERT_EQ(sent.size(), 2u);
    // The 13 is field 0 of the third headline row, 10 + 3.
    EXPECT_EQ(sent[1].substr(sent[1].find('|') + 1),
              "Select Akhbar_Content from Akhbar where id = 13");
    Reply(IdOf(sent[1]), "0=The market rose<br> today;");
    // The <br> is dropped and only the blank after it parts the words.
    EXPECT_EQ(Shown(), "The market rose today");
    // Other text is put in the view first, so the article seen below must have been shown again
    // and not merely left there.
    reader->ShowText("something else");
    EXPECT_EQ(Shown(), "something else");
    // False means that no request went out, not that nothing was shown.
    EXPECT_FALSE(Tree().OnItemActivated(first));
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(Shown(), "The market rose today");

    PumpPending();
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    Tree().Expand(root);
    PumpPending();
    GrabToPng(reader.get(), std::string(QEB_SHOTS_DIR) + "/news-reader.png");
}

TEST_F(NewsReaderTest, TheCompaniesRootIsAskedOnceAndClosingMinimises) {
    QTreeWidgetItem* item = Tree().Ctrl()->Widget()->topLevelItem(2);
    long companies = 0;
    // The widget item gives only its label, while OnItemActivated wants the tree's own handle, so
    // handles 1 to 9 are tried until one has that label. Zero means none was found.
    for (long h = 1; h < 10 && !companies; ++h)
        if (Tree().GetText(h) == item->text(0).toStdString())
            companies = h;
    ASSERT_NE(companies, 0);
    EXPECT_TRUE(Tree().OnItemActivated(companies));
    // The first request has had no reply yet, so a second activation sends nothing.
    EXPECT_FALSE(Tree().OnItemActivated(companies));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(sent[0].find('|') + 1),
              "Select Company_number, Company_Name from Companies order by Company_Name");

    reader->close();
    // The change of window state is read only after the pending events have run.
    PumpPending();
    EXPECT_TRUE(reader->isMinimized() || reader->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(reader->isHidden()) << "the news window is never closed by the user";
}

} // namespace
} // namespace olbem

namespace olbem {
namespace {

TEST(NewsReaderPictures, RootItemsShowTheirPictures) {
    platform::gui::EnsureApplication();
    // Installed only when no module is there yet, so the test works alone as well as after others
    // that installed it.
    if (!platform::gui::Resources::ProgramModule()) {
        ASSERT_TRUE(InstallProgramResources());
    }
    NewsReader reader;
    QTreeWidget* tree = reader.TreeView()->Ctrl()->Widget();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        EXPECT_FALSE(tree->topLevelItem(i)->icon(0).isNull()) << i;
    reader.AllowClose();
}

} // namespace
} // namespace olbem
