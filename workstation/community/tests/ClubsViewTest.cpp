// The clubs window over memory tables: which rows each pane shows as clubs, types and
// members are chosen, the object menu of a row in both languages, and the upload dialogs'
// checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/records/WRset.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/app/Clubs.h"
#include "workstation/community/ClubsFrame.h"
#include "workstation/community/ComView.h"
#include "workstation/community/UploadDlgs.h"
#include "workstation/community/clubs/tests/ClubFixture.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/tests/ShownMainFrame.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/ViewFile.h"

#ifndef QEB_SHOTS_DIR
#error QEB_SHOTS_DIR must name the screenshot folder
#endif

namespace {

using namespace olbem;

// A memory table registered under its name while the test runs.
struct Table {
    // The table is registered by the address of this member, so a Table has to stay where it was
    // made: a copy would not be registered itself, yet its destructor would withdraw the name. The
    // destructor's body runs before set is destroyed, so the name goes first.
    kelmora::WRset set;
    std::string name;
    std::vector<std::string> columns;
    Table(std::string n, std::vector<std::string> cols) : name(std::move(n)), columns(cols) {
        // Columns are numbered from 1 in the order given, and Row counts the same way, so the
        // position of a value in a row decides its column.
        for (std::size_t i = 0; i < cols.size(); ++i)
            set.AddColumn(int(i) + 1, cols[i], 0);
        kelmora::WRset::Register(&set, name);
    }
    ~Table() { kelmora::WRset::Unregister(name); }
    // The first value doubles as the record's key, so a row needs at least one. {"1:34", "34",
    // "Message"} is inserted under "1:34" as "1=1:34;2=34;3=Message;".
    void Row(const std::vector<std::string>& values) {
        std::string update;
        for (std::size_t i = 0; i < values.size(); ++i)
            update += std::to_string(i + 1) + "=" + values[i] + ";";
        set.Insert(values[0], update);
    }
};

// The tables are members of the fixture, so they are registered before SetUp fills them and stay
// registered until after the test body. Windows held by a test's local variables are therefore
// destroyed while their tables still exist.
class ClubsView : public clubtest::ClubTest {
protected:
    // The application's main window, shown at a size the split panes fit in.
    static std::unique_ptr<platform::gui::MDIFrameWnd> ShownMainWindow(COlbemApp& app) {
        return test::ShownMainFrame(app, 1000, 700);
    }
    // The seed's clubs layout written as the data root's "Clubx.sel" and opened as the
    // program opens it; its split frame, null when it did not open.
    static SplitChildFrm* OpenSeededClubs(AppDocuments& docs, platform::gui::Document*& doc) {
        const std::vector<std::uint8_t> bytes = seed::ClubsSelectionBytes();
        EXPECT_FALSE(bytes.empty());
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before OpenClubsDocument reads it. The binary mode keeps the bytes
        // from being changed on the way.
        std::ofstream(platform::PathMap::Root() / "Clubx.sel", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The document goes out through the reference parameter even when its frame turns out not
        // to be a SplitChildFrm, so the caller can tell a document that did not open from one with
        // another frame.
        doc = OpenClubsDocument(docs);
        EXPECT_NE(doc, nullptr);
        return doc ? dynamic_cast<SplitChildFrm*>(AppDocuments::FrameOf(doc)) : nullptr;
    }
    void SetUp() override {
        platform::gui::EnsureApplication();
        std::string error;
        ASSERT_TRUE(InstallProgramResources(&error)) << error;
        ClubTest::SetUp();
        clubs.Row({"33", "Other", "نادي", "x", "x", "0", "0"});
        clubs.Row({"34", "Market Club", "نادي السوق", "Daily", "يومي", "0", "0"});
        clubs.Row({"35", "Analysts", "المحللون", "Charts", "رسوم", "0", "0"});
        // Trader and Member belong to club 34 and are logged on ("L"); Analyst belongs to 35 and
        // is not. Tests that choose a club expect exactly this division.
        members.Row({"1", "Trader", "34", "11", "trader", "1", "L", "4.16"});
        members.Row({"2", "Member", "34", "12", "member", "0", "L", "4.16"});
        members.Row({"3", "Analyst", "35", "14", "analyst", "1", "", "4.1"});
        items.Row({"101", "Welcome", "", "Read me", "", "34", "1", "11", "0", "", "", "", "1",
                   "Message", "smg"});
        items.Row(
            {"102", "Rules", "", "", "", "34", "5", "11", "0", "", "", "", "5", "Link", "lnk"});
        // Item 103 is the hidden one: its Flags value is 1, which the filter "Flags <> 1" leaves
        // out for users without rights in the club. The other items have 0.
        items.Row({"103", "Old notice", "", "", "", "34", "1", "11", "1", "", "", "", "1",
                   "Message", "smg"});
        items.Row({"104", "Outlook", "", "", "", "35", "1", "14", "0", "", "", "", "1", "Message",
                   "smg"});
        // The key joins the type's Ext_ID and the club, so "1:34" is type 1 in club 34. Items
        // refer to the type through their own Ext_ID column: 101 has 1 and 102 has 5.
        types.Row({"1:34", "34", "Message", "smg", "1", "1"});
        types.Row({"5:34", "34", "Link", "lnk", "5", "1"});
    }
    // The frame is built in the language asked for, but the resources are switched by the caller,
    // who has to do that first. Pending events are pumped so that work put off by show is finished
    // before a test looks at the panes.
    std::unique_ptr<ClubsFrame> Open(platform::Language language = platform::Language::English) {
        auto frame = std::make_unique<ClubsFrame>();
        frame->resize(760, 420);
        frame->Build(language);
        frame->show();
        platform::gui::PumpPending();
        return frame;
    }
    // The values are sorted as text, so a test compares which rows a pane shows and not their
    // order. Expected lists must therefore be written in ascending order.
    static std::vector<std::string> Shown(ComView& v, const char* field) {
        std::vector<std::string> out;
        for (int row = 0; row < v.Core().RecordCount(); ++row) {
            std::string s;
            v.Core().FieldText(row, field, s);
            out.push_back(s);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    Table clubs{"Club",
                {"ID", "Name_Eng", "Name_Arab", "Desc_Eng", "Desc_Arab", "Client_ID", "Flags"}};
    // This table gets no rows in these tests; it is registered so that its name can be found.
    Table club2{"Club2", {"ID", "Client_ID"}};
    Table members{"Club_User",
                  {"ID", "User_Name", "Club_ID", "User_ID", "User_ID_STR", "Default_Privs",
                   "Logged", "Version"}};
    Table items{"Club_Obj",
                {"ID", "Name_Eng", "Name_Arab", "Note_Eng", "Note_Arab", "Club_ID", "Type_ID",
                 "Owner_ID", "Flags", "Extra", "UOpt", "Result", "Ext_ID", "Ext_Name", "Ext"}};
    Table types{"Club_Type", {"Key", "Club_ID", "Ext_Name", "Ext", "Ext_ID", "Count"}};
};

TEST_F(ClubsView, ClubThirtyFourIsChosenAtOpenAndFiltersTheOtherPanes) {
    auto frame = Open();
    ComView& c = *frame->Clubs();
    // Nobody has clicked yet: the window itself chose club 34 while it opened, and that choice
    // alone must have set the filters of the other three panes.
    ASSERT_EQ(c.List().GetSelectedItems().size(), 1u);
    std::string id;
    c.Core().FieldText(c.List().GetSelectedItems()[0], "ID", id);
    EXPECT_EQ(id, "34");
    EXPECT_EQ(frame->Members()->Core().Definition().filter, "Club_ID = 34");
    EXPECT_EQ(Shown(*frame->Members(), "User_ID_STR"),
              (std::vector<std::string>{"member", "trader"}));
    // Not an administrator of 34: the hidden item stays hidden.
    EXPECT_EQ(frame->Items()->Core().Definition().filter, "Club_ID = 34 And Flags <> 1");
    // Two items are missing for different reasons: 103 is hidden by its flag, and 104 belongs to
    // club 35.
    EXPECT_EQ(Shown(*frame->Items(), "ID"), (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(frame->Types()->Core().Definition().filter, "Club_ID = 34");
    platform::gui::GrabToPng(frame.get(), std::string(QEB_SHOTS_DIR) + "/clubs-window-en.png");

    // Another club, chosen by the user.
    for (int row = 0; row < c.Core().RecordCount(); ++row) {
        c.Core().FieldText(row, "ID", id);
        if (id == "35") {
            // SelectRecord marks the row and OnSymbolSelected passes the choice on to the linked
            // panes. A choice made in code needs both calls, or the other panes would keep the
            // filter of club 34.
            c.SelectRecord(row);
            c.OnSymbolSelected(row);
        }
    }
    EXPECT_EQ(Shown(*frame->Members(), "User_ID_STR"), std::vector<std::string>{"analyst"});
    EXPECT_EQ(Shown(*frame->Items(), "ID"), std::vector<std::string>{"104"});

    std::string error;
    // The resources are switched before the second window is built, as its texts are taken in the
    // current language. English is put back afterwards for the tests that follow.
    ASSERT_TRUE(SwitchResourceLanguage(platform::Language::Arabic, &error)) << error;
    auto arabic = Open(platform::Language::Arabic);
    platform::gui::GrabToPng(arabic.get(), std::string(QEB_SHOTS_DIR) + "/clubs-window-ar.png");
    ASSERT_TRUE(SwitchResourceLanguage(platform::Language::English, &error)) << error;
}

TEST_F(ClubsView, AdministratorsSeeHiddenItems) {
    // The pair is a club and the user's rights in it. It has to be set before Open, because the
    // items' filter is made when club 34 is chosen during opening; with the rights the clause
    // "Flags <> 1" falls away and item 103 appears.
    hub.privileges = {{34, 1}};
    auto frame = Open();
    EXPECT_EQ(frame->Items()->Core().Definition().filter, "Club_ID = 34");
    EXPECT_EQ(Shown(*frame->Items(), "ID"), (std::vector<std::string>{"101", "102", "103"}));
}

TEST_F(ClubsView, TypeFilterIsReplacedAndRemoved) {
    auto frame = Open();
    ComView& t = *frame->Types();
    ComView& items = *frame->Items();
    // Types are looked up by extension because the row order is not part of the test. Choosing one
    // touches only the items pane, so the loop can go on over the types.
    auto chooseType = [&](const char* ext) {
        for (int row = 0; row < t.Core().RecordCount(); ++row) {
            std::string e;
            t.Core().FieldText(row, "Ext", e);
            if (e == ext) {
                t.SelectRecord(row);
                t.OnSymbolSelected(row);
            }
        }
    };
    chooseType("smg");
    EXPECT_EQ(items.Core().Definition().filter, "Club_ID = 34 And Flags <> 1 And Ext_ID = 1");
    EXPECT_EQ(Shown(items, "ID"), std::vector<std::string>{"101"});
    // A second choice must replace the type clause, not add to it: "Ext_ID = 1 And Ext_ID = 5"
    // would match no item at all. The club and flag clauses in front stay as they were.
    chooseType("lnk");
    EXPECT_EQ(items.Core().Definition().filter, "Club_ID = 34 And Flags <> 1 And Ext_ID = 5");
    EXPECT_EQ(Shown(items, "ID"), std::vector<std::string>{"102"});
    // Row -1 stands for a click beside the rows. It clears the selection and removes only the type
    // clause, so the items are again those of the whole club.
    t.OnRowClick(-1); // the empty area of the list
    EXPECT_EQ(items.Core().Definition().filter, "Club_ID = 34 And Flags <> 1");
    EXPECT_TRUE(t.List().GetSelectedItems().empty());
    // The members do not take item types.
    EXPECT_EQ(frame->Members()->Core().Definition().filter, "Club_ID = 34");
}

TEST_F(ClubsView, MembersTakeSeveralRowsTheOthersOne) {
    auto frame = Open();
    // Several members can be dragged to another club in one go, so this list allows more than one
    // selected row. In the other panes one row is the choice that the commands or linked panes
    // work from.
    EXPECT_FALSE(frame->Members()->List().IsSingleSelection());
    for (ComView* v : {frame->Clubs(), frame->Types(), frame->Items()})
        EXPECT_TRUE(v->List().IsSingleSelection());
}

TEST_F(ClubsView, WithoutClubThirtyFourNothingIsChosen) {
    // The club is deleted before the window opens. No other club is chosen in its place, although
    // 33 and 35 are still there, and the members' filter stays empty.
    clubs.set.Delete("34");
    auto frame = Open();
    EXPECT_TRUE(frame->Clubs()->List().GetSelectedItems().empty());
    EXPECT_EQ(frame->Members()->Core().Definition().filter, "");
}

TEST_F(ClubsView, ObjectTagNotAtTheStartNeverFiltersByClub) {
    ComView v;
    ViewDefinition d;
    d.table = "Club_Obj";
    d.symbolMode = 1;
    // The blank in front moves "{ClubObj}" from position 0 to 1, which is enough for the tag not
    // to count: linking club 34 then leaves the filter empty.
    d.viewOptions = " {ClubObj}{TypeID:4}";
    v.LoadDefinition(SaveViewFile(d));
    v.OnViewLink(0, 34);
    EXPECT_EQ(v.Core().Definition().filter, "");
    // "{TypeID:" first of all is not read: the view has no objects.
    d.viewOptions = "{TypeID:4}";
    v.LoadDefinition(SaveViewFile(d));
    EXPECT_EQ(v.CreateRowObject(), nullptr);
}

// The seeded "Clubx.sel" through the program's document opening: four ComView panes, the
// clubs beside members over types over items, linked as the plain frame links them.
TEST_F(ClubsView, TheSeededClubsWindowIsASplitDocumentOfLinkedPanes) {
    COlbemApp app;
    auto main = ShownMainWindow(app);
    AppDocuments* docs = AppDocuments::Install(app);
    const auto file = platform::PathMap::Root() / "Clubx.sel";
    // A file left over from an earlier run would make the next check open it, so it is removed
    // first to be sure that the missing file is what gets tested.
    std::filesystem::remove(file);
    EXPECT_EQ(OpenClubsDocument(*docs), nullptr); // missing: the caller's fallback

    platform::gui::Document* doc = nullptr;
    auto* frame = OpenSeededClubs(*docs, doc);
    ASSERT_NE(frame, nullptr);
    platform::gui::PumpPending();
    // The panes sit in nested splitters. The outer one has the clubs at (0, 0) and a SplitFrm at
    // (0, 1); that one has the members on top and a second SplitFrm below, which holds types over
    // items. Each cast is checked before the next level is opened.
    auto* clubsPane = dynamic_cast<ComView*>(frame->Splitter().GetPane(0, 0));
    auto* right = dynamic_cast<SplitFrm*>(frame->Splitter().GetPane(0, 1));
    ASSERT_NE(clubsPane, nullptr);
    ASSERT_NE(right, nullptr);
    auto* membersPane = dynamic_cast<ComView*>(right->GetPane(0, 0));
    auto* lower = dynamic_cast<SplitFrm*>(right->GetPane(1, 0));
    ASSERT_NE(membersPane, nullptr);
    ASSERT_NE(lower, nullptr);
    auto* typesPane = dynamic_cast<ComView*>(lower->GetPane(0, 0));
    auto* itemsPane = dynamic_cast<ComView*>(lower->GetPane(1, 0));
    ASSERT_NE(typesPane, nullptr);
    ASSERT_NE(itemsPane, nullptr);
    // Captioned as the clubs window, not after the pane that loaded last.
    EXPECT_EQ(frame->CaptionTitle(), "Clubs");
    // Opening the window again must return the same document, not a second one, and bring its
    // caption into the language asked for.
    EXPECT_EQ(OpenClubsDocument(*docs, platform::Language::Arabic), doc);
    platform::gui::PumpPending();
    EXPECT_EQ(frame->CaptionTitle(), "الأندية");
    EXPECT_EQ(frame->GetWindowText(), "الأندية");
    // The panes requery in the other language and back; the chosen club stays chosen.
    auto chosenClub = [&] {
        // With no selected row the text stays empty, so a lost selection shows up as a difference
        // from "34" and not as a read of row -1.
        const int row = clubsPane->List().GetNextSelectedItem(-1);
        std::string id;
        if (row >= 0)
            clubsPane->Core().FieldText(row, "ID", id);
        return id;
    };
    EXPECT_EQ(chosenClub(), "34");
    // The message goes first with 1 for Arabic and then with 0, so the window ends in English,
    // which the caption check after the loop relies on. SendMessage returns only when the message
    // has been handled, so the selection can be read at once.
    for (const int arabic : {1, 0}) {
        clubsPane->SendMessage(olbem::res::WmLanguageChanged, arabic, 0);
        EXPECT_EQ(chosenClub(), "34") << arabic;
    }
    EXPECT_EQ(frame->CaptionTitle(), "Clubs");
    EXPECT_EQ(clubsPane->ViewOptions(), "{Club}{TypeID:3}");
    EXPECT_EQ(itemsPane->ViewOptions(), "{ClubObj}{TypeID:4}");
    EXPECT_GT(clubsPane->width(), 150);

    EXPECT_EQ(Shown(*membersPane, "User_ID_STR"), (std::vector<std::string>{"member", "trader"}));
    EXPECT_EQ(Shown(*itemsPane, "ID"), (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(typesPane->Core().Definition().filter, "Club_ID = 34");
    for (int row = 0; row < clubsPane->Core().RecordCount(); ++row) {
        std::string id;
        clubsPane->Core().FieldText(row, "ID", id);
        if (id == "35") {
            clubsPane->SelectRecord(row);
            clubsPane->OnSymbolSelected(row);
        }
    }
    EXPECT_EQ(Shown(*membersPane, "User_ID_STR"), std::vector<std::string>{"analyst"});
    EXPECT_EQ(Shown(*itemsPane, "ID"), std::vector<std::string>{"104"});
    // Choosing a club changed nothing of the window: leaving it asks nothing.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(membersPane->List().IsSingleSelection());
    frame->resize(900, 480);
    platform::gui::PumpPending();
    platform::gui::GrabToPng(frame, std::string(QEB_SHOTS_DIR) + "/clubs-split-window-en.png");
    // The main window goes first, while the installed documents are still there for its child
    // frames to use. After this line frame, doc and the pane pointers must not be used. The file
    // is removed so that later tests do not find it.
    main.reset();
    AppDocuments::Uninstall();
    std::filesystem::remove(file);
}

// The seeded split clubs window's items pane goes through the popup a right click opens: the
// chosen item travels back as a posted command through the frame's routing.
TEST_F(ClubsView, ItemMenuCommandsReachTheItemThroughTheSplitFrame) {
    // The rights are set before the window opens, so that the item menu offers what an
    // administrator of club 34 may do. The port's fields are answers prepared for the dialogs that
    // New Vote and Edit will ask for.
    hub.privileges = {{34, 1}};
    port.form = {{"title1", "Q"}, {"text1", "Which?"}, {"opt1", "a"}};
    port.notesEng = "n";
    COlbemApp app;
    auto main = ShownMainWindow(app);
    AppDocuments* docs = AppDocuments::Install(app);
    const auto file = platform::PathMap::Root() / "Clubx.sel";
    platform::gui::Document* doc = nullptr;
    auto* frame = OpenSeededClubs(*docs, doc);
    ASSERT_NE(frame, nullptr);
    frame->resize(900, 480);
    platform::gui::PumpPending();
    auto* right = dynamic_cast<SplitFrm*>(frame->Splitter().GetPane(0, 1));
    ASSERT_NE(right, nullptr);
    auto* lower = dynamic_cast<SplitFrm*>(right->GetPane(1, 0));
    ASSERT_NE(lower, nullptr);
    auto* itemsPane = dynamic_cast<ComView*>(lower->GetPane(1, 0));
    ASSERT_NE(itemsPane, nullptr);

    struct Case {
        const char* item; // the menu text's start
        const char* call; // what the dialog port was asked, "" none
        const char* line; // the statement's start sent, "" none
    } cases[] = {
        {"New Vote", "voteform", "CommObjectSend?"},
        {"Hide", "", "Exec:Update Club_Obj set Flags = 1 where id = 101"},
        {"Edit", "notes Read me/", "Exec:Update Club_Obj set Note_Eng = 'n'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Both records are emptied for each case, so the last entry checked below can only come
        // from the command just chosen.
        port.calls.clear();
        hub.lines.clear();
        // The row is looked up by its ID for each case, so the test does not depend on where item
        // 101 stands in the list or on an earlier command leaving it there.
        int row = -1;
        for (int r = 0; r < itemsPane->Core().RecordCount(); ++r) {
            std::string id;
            itemsPane->Core().FieldText(r, "ID", id);
            if (id == "101")
                row = r;
        }
        ASSERT_GE(row, 0);
        itemsPane->List().SelectOnly(row);
        QRect cell;
        ASSERT_TRUE(itemsPane->List().GetItemRect(row, cell));
        const QPoint global = itemsPane->List().viewport()->mapToGlobal(cell.center());
        bool chosen = false;
        // The timer is queued before the event is sent because the popup waits inside that call:
        // the function runs from the popup's own event loop, when the menu is already open. A
        // failing ASSERT leaves only this function, and chosen staying false then stops the test
        // further down.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            for (QAction* a : popup->actions()) {
                // Owner-drawn: the text lives in the menu the action names.
                const quint64 place = a->data().toULongLong();
                platform::gui::MENUITEMINFO info;
                info.fMask = platform::gui::MIIM_STRING;
                platform::gui::GetMenuItemInfo(platform::gui::HMENU(place >> 32),
                                               std::uint32_t(place & 0xFFFFFFFF), true, info);
                // rfind with start 0 finds the text only at the very beginning, so this is a
                // prefix test that ignores a shortcut after the name. The first match wins; the
                // flag keeps a later item from being chosen as well.
                if (!chosen && info.text.rfind(c.item, 0) == 0) {
                    chosen = true;
                    popup->setActiveAction(a);
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QCoreApplication::sendEvent(popup, &enter);
                }
            }
            // Without a match the popup has to be closed here, or its loop would go on waiting for
            // a user and the test would hang.
            if (!chosen)
                popup->close();
        });
        // The event takes the same point twice, once in the pane's coordinates and once on the
        // screen. The point is the middle of the row's cell, so the click falls on item 101.
        QContextMenuEvent e(QContextMenuEvent::Mouse, itemsPane->mapFromGlobal(global), global);
        QCoreApplication::sendEvent(itemsPane, &e);
        // The popup only posts its command, so nothing has been carried out when sendEvent
        // returns. Pumping lets the command travel through the frame to the item.
        platform::gui::PumpPending();
        ASSERT_TRUE(chosen);
        if (*c.call) {
            ASSERT_FALSE(port.calls.empty());
            EXPECT_EQ(port.calls.back().rfind(c.call, 0), 0u) << port.calls.back();
        } else {
            EXPECT_TRUE(port.calls.empty());
        }
        ASSERT_FALSE(hub.lines.empty());
        EXPECT_EQ(hub.lines.back().rfind(c.line, 0), 0u) << hub.lines.back();
    }
    main.reset();
    AppDocuments::Uninstall();
    std::filesystem::remove(file);
}

// The member menu's texts, from the view's popup.
std::vector<std::string> MenuTexts(platform::gui::HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < platform::gui::GetMenuItemCount(menu); ++i) {
        platform::gui::MENUITEMINFO info;
        info.fMask = platform::gui::MIIM_STRING | platform::gui::MIIM_FTYPE;
        platform::gui::GetMenuItemInfo(menu, std::uint32_t(i), true, info);
        // A separator has no text and is written as "-", so the expected lists also fix where the
        // separators stand.
        texts.push_back(info.text.empty() ? "-" : info.text);
    }
    return texts;
}

TEST_F(ClubsView, MemberMenuInBothLanguages) {
    hub.privileges = {{34, 1}};
    auto frame = Open();
    ComView& m = *frame->Members();
    int row = -1;
    for (int r = 0; r < m.Core().RecordCount(); ++r) {
        std::string s;
        m.Core().FieldText(r, "User_ID_STR", s);
        if (s == "member")
            row = r;
    }
    ASSERT_GE(row, 0);
    int flags = 0;
    // The caller owns the menu that comes back and has to destroy it. The texts are copied into
    // strings, so they stay usable after that.
    platform::gui::HMENU en = m.BuildObjectMenu(row, &flags);
    ASSERT_NE(en, 0u);
    EXPECT_EQ(flags, 3); // New and Edit go; Delete stays
    EXPECT_EQ(MenuTexts(en),
              (std::vector<std::string>{"List", "-", "Delete\tDel", "-", "Send State", "Chat",
                                        "Get State", "Send Link", "Send Message", "Send Files"}));
    platform::gui::DestroyMenu(en);

    std::string error;
    ASSERT_TRUE(SwitchResourceLanguage(platform::Language::Arabic, &error)) << error;
    // The language lives in two places here, the resources and the hub, and both have to be
    // switched for an Arabic menu. The resources are back in English before the texts are
    // compared.
    hub.language = platform::Language::Arabic;
    platform::gui::HMENU ar = m.BuildObjectMenu(row, &flags);
    const auto texts = MenuTexts(ar);
    platform::gui::DestroyMenu(ar);
    ASSERT_TRUE(SwitchResourceLanguage(platform::Language::English, &error)) << error;
    EXPECT_EQ(texts, (std::vector<std::string>{"القائمة", "-", "حذف\tDel", "-", "ارسال الحالة",
                                               "محادثه", "استقبال الحالة", "ارسال رابط",
                                               "ارسال رساله", "ارسال ملف"}));
}

TEST_F(ClubsView, ObjectCommandRunsOnTheSelectedRowsAndIsSwallowedWithoutOne) {
    hub.option = 1;
    auto frame = Open();
    ComView& m = *frame->Members();
    // Row -1 clears the selection. The command must still report that it was handled, so that it
    // goes no further, while no line is sent.
    m.SelectRecord(-1);
    const int getState = Command("Get State^استقبال الحالة");
    EXPECT_TRUE(m.ExecuteCommand(std::uint32_t(getState)));
    EXPECT_TRUE(hub.lines.empty());
    m.List().SelectOnly(0);
    EXPECT_TRUE(m.ExecuteCommand(std::uint32_t(getState)));
    ASSERT_EQ(hub.lines.size(), 1u);
    EXPECT_EQ(hub.lines[0].rfind("StateReq:1", 0), 0u);
}

TEST_F(ClubsView, SlaveViewFiltersByTheOfficerKeyAndSelectsTheFirstReadyRow) {
    Table orders("SlaveOrders", {"ID", "Officer_ID", "State", "User_ID"});
    orders.Row({"1", "12", "L", "u1"});
    orders.Row({"2", "12", "X", "u2"});
    orders.Row({"3", "12", "R", "u3"});
    orders.Row({"4", "7", "R", "u4"});
    ObjView v;
    ViewDefinition d;
    d.table = "SlaveOrders";
    d.symbolMode = 1;
    d.viewOptions = "{Slave}";
    // One column is enough for the list, and the column count in listState is kept equal to the
    // number of columns in the definition.
    auto col = std::make_unique<ColumnDef>(0, "ID", "ID");
    d.columns.push_back(std::move(col));
    d.listState.columns = 1;
    // The definition is written to the layout's bytes and read back, so the view gets it in the
    // same form as from a stored layout.
    ASSERT_TRUE(v.LoadDefinition(SaveViewFile(d)));
    v.OpenQuery();
    struct Case {
        const char* key;
        const char* filter;
        const char* selected;
    };
    // For officer 12 the order in state L is filtered out, leaving 2 (X) and 3 (R); the first
    // ready one, 3, is selected and not simply the first row. The key is used as a number: "012"
    // gives 12, and "x' Or 1=1" gives 0, so none of its text gets into the filter and no row
    // matches.
    for (const Case& c : {Case{"12", "Officer_ID = 12 And State <> 'L'", "3"},
                          Case{"012", "Officer_ID = 12 And State <> 'L'", "3"},
                          Case{"x' Or 1=1", "Officer_ID = 0 And State <> 'L'", ""}}) {
        std::string key = c.key;
        // With link kind 0 this view takes the address of a std::string, so key has to live until
        // the call returns. The club panes get a plain number through the same parameter.
        v.OnViewLink(0, reinterpret_cast<std::intptr_t>(&key));
        EXPECT_EQ(v.Core().Definition().filter, c.filter) << c.key;
        std::string id;
        if (!v.List().GetSelectedItems().empty())
            v.Core().FieldText(v.List().GetSelectedItems()[0], "ID", id);
        EXPECT_EQ(id, c.selected) << c.key;
    }
}

// A broker logon links a list by its officer (never a type D one, never an unknown address);
// a view without columns takes the data folder's layout; refused rights gray their items.
TEST_F(ClubsView, BrokerLinkDefaultLayoutAndRights) {
    Table orders("SlaveOrders", {"ID", "Officer_ID", "State", "User_ID"});
    orders.Row({"1", "12", "L", "u1"});
    orders.Row({"3", "12", "R", "u3"});
    orders.Row({"4", "7", "R", "u4"});
    ViewDefinition d;
    d.table = "SlaveOrders";
    d.symbolMode = 1;
    d.viewOptions = "{List}";
    d.columns.push_back(std::make_unique<ColumnDef>(0, "ID", "ID"));
    d.listState.columns = 1;
    struct Services : GridActionServices {
        int SendToServer(const std::string&) override { return 1; }
        std::vector<std::uint8_t> ReadLayout(const std::string& name) override {
            asked.push_back(name);
            return layout;
        }
        bool HasRight(const std::string& right) override {
            rights.push_back(right);
            return right != "Club_Obj.Delete" && right != "ExcelLink.View";
        }
        std::vector<std::uint8_t> layout;
        std::vector<std::string> asked, rights;
    } services;
    services.layout = SaveViewFile(d);
    // The program now holds a pointer to this local object. It is set back to null at the end of
    // the test, before services is destroyed.
    SetGridActionServices(&services);

    ObjView v;
    // The view has no columns of its own, so it asks for the default layout by name and takes the
    // table and query from it. The view after it already has a column, and the number of requests
    // must stay at one.
    v.InitialUpdate();
    EXPECT_EQ(services.asked, std::vector<std::string>{"VeskOrderTmp2.sav"});
    ASSERT_EQ(v.Core().Definition().table, "SlaveOrders");
    EXPECT_EQ(v.Core().RecordCount(), 3);
    ObjView withColumns;
    withColumns.LoadDefinition(SaveViewFile(d));
    withColumns.InitialUpdate();
    EXPECT_EQ(services.asked.size(), 1u); // its own columns kept

    struct Logon : OfficerLogon {
        std::string id;
        bool typeD = false;
        std::string LinkedOfficerId() const override { return id; }
        bool IsTypeDOfficer() const override { return typeD; }
    } officer, typeD, gone;
    officer.id = "12";
    typeD.id = "2001";
    typeD.typeD = true;
    // A logon is registered under its own address as the key; passing null for the second argument
    // takes the entry out again.
    RegisterOfficerLogon(&officer, &officer);
    RegisterOfficerLogon(&typeD, &typeD);
    // Link kind 1 carries a logon's address. The view acts on it only if it is registered, so the
    // address of gone is ignored, and a registered type D officer is ignored too. Both calls must
    // leave the filter empty.
    v.OnViewLink(1, reinterpret_cast<std::intptr_t>(&typeD));
    v.OnViewLink(1, reinterpret_cast<std::intptr_t>(&gone)); // never registered
    EXPECT_EQ(v.Core().Definition().filter, "");
    v.OnViewLink(1, reinterpret_cast<std::intptr_t>(&officer));
    EXPECT_EQ(v.Core().Definition().filter, "Officer_ID = 12 And State <> 'L'");
    EXPECT_EQ(v.Core().Definition().followedSymbol, "12");
    // Of the three orders one is in state L and one belongs to officer 7, which leaves only order
    // 3.
    EXPECT_EQ(v.Core().RecordCount(), 1);
    RegisterOfficerLogon(&officer, nullptr);
    RegisterOfficerLogon(&typeD, nullptr);
    ObjView plain; // neither "{Slave}" nor "{List}"
    d.viewOptions = "";
    plain.LoadDefinition(SaveViewFile(d));
    // The officer is registered again for this check, so the empty filter can only come from the
    // view's options and not from an unknown address. He is taken out right after the call, before
    // the local object goes.
    RegisterOfficerLogon(&officer, &officer);
    plain.OnViewLink(1, reinterpret_cast<std::intptr_t>(&officer));
    RegisterOfficerLogon(&officer, nullptr);
    EXPECT_EQ(plain.Core().Definition().filter, "");

    // A club pane's items: Edit allowed, Delete refused by the rights question.
    hub.privileges = {{34, 1}};
    auto frame = Open();
    ComView& items = *frame->Items();
    // Opening the window may have asked for rights of its own, so the list is emptied to keep only
    // the questions asked while the menu is built.
    services.rights.clear();
    platform::gui::HMENU menu = items.BuildObjectMenu(0);
    EXPECT_NE(std::find(services.rights.begin(), services.rights.end(), "ExcelLink.View"),
              services.rights.end());
    auto state = [&](std::uint32_t id) {
        return platform::gui::GetMenuState(menu, id, platform::gui::MF_BYCOMMAND);
    };
    EXPECT_TRUE(state(res::ID_COND_EXCELLINK) & platform::gui::MF_GRAYED);
    EXPECT_FALSE(state(res::ID_WSOBJ_EDIT) & platform::gui::MF_GRAYED);
    // An id that is not in the menu gives 0xFFFFFFFF, in which the grayed bit is set as well.
    // Without this check a missing Delete item would pass for a grayed one in the next line.
    EXPECT_NE(state(res::ID_WSOBJ_DELETE), 0xFFFFFFFFu);
    EXPECT_TRUE(state(res::ID_WSOBJ_DELETE) & platform::gui::MF_GRAYED);
    platform::gui::DestroyMenu(menu);
    SetGridActionServices(nullptr);
}

TEST_F(ClubsView, MembersDraggedOntoAnotherClubAreAddedToIt) {
    // The user has rights in club 35 only. That makes 35 a place to drop members and 34 not,
    // although the members come from 34.
    hub.privileges = {{35, 1}};
    auto frame = Open();
    ComView& members = *frame->Members();
    ComView& clubsPane = *frame->Clubs();
    // SelectOnly leaves one row selected, and SetItemState then adds the second without clearing
    // it, so both members of club 34 are dragged together.
    members.List().SelectOnly(0);
    members.List().SetItemState(1, platform::gui::LVIS_SELECTED, platform::gui::LVIS_SELECTED);
    // The list reports a row's rectangle in its viewport's coordinates while the drag methods take
    // points of the whole view, so the centre is mapped across. A value that is not found gives
    // (-1, -1), which lies on no row.
    auto rowPoint = [](ComView& v, const char* field, const char* value) {
        for (int row = 0; row < v.Core().RecordCount(); ++row) {
            std::string s;
            v.Core().FieldText(row, field, s);
            if (s == value) {
                QRect r;
                v.List().GetItemRect(row, r);
                return v.List().viewport()->mapTo(&v, r.center());
            }
        }
        return QPoint(-1, -1);
    };
    int overClub35 = -1, overClub34 = -1, overOwnPane = -1;
    bool dropped = false;
    std::string payload;
    // The function stands in for the mouse: BeginDrag calls it with the drag's data. Hovering,
    // dropping and reading the payload all happen inside it, because the dragged objects exist
    // only while the drag runs.
    platform::gui::SetDragLoop([&](QMimeData* data, int, QWidget*) {
        const platform::gui::DataObject d(data);
        overClub35 = clubsPane.ObjectDragOver(d, rowPoint(clubsPane, "ID", "35"), 0);
        overClub34 = clubsPane.ObjectDragOver(d, rowPoint(clubsPane, "ID", "34"), 0);
        overOwnPane = members.ObjectDragOver(d, rowPoint(members, "User_ID_STR", "member"), 0);
        bool taken = false;
        clubsPane.ObjectDrop(d, rowPoint(clubsPane, "ID", "35"), 0, taken);
        dropped = taken;
        payload = d.GetData(platform::gui::RegisterClipboardFormat("WsObj")).value_or("");
    });
    members.BeginDrag(0, QRect());
    // The function refers to local variables of this test, so it is removed as soon as the drag is
    // over.
    platform::gui::SetDragLoop(nullptr);
    EXPECT_EQ(overClub35, platform::gui::DROPEFFECT_COPY);
    EXPECT_EQ(overClub34, platform::gui::DROPEFFECT_NONE);  // no rights there
    EXPECT_EQ(overOwnPane, platform::gui::DROPEFFECT_NONE); // its own objects
    EXPECT_TRUE(dropped);
    // Each member sends its own statement, and their order is not part of the test, so a sorted
    // copy is compared.
    std::vector<std::string> lines = hub.lines;
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"ExecProc:Begin Club_Add_User(35, 'member'); End;",
                                        "ExecProc:Begin Club_Add_User(35, 'trader'); End;"}));
    // Once the drag ended its objects are gone: the same payload names nothing.
    ASSERT_FALSE(payload.empty());
    std::unique_ptr<QMimeData> again(
        platform::gui::MakeDragData({{platform::gui::RegisterClipboardFormat("WsObj"), payload}}));
    EXPECT_EQ(ObjView::DraggedChain(platform::gui::DataObject(again.get())), nullptr);
}

struct ViewDocument : platform::gui::Document {
    void Serialize(platform::Archive& ar) override { ar.WriteString("VIEW"); }
};

TEST_F(ClubsView, DocumentDroppedOnALoggedMemberGoesToThatMember) {
    auto frame = Open();
    ComView& m = *frame->Members();
    port.name = "Market"; // the upload parameters dialog's answer
    ViewDocument doc;
    doc.SetTitle("Market");
    const std::uint32_t format = platform::gui::RegisterClipboardFormat("_MainDoc");
    std::unique_ptr<QMimeData> drag(platform::gui::MakeDragData({{format, MainDocPayload(doc)}}));
    const platform::gui::DataObject data(drag.get());
    // As in the test above, the row's centre is mapped from the viewport to the view, whose
    // coordinates the drag methods expect.
    auto pointOf = [&](int row) {
        QRect r;
        m.List().GetItemRect(row, r);
        return m.List().viewport()->mapTo(&m, r.center());
    };
    // Over a row whose member is logged on: a copy, and the row gets the selection.
    EXPECT_EQ(m.ObjectDragOver(data, pointOf(0), 0), platform::gui::DROPEFFECT_COPY);
    EXPECT_EQ(m.List().GetSelectedItems(), std::vector<int>{0});
    // Shift leaves it to the grid; no row, nothing.
    EXPECT_EQ(m.ObjectDragOver(data, pointOf(0), platform::gui::MK_SHIFT), -1);
    // The point lies far below the two member rows. With no member under the pointer there is
    // nobody to send the document to.
    EXPECT_EQ(m.ObjectDragOver(data, QPoint(5, 390), 0), platform::gui::DROPEFFECT_NONE);

    // Taken is what says that the view has dealt with the drop; the returned false does not mean
    // that it was refused.
    bool taken = false;
    EXPECT_FALSE(m.ObjectDrop(data, pointOf(0), 0, taken));
    EXPECT_TRUE(taken);
    ASSERT_EQ(hub.lines.size(), 1u);
    EXPECT_EQ(hub.lines[0].rfind("ObjectSend2?", 0), 0u);
    EXPECT_NE(hub.lines[0].find("|Name_Eng=Market;Club_ID=34;Owner_id=0;Type_ID=3;|"),
              std::string::npos);
    Grant();
    // Sending has two steps: the object's description goes out at the drop, and the line naming
    // the receiver follows only after Grant. The receiver is the numeric User_ID of the row
    // dropped on, so it is read from that row and does not depend on the list's order.
    std::string userId;
    m.Core().FieldText(0, "User_ID", userId);
    EXPECT_EQ(hub.lines[1], "UserID:" + userId);

    // A stale document id takes nothing and shows no effect.
    std::string bytes = MainDocPayload(doc);
    // The changed byte belongs to the document's id within the payload, so the bytes still have
    // the right length but name another document.
    bytes[8] = char(bytes[8] + 1);
    std::unique_ptr<QMimeData> stale(platform::gui::MakeDragData({{format, bytes}}));
    EXPECT_EQ(m.ObjectDragOver(platform::gui::DataObject(stale.get()), pointOf(0), 0),
              platform::gui::DROPEFFECT_NONE);
}

// The upload dialogs ------------------------------------------------------------------------

class UploadDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        std::string error;
        ASSERT_TRUE(InstallProgramResources(&error)) << error;
        // Refusals are collected as "caption: text" in place of being shown, so OnOK does not wait
        // for a user. The function holds this fixture's address, which is why TearDown has to
        // remove it.
        SetDialogRefusal([this](const std::string& t, const std::string& c) {
            refusals.push_back(c + ": " + t);
        });
        // The folder list is shared by the upload dialogs and outlives them. It is reset before
        // and after each test so that folders found in one do not turn up in the next.
        UploadDlg::ResetFolders();
    }
    void TearDown() override {
        SetDialogRefusal(nullptr);
        UploadDlg::ResetFolders();
    }
    std::vector<std::string> refusals;
};

