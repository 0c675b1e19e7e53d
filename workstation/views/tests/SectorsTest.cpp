// The sector picker: its trees and the one choice a double click posts to its target.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTreeWidget>

#include <filesystem>

#include "platform/core/tests/Languages.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/Sectors.h"

namespace olbem {
namespace {

using namespace platform::gui;

// Keeps the sector and company messages with both parameters, in order of arrival, so a test can
// count them as well as compare them. They still go on to the base procedure.
struct Target : Window {
    std::vector<std::tuple<std::uint32_t, WPARAM, LPARAM>> got;
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == res::MsgSectorChosen || msg == res::MsgCompanyChosen)
            got.emplace_back(msg, w, l);
        return Window::WindowProc(msg, w, l);
    }
};

// Adds sectors and companies out of name order, so a sorted tree cannot come from the order of
// insertion. The last number ties a company to a sector's code: 1 puts both banks under Banks.
void Fill(Sectors& s) {
    s.AddSector("Services", 3);
    s.AddSector("Banks", 1);
    s.AddSector("Industry", 2);
    s.AddCompany("Zeta Bank", "1020", 1, 1);
    s.AddCompany("Alpha Bank", "1010", 1, 1);
    s.AddCompany("Steel Works", "2010", 1, 2);
    s.AddCompany("Lost Co", "9010", 1, 7); // no such sector
    // The id starts with digits, so a lenient parse would read it as 30.
    s.AddCompany("Odd Co", "30AB", 1, 2);
}

// Searches every level, so it finds companies below their sectors too. Null means that the text is
// nowhere in the tree.
QTreeWidgetItem* Item(Sectors& s, const char* text) {
    const auto found = s.Tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

TEST(SectorsTest, TreesAreSortedAndCompaniesSitUnderTheirSector) {
    EnsureApplication();
    ASSERT_TRUE(InstallProgramResources());
    Sectors s;
    Fill(s);
    s.ShowFor(1, true);
    QTreeWidget* tree = s.Tree();
    ASSERT_NE(tree, nullptr);
    // Three rows, although a company names sector 7: an unknown sector gets no row of its own.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Banks");
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "Services");
    // The lookup goes by sector code, not by row: code 2 is Industry, which sorts into row 1.
    EXPECT_EQ(s.FindSectorItem(2), tree->topLevelItem(1));
    EXPECT_EQ(s.FindSectorItem(7), nullptr);
    QTreeWidgetItem* banks = tree->topLevelItem(0);
    ASSERT_EQ(banks->childCount(), 2);
    EXPECT_EQ(banks->child(0)->text(0), "Alpha Bank");
    EXPECT_EQ(Item(s, "Lost Co"), nullptr);
    // Shown again without companies: the tree is rebuilt, not added to.
    s.ShowFor(1, false);
    // Appending would give six rows here. The tree pointer was taken before the second ShowFor, so
    // the widget itself has to outlast the rebuild.
    EXPECT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    s.hide();
}

TEST(SectorsTest, ADoubleClickPostsAtMostOneChoiceToALiveTarget) {
    EnsureApplication();
    ASSERT_TRUE(InstallProgramResources());
    // A sector choice carries its code in l and 0 in w. A company choice carries its id as a
    // number in l, so "1010" arrives as 1010.
    struct Case {
        const char* name;
        bool companies;
        const char* selected; // nullptr: nothing selected
        bool posted;
        std::uint32_t msg;
        WPARAM w;
        LPARAM l;
    } const cases[] = {
        {"sector", false, "Industry", true, res::MsgSectorChosen, 0, 2},
        {"company", true, "Alpha Bank", true, res::MsgCompanyChosen, 1, 1010},
        {"a sector row in companies mode", true, "Banks", false, 0, 0, 0},
        // Not a number: sending 0 or a prefix would filter another company.
        {"a company whose id is not a number", true, "Odd Co", false, 0, 0, 0},
        {"nothing selected", false, nullptr, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sectors s;
        Fill(s);
        Target target;
        s.ShowFor(target.Handle(), c.companies);
        if (c.selected) {
            QTreeWidgetItem* item = Item(s, c.selected);
            ASSERT_NE(item, nullptr);
            s.Tree()->setCurrentItem(item);
        }
        EXPECT_EQ(s.OnTreeDoubleClick(), c.posted);
        // The choice is posted, not sent, so it reaches the target only once events are processed.
        // In the refused cases this gives a wrong post its chance to show up.
        QCoreApplication::processEvents();
        if (c.posted) {
            ASSERT_EQ(target.got.size(), 1u);
            EXPECT_EQ(target.got[0], std::make_tuple(c.msg, c.w, c.l));
        } else {
            EXPECT_TRUE(target.got.empty());
        }
        s.hide();
    }
    // A target that went away since is posted nothing.
    Sectors s;
    Fill(s);
    std::uint32_t handle = 0;
    {
        // The inner scope destroys the window while its handle value lives on.
        Target gone;
        handle = gone.Handle();
    }
    s.ShowFor(handle, false);
    // A valid sector is selected, so the dead target alone can be the cause of the refusal.
    s.Tree()->setCurrentItem(Item(s, "Banks"));
    EXPECT_FALSE(s.OnTreeDoubleClick());
    s.hide();
}

TEST(SectorsTest, ThePickerInBothLanguages) {
    // The language is shared by the whole process. The guard comes first so that English returns
    // even when an ASSERT leaves the test early.
    const qebtest::AtScopeEnd undoLanguage(
        [] { SwitchResourceLanguage(platform::Language::English); });
    EnsureApplication();
    ASSERT_TRUE(InstallProgramResources());
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        // The language changes before the picker is made, as its title and direction are checked
        // without a later switch.
        SwitchResourceLanguage(language);
        Sectors s;
        s.AddSector(IsArabic(language) ? "البنوك" : "Banks", 1);
        s.AddSector(IsArabic(language) ? "الصناعة" : "Industry", 2);
        s.AddCompany(IsArabic(language) ? "بنك الأول" : "First Bank", "1010", 1, 1);
        s.ShowFor(1, true);
        s.Tree()->expandAll();
        // Comparing two truths checks both ways: Arabic has to run right to left and English must
        // not.
        EXPECT_EQ(s.layoutDirection() == Qt::RightToLeft, IsArabic(language));
        EXPECT_EQ(s.windowTitle().toStdString(),
                  IsArabic(language) ? "قطاعات الأسهم" : "Stock Sectors");
        // Lets waiting layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        EXPECT_TRUE(GrabToPng(&s, std::string(QEB_SHOTS_DIR) + "/sectors-" +
                                      qebtest::LanguageTag(language) + ".png"));
        EXPECT_EQ(s.Tree()->layoutDirection() == Qt::RightToLeft, IsArabic(language));
        s.hide();
    }
}

} // namespace
} // namespace olbem
