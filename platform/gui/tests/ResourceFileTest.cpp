#include <gtest/gtest.h>

#include "platform/gui/Menu.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/gui/tests/ScopedResources.h"

using namespace platform::gui;

namespace {

const ResourceModule::Resolver Symbols =
    platform::gui::testing::SymbolsOf({{"IDD_X", 300}, {"ID_A", 33000}});

TEST(ResourceFile, ParsesDialogsMenusStringsAndData) {
    const char* text = R"(# a comment
LANGUAGE arabic RTL
STRINGTABLE
7 "seven \"quoted\"\ttab"
END
DIALOG IDD_X 0 0 100 50 STYLE WS_CAPTION|0x80 FONT 9 "Arial" CAPTION "Cap" RTL
CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 5 30 40 14 "OK"
CONTROL -1 Static 0 5 5 90 8 "label" HIDDEN
CONTROL 1000 "SysListView32" 0x1 5 15 90 10 "" EXSTYLE 0x200
END
MENU 128
POPUP "&File"
ITEM ID_A "&Open" CHECKED
POPUP "More" GRAYED
ITEM 2 "Deep"
END
SEPARATOR
ITEM 3 "Off" GRAYED
END
END
DATA HTML 140 "<b>x</b>"
)";
    std::string error;
    auto m = ResourceModule::Parse(text, Symbols, &error);
    ASSERT_TRUE(m) << error;
    EXPECT_TRUE(m->IsRightToLeft());
    EXPECT_EQ(m->Language(), "arabic");
    EXPECT_EQ(m->FindString(7).value_or(""), "seven \"quoted\"\ttab");
    const DialogTemplate* d = m->FindDialog(300);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption, "Cap");
    EXPECT_EQ(d->pointSize, 9);
    EXPECT_EQ(d->faceName, "Arial");
    EXPECT_TRUE(d->rtl);
    EXPECT_EQ(d->style, 0x00C00080u);
    ASSERT_EQ(d->controls.size(), 3u);
    EXPECT_EQ(d->controls[0].atom, kAtomButton);
    EXPECT_EQ(d->controls[0].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_TRUE(d->controls[0].style & WS_VISIBLE);
    EXPECT_EQ(d->controls[1].id, -1);
    EXPECT_FALSE(d->controls[1].style & WS_VISIBLE);
    EXPECT_EQ(d->controls[2].atom, 0);
    EXPECT_EQ(d->controls[2].className, "SysListView32");
    EXPECT_EQ(d->controls[2].exStyle, 0x200u);
    const Menu* menu = m->FindMenu(128);
    ASSERT_NE(menu, nullptr);
    const Menu* file = menu->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemCount(), 4);
    EXPECT_EQ(file->GetMenuItemID(0), 33000);
    EXPECT_EQ(file->GetMenuItemID(1), -1); // a popup
    EXPECT_EQ(file->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(menu->GetMenuString(2, MF_BYCOMMAND), "Deep");
    EXPECT_EQ(m->FindData("HTML", 140).value_or(""), "<b>x</b>");
}