TEST_F(UploadDialogs, NamesAreCheckedAndRefusalsKeepTheDialogOpen) {
    struct Case {
        std::string name;
        int linkMode;
        std::string extra;
        std::string refusal; // empty: accepted
    };
    std::vector<Case> cases = {
        {"", 0, "", "Data Missing: Please Enter Name"},
        {"   ", 0, "", "Data Missing: Please Enter Name"},
        {"My view", 0, "", ""},
        {"Site", 1, "  ", "Data Missing: Please Enter Link name"},
        {"Site", 1, " http://x/ ", ""},
    };
    // Each special character gets a case of its own, placed between two letters so that trimming
    // cannot remove it. The size check below makes sure that the list has not shrunk and quietly
    // dropped some of these cases.
    for (char c : std::string(UploadDlg::kSpecialCharacters))
        cases.push_back({std::string("a") + c + "b", 0, "",
                         "Invalid characters: Name should not have special characters"});
    ASSERT_EQ(std::string(UploadDlg::kSpecialCharacters).size(), 16u);
    for (const Case& c : cases) {
        refusals.clear();
        UploadDlg d;
        d.linkMode = c.linkMode;
        d.name = c.name;
        d.extra = c.extra;
        ASSERT_TRUE(d.Create());
        d.OnOK();
        // Only the first refusal is compared; an accepted dialog must have none, which reads as
        // the empty text.
        EXPECT_EQ(refusals.empty() ? std::string() : refusals[0], c.refusal)
            << "[" << c.name << "]";
        if (c.refusal.empty()) {
            EXPECT_EQ(d.name, std::string(platform::TrimBlanks(c.name)));
            if (c.linkMode) {
                EXPECT_EQ(d.extra, "http://x/");
            }
        }
    }
}

TEST_F(UploadDialogs, FoldersComeFromUserObjectsAndOnlyAChosenOneIsTaken) {
    // A folder is the part of an object's name before the dot, so "Charts.Daily" and
    // "Charts.Weekly" together give one "Charts". "Secret.One" is left out because its flags value
    // is 1, and ".hidden", with its dot at the very start, is taken whole.
    Table uobj("UObj", {"Name", "flags"});
    uobj.Row({"Charts.Daily", "0"});
    uobj.Row({"Charts.Weekly", "0"});
    uobj.Row({"Secret.One", "1"});
    uobj.Row({".hidden", "0"});
    EXPECT_EQ(UploadDlg::Folders(), (std::set<std::string>{".hidden", "Charts"}));

    UploadDlg d;
    // A name is needed even though the test is about folders, because OnOK refuses a dialog
    // without one before anything is stored.
    d.name = "x";
    ASSERT_TRUE(d.Create());
    auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(res::IDC_UPLOAD_FOLDER_COMBO));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), -1); // "Zorv" is none of them
    d.OnOK();
    EXPECT_EQ(d.folder, "Zorv");

    UploadDlg chosen;
    chosen.folder = "ch"; // the list's search: the start, any case
    chosen.name = "x";
    ASSERT_TRUE(chosen.Create());
    combo = qobject_cast<QComboBox*>(chosen.GetDlgItem(res::IDC_UPLOAD_FOLDER_COMBO));
    EXPECT_EQ(combo->currentText().toStdString(), "Charts");
    chosen.OnOK();
    EXPECT_EQ(chosen.folder, "Charts");

    UploadDlg typed;
    typed.name = "x";
    ASSERT_TRUE(typed.Create());
    combo = qobject_cast<QComboBox*>(typed.GetDlgItem(res::IDC_UPLOAD_FOLDER_COMBO));
    // Text typed into the box selects no entry, so OK leaves the folder at its default, "Zorv",
    // and does not create "Mine".
    combo->setEditText("Mine");
    typed.OnOK();
    EXPECT_EQ(typed.folder, "Zorv");
}