TEST(ResourceFile, ErrorsNameTheLineAndLoadNothing) {
    struct Case {
        const char* text;
        const char* error; // the start of the message
    };
    const Case cases[] = {
        {"DIALOG 1 0 0 10 10\nCONTROL 1 Button 0 0 0 1 1\nEND\n", "line 2:"},
        {"STRINGTABLE\n1 \"open\nEND\n", "line 2: unterminated"},
        {"MENU 5\nITEM NOPE \"x\"\nEND\n", "line 2: unknown symbol 'NOPE'"},
        {"MENU 5\nPOPUP \"a\"\nITEM 1 \"x\"\nEND\n", "line 4: missing END"},
        {"BOGUS 1\n", "line 1: unknown statement"},
        {"STRINGTABLE\n1 \"a\"\n1 \"b\"\nEND\n", "line 3: string 1 defined twice"},
        {"DIALOG 1 0 0 10 10\nEND\nDIALOG 1 0 0 10 10\nEND\n", "line 3: dialog 1 defined twice"},
        {"STRINGTABLE\n99999999999 \"a\"\nEND\n", "line 2: number too large"},
        {"DIALOG 1 0 0 10 10 WIDE\nEND\n", "line 1: unexpected 'WIDE'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ResourceModule::Parse(c.text, nullptr, &error), nullptr) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
    std::string error;
    EXPECT_EQ(ResourceModule::LoadFile("/nonexistent/x.rsc", nullptr, &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(ResourceChain, CurrentThenProgramThenOthers) {
    Resources::Reset();
    auto program = ResourceModule::Parse("STRINGTABLE\n1 \"p1\"\n2 \"p2\"\nEND\n", nullptr);
    auto arabic =
        ResourceModule::Parse("LANGUAGE arabic RTL\nSTRINGTABLE\n1 \"a1\"\nEND\n", nullptr);
    auto library = ResourceModule::Parse("STRINGTABLE\n2 \"l2\"\n3 \"l3\"\nEND\n", nullptr);
    Resources::SetProgramModule(program);
    Resources::AddModule(library);
    EXPECT_EQ(Resources::LoadStringOr(1), "p1");
    EXPECT_EQ(Resources::LoadStringOr(2), "p2");
    EXPECT_EQ(Resources::LoadStringOr(3), "l3");
    EXPECT_EQ(Resources::LoadStringOr(4, "none"), "none");
    EXPECT_EQ(Resources::CurrentLayoutDirection(), Qt::LeftToRight);
    auto previous = Resources::SetCurrent(arabic);
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(Resources::LoadStringOr(1), "a1");
    EXPECT_EQ(Resources::LoadStringOr(2), "p2"); // missing in the current set: the program's
    EXPECT_EQ(Resources::CurrentLayoutDirection(), Qt::RightToLeft);
    Resources::SetCurrent(previous);
    EXPECT_EQ(Resources::LoadStringOr(1), "p1");
    Resources::Reset();
}

TEST(MenuModel, StatesByCommandAndPosition) {
    Menu top;
    auto sub = std::make_shared<Menu>();
    sub->AppendMenu(MF_GRAYED, 10, "Ten");
    sub->AppendSeparator();
    sub->AppendMenu(0, 11, "Eleven");
    top.AppendPopup("Sub", sub);
    top.AppendMenu(0, 12, "Twelve");

    EXPECT_EQ(top.EnableMenuItem(10, MF_BYCOMMAND | MF_ENABLED), int(MF_GRAYED));
    EXPECT_EQ(top.GetMenuState(10, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(top.CheckMenuItem(1, MF_BYPOSITION | MF_CHECKED), 0);
    EXPECT_EQ(top.GetMenuState(12, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(top.EnableMenuItem(99, MF_GRAYED), -1);
    EXPECT_EQ(top.GetMenuState(99, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_EQ(top.GetMenuState(0, MF_BYPOSITION), MF_POPUP | (3u << 8));
    EXPECT_EQ(sub->GetMenuItemID(1), 0); // separator
    EXPECT_EQ(sub->GetMenuItemID(7), -1);
    EXPECT_TRUE(top.ModifyMenuText(11, MF_BYCOMMAND, "XI"));
    EXPECT_EQ(top.GetMenuString(11, MF_BYCOMMAND), "XI");

    Menu copy = top.Clone();
    copy.ModifyMenuText(11, MF_BYCOMMAND, "changed");
    EXPECT_EQ(top.GetMenuString(11, MF_BYCOMMAND), "XI"); // a deep copy
    EXPECT_TRUE(copy.RemoveMenu(0));
    EXPECT_FALSE(copy.RemoveMenu(5));
    EXPECT_EQ(copy.GetMenuItemCount(), 1);
    EXPECT_EQ(top.FindPosition(12), 1);
}

} // namespace

#include <QAction>
#include <QToolBar>

#include "platform/gui/CmdTarget.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/ToolBar.h"

namespace {

TEST(ToolBars, ButtonsFromTheTemplateWithTipsAndIdleUpdates) {
    EnsureApplication();
    Resources::Reset();
    auto m = ResourceModule::Parse("STRINGTABLE\n32830 \"Normal cursor\\nArrow\"\nEND\nTOOLBAR 153 "
                                   "16 15\nBUTTON 32830\nSEPARATOR\nBUTTON 32829\nEND\n",
                                   nullptr);
    ASSERT_TRUE(m);
    Resources::SetProgramModule(m);
    const ToolBarTemplate* t = Resources::FindToolBar(153);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->commands, (std::vector<std::uint32_t>{32830, 0, 32829}));

    QImage strip(32, 15, QImage::Format_RGB32);
    strip.fill(qRgb(192, 192, 192));
    std::vector<std::uint32_t> sent;
    std::unique_ptr<QToolBar> bar(
        BuildToolBar(*t, strip, nullptr, [&](std::uint32_t id) { sent.push_back(id); }));
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions()[0]->toolTip(), "Arrow");
    EXPECT_TRUE(bar->actions()[1]->isSeparator());

    CmdTarget router;
    router.AddCommand(32830, [] {});
    router.AddUpdate(32830, [](CmdUI& ui) { ui.SetCheck(1); });
    UpdateToolBar(bar.get(), router);
    EXPECT_TRUE(bar->actions()[0]->isChecked());
    EXPECT_FALSE(bar->actions()[2]->isEnabled()); // nobody handles 32829
    bar->actions()[0]->trigger();
    EXPECT_EQ(sent, std::vector<std::uint32_t>{32830});
    Resources::Reset();
}

} // namespace

#include <filesystem>
#include <fstream>

namespace {

TEST(ResourceImages, LoadFromBesideTheModuleOnly) {
    EnsureApplication();
    Resources::Reset();
    auto folder =
        std::filesystem::temp_directory_path() / ("qeb-res-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    QImage strip(48, 15, QImage::Format_RGB32);
    strip.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(strip.save(QString::fromStdString((folder / "bar.png").string())));
    {
        std::ofstream out(folder / "set.rsc");
        out << "DATA BITMAP 320 \"bar.png\"\nDATA BITMAP 321 \"../bar.png\"\nDATA ICON 5 "
               "\"none.png\"\n";
    }
    std::string error;
    auto m = ResourceModule::LoadFile(folder / "set.rsc", nullptr, &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->Name(), "set");
    Resources::SetProgramModule(m);
    EXPECT_EQ(Resources::LoadImage("BITMAP", 320).size(), QSize(48, 15));
    EXPECT_TRUE(Resources::LoadImage("BITMAP", 321).isNull()); // no way out of the folder
    EXPECT_TRUE(Resources::LoadImage("ICON", 5).isNull());
    EXPECT_TRUE(Resources::LoadImage("BITMAP", 6).isNull());
    Resources::Reset();
    std::filesystem::remove_all(folder);
}

// Each file is read with the format its suffix names; one whose suffix says something else,
// or nothing, is still read for what it holds.
TEST(ResourceImages, LoadEachKindAndMisnamedFiles) {
    EnsureApplication();
    Resources::Reset();
    auto folder =
        std::filesystem::temp_directory_path() / ("qeb-kinds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        const char* file;
        const char* format; // what is written into it
    };
    const Case cases[] = {{"a.png", "PNG"},      {"a.xpm", "XPM"}, {"a.bmp", "BMP"},
                          {"a.ico", "ICO"},      {"a.jpg", "JPG"}, {"png-in.bmp", "PNG"},
                          {"XPM-UP.XPM", "XPM"}, {"plain", "PNG"}};
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    std::ofstream rsc(folder / "kinds.rsc");
    int id = 400;
    for (const Case& c : cases) {
        ASSERT_TRUE(picture.save(QString::fromStdString((folder / c.file).string()), c.format))
            << c.file;
        rsc << "DATA BITMAP " << id++ << " \"" << c.file << "\"\n";
    }
    rsc.close();
    std::string error;
    auto m = ResourceModule::LoadFile(folder / "kinds.rsc", nullptr, &error);
    ASSERT_TRUE(m) << error;
    Resources::SetProgramModule(m);
    id = 400;
    for (const Case& c : cases) {
        const QImage image = Resources::LoadImage("BITMAP", id++);
        EXPECT_EQ(image.size(), QSize(16, 12)) << c.file;
        if (!image.isNull()) {
            EXPECT_NEAR(qGreen(image.pixel(8, 6)), 200, 8) << c.file;
        }
    }
    Resources::Reset();
    std::filesystem::remove_all(folder);
}

// A library's file is read once per path and kept; one missing at first is read once it
// appears, and each language's file is a module of its own.
TEST(ResourceFile, LoadOnceKeepsEachFileAndRetriesAMissingOne) {
    auto folder =
        std::filesystem::temp_directory_path() / ("qeb-once-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto english = folder / "Lib.rsc";
    const auto arabic = folder / "Lib-ar.rsc";
    EXPECT_FALSE(ResourceModule::LoadOnce(arabic));
    for (const auto& [path, text] :
         {std::pair{english, "STRINGTABLE\n7 \"Name\"\nEND\n"},
          std::pair{arabic, "LANGUAGE arabic RTL\nSTRINGTABLE\n7 \"Ism\"\nEND\n"}}) {
        std::ofstream out(path);
        out << text;
    }
    auto first = ResourceModule::LoadOnce(english);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->FindString(7), "Name");
    auto second = ResourceModule::LoadOnce(arabic);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsRightToLeft());
    EXPECT_EQ(second->FindString(7), "Ism");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(ResourceModule::LoadOnce(english), first); // kept, not read again
    EXPECT_EQ(ResourceModule::LoadOnce(arabic), second);
}

} // namespace