// OK takes what was typed: the club commands read the fields once the dialog has ended.
TEST_F(UploadDialogs, SmallDialogsKeepWhatWasTypedWhenOkEndsThem) {
    Upload2Dlg u;
    u.linkMode = 1;
    u.name = "proposed";
    ASSERT_TRUE(u.Create());
    u.SetDlgItemText(res::IDC_UPLOAD2_NAME_EDIT, "Zorvan_Title$$");
    u.SetDlgItemText(res::IDC_UPLOAD2_EXTRA_EDIT, "https://example.com/a");
    // OK is sent as the command a button press would send, so the whole path from command to
    // stored fields is used, where the tests above call OnOK directly.
    u.SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
    EXPECT_EQ(u.name, "Zorvan_Title$$");
    EXPECT_EQ(u.extra, "https://example.com/a");

    UserIDDlg id;
    ASSERT_TRUE(id.Create());
    id.SetDlgItemText(res::IDC_USER_ID_USER_ID_EDIT, "sara");
    id.SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
    EXPECT_EQ(id.userId, "sara");

    CommMan cm;
    ASSERT_TRUE(cm.Create());
    cm.SetDlgItemText(res::IDC_COMM_MAN_PAGE_EDIT, "Zorv.Page");
    cm.CheckDlgButton(res::IDC_COMM_MAN_REMOVE_CHECK, 1);
    // Setting one button does not clear its neighbour, so Show is switched off by hand before Hide
    // is switched on. The stored number is the position in the pair: 0 for Show, 1 for Hide.
    cm.CheckDlgButton(res::IDC_COMM_MAN_SHOW_RADIO, 0);
    cm.CheckDlgButton(res::IDC_COMM_MAN_HIDE_RADIO, 1);
    cm.SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
    EXPECT_EQ(cm.pageName, "Zorv.Page");
    EXPECT_EQ(cm.remove, 1);
    EXPECT_EQ(cm.showOrHide, 1);

    // Cancel keeps the values the caller gave.
    Upload2Dlg cancelled;
    cancelled.name = "proposed";
    ASSERT_TRUE(cancelled.Create());
    // The new text is in the control when Cancel arrives, so the unchanged name shows that ending
    // this way skips the copy from controls to members.
    cancelled.SetDlgItemText(res::IDC_UPLOAD2_NAME_EDIT, "typed");
    cancelled.SendMessage(platform::gui::WM_COMMAND, platform::gui::IDCANCEL, 0);
    EXPECT_EQ(cancelled.name, "proposed");
}

TEST_F(UploadDialogs, SmallDialogsTakeAnythingAndShowTheirFields) {
    Upload2Dlg u;
    u.name = "New Link";
    ASSERT_TRUE(u.Create());
    // The link field can be used only in link mode; a plain name leaves it disabled.
    EXPECT_FALSE(u.GetDlgItem(res::IDC_UPLOAD2_EXTRA_EDIT)->isEnabled());
    Upload2Dlg link;
    link.linkMode = 1;
    ASSERT_TRUE(link.Create());
    EXPECT_TRUE(link.GetDlgItem(res::IDC_UPLOAD2_EXTRA_EDIT)->isEnabled());

    UserIDDlg id;
    id.caption = "Add Friend";
    ASSERT_TRUE(id.Create());
    EXPECT_EQ(id.windowTitle().toStdString(), "Add Friend");
    id.SetDlgItemText(res::IDC_USER_ID_USER_ID_EDIT, "sara");
    // UpdateData(true) copies the controls into the members while the dialog stays open, so the
    // transfer is tested apart from OK.
    id.UpdateData(true);
    EXPECT_EQ(id.userId, "sara");

    CommMan cm;
    // The value is set before Create, which has to carry it into the radio buttons; reading it
    // back later must give the same 1.
    cm.showOrHide = 1;
    ASSERT_TRUE(cm.Create());
    EXPECT_TRUE(cm.IsDlgButtonChecked(res::IDC_COMM_MAN_HIDE_RADIO));
    cm.CheckDlgButton(res::IDC_COMM_MAN_REMOVE_CHECK, 1);
    cm.UpdateData(true);
    EXPECT_EQ(cm.remove, 1);
    EXPECT_EQ(cm.showOrHide, 1);
    platform::gui::GrabToPng(&u, std::string(QEB_SHOTS_DIR) + "/upload2-en.png");
}

} // namespace
