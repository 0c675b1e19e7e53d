/*
 * Checks what menus clubs, their items and their members offer, which drops they accept and which
 * statements they send. Most tests are tables: each row puts rights into the fake hub, builds
 * fresh objects and compares the whole menu as one string along with the result code. Rights come
 * from two places, the hub's number for the club and its general option, and the rows vary them
 * separately. The last tests compare the exact lines that deletes send and the field line built
 * from a registered record set.
 */
#include <gtest/gtest.h>

#include "workstation/community/clubs/WsObj.h"
#include "workstation/community/clubs/tests/ClubFixture.h"

namespace {

using namespace olbem::clubs;

// Flattens a menu into one string, with "-" for a separator and "|" before each item. A single
// comparison thus covers the items, their order and the absence of others; command ids are
// ignored.
struct TextMenu : ObjectMenu {
    void AppendSeparator() override { items += "-"; }
    void AppendItem(std::uint32_t, const std::string& text) override { items += "|" + text; }
    std::string items;
};

class ClubMenus : public clubtest::ClubTest {};

TEST_F(ClubMenus, ClubAndItemMenusFollowTheRights) {
    struct Case {
        int clubPrivs;
        long option;
        int clientId, flags, itemFlags;
        const char* club;
        int clubResult;
        const char* item;
        int itemResult;
    };
    // Either club right 1 or option 1 gives the administrator menu and result 1; the rows without
    // them give 7. Add User appears in the first row but goes when the client id is 5 (third row)
    // or the club's flags are 8 (second row). Item flag 1 turns Hide into Show.
    const Case cases[] = {
        {1, 0, 0, 0, 0, "-|Add User|Post Link|Post Message|Upload", 1, "-|Hide|New Vote", 1},
        {0, 1, 0, 8, 1, "-|Post Link|Post Message|Upload", 1, "-|Show|New Vote", 1},
        {1, 0, 5, 0, 0, "-|Post Link|Post Message|Upload", 1, "-|Hide|New Vote", 1},
        {0, 0, 5, 0, 0, "-|Add Friend", 7, "-", 7},
        {0, 0, 0, 0, 0, "-", 7, "-", 7},
        {2, 0, 0, 0, 0, "-", 7, "-", 7}, // bit 0 alone makes an administrator
    };
    for (const Case& c : cases) {
        hub.privileges = {{34, c.clubPrivs}};
        hub.option = c.option;
        // New objects for each row keep fields of an earlier row from leaking into the next. The
        // id must be 34, the club the rights above were given for.
        Club club;
        club.SetId(34);
        club.m_clientId = c.clientId;
        club.m_flags = c.flags;
        TextMenu m;
        EXPECT_EQ(club.BuildMenu(m, 0), c.clubResult) << c.club;
        EXPECT_EQ(m.items, c.club);

        ClubObj item;
        item.m_clubId = 34;
        item.m_flags = c.itemFlags;
        TextMenu mi;
        EXPECT_EQ(item.BuildMenu(mi, 0), c.itemResult) << c.item;
        EXPECT_EQ(mi.items, c.item);
    }
}

TEST_F(ClubMenus, MemberMenuOverRolesClientClubsAndTheChatMarker) {
    // Club 34 has client 0 and club 50 has client 9, which makes 50 a client club. Club 77, used
    // in the last row, is left out on purpose.
    clubtest::Club2Table club2({{34, 0}, {50, 9}});
    struct Case {
        const char* what;
        long club;
        int clubPrivs;
        long option;
        const char* user; // the member's login name; "admin" is me
        const char* logged;
        int privs;
        int chatOpen;
        const char* items;
        int result;
    };
    // Rows with an empty logged field offer at most the Set or Revoke item, and which of the two
    // depends on the member's own privs: 0 gives Set, 1 gives Revoke. The user "admin" equals the
    // hub's user, so the rows for "me" lack both that item and Remove Friend. Club 50 gives result
    // 7 even to administrators, while 77, having no row in Club2, is treated like an ordinary club
    // and gives 3.
    const Case cases[] = {
        {"club admin, member on", 34, 1, 0, "ali", "L", 0, 0,
         "-|Send State|Chat|Get State|Send Link|Send Message|Send Files", 3},
        {"general admin, member on", 34, 0, 1, "ali", "L", 0, 0,
         "-|Send State|Chat|Get State|Send Link|Send Message|Send Files|Set Admin", 3},
        {"general admin, admin member off", 34, 0, 1, "ali", "", 1, 0, "-|Revoke Admin", 3},
        {"general admin, me", 34, 0, 1, "admin", "L", 1, 0,
         "-|Send State|Chat|Get State|Send Link|Send Message|Send Files", 3},
        {"member, chat pending", 34, 0, 0, "ali", "L", 0, 1, "-|Send State", 7},
        {"member, member off", 34, 0, 0, "ali", "", 0, 0, "-", 7},
        {"client club, plain member", 50, 0, 0, "ali", "L", 0, 0,
         "-|Send State|Chat|Send Link|Send Message|Send Files|Remove Friend", 7},
        {"client club, me", 50, 0, 0, "admin", "L", 0, 0,
         "-|Send State|Chat|Send Link|Send Message|Send Files", 7},
        {"client club, club admin only", 50, 1, 0, "ali", "L", 0, 0,
         "-|Send State|Chat|Get State|Send Link|Send Message|Send Files", 7},
        {"client club, general admin", 50, 0, 1, "ali", "", 1, 0, "-|Revoke Client Admin", 7},
        {"client club, general admin, plain", 50, 0, 1, "ali", "", 0, 0, "-|Set Client Admin", 7},
        {"client club unknown to Club2", 77, 0, 1, "ali", "", 0, 0, "-|Set Admin", 3},
    };
    for (const Case& c : cases) {
        hub.privileges = {{c.club, c.clubPrivs}};
        hub.option = c.option;
        hub.chatOpen = c.chatOpen;
        ClubUser u;
        u.m_clubId = static_cast<std::int32_t>(c.club);
        u.m_userIdStr = c.user;
        u.m_logged = c.logged;
        u.m_defaultPrivs = c.privs;
        TextMenu m;
        EXPECT_EQ(u.BuildMenu(m, 0), c.result) << c.what;
        EXPECT_EQ(m.items, c.items) << c.what;
    }
}

TEST_F(ClubMenus, MenusShowTheArabicHalves) {
    // The language is read through the hub while the menu is built, so it must be set before
    // BuildMenu. Right 1 on club 34 gives the same four items as the first row of the rights
    // table.
    hub.language = platform::Language::Arabic;
    hub.privileges = {{34, 1}};
    Club club;
    club.SetId(34);
    TextMenu m;
    club.BuildMenu(m, 0);
    EXPECT_EQ(m.items, "-|اضافه عضو|تحميل رابط|تحميل رساله|تحميل");
}

TEST_F(ClubMenus, DropsAreAcceptedByRightsAndKind) {
    ZorvanDocument doc;
    ClubUser same, other;
    same.m_clubId = 34;
    other.m_clubId = 35;
    // The rights that offer Upload on a club's and an item's menu also take the drop there.
    struct Case {
        const char* what;
        int clubPrivs;
        long option;
        int doc, sameMember, otherMember;
    };
    // A club takes a member from another club (35) but not one of its own (34), even for an
    // administrator. Right 2 leaves bit 0 clear and therefore counts as no administrator.
    const Case cases[] = {
        {"club administrator", 1, 0, 1, 0, 1},
        {"general administrator", 0, 1, 1, 0, 1},
        {"no administrator", 0, 0, 0, 0, 0},
        {"bit 1 alone", 2, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub.privileges = {{34, c.clubPrivs}};
        hub.option = c.option;
        Club club;
        club.SetId(34);
        EXPECT_EQ(club.CanAccept(&doc), c.doc);
        EXPECT_EQ(club.CanAccept(&same), c.sameMember);
        EXPECT_EQ(club.CanAccept(&other), c.otherMember);
        ClubObj item;
        item.m_clubId = 34;
        EXPECT_EQ(item.CanAccept(&doc), c.doc);
        // An item refuses a member whatever the rights are; it takes only the document in this
        // table.
        EXPECT_EQ(item.CanAccept(&other), 0);
        TextMenu clubMenu, itemMenu;
        // Ties the two rules together: the menu's administrator result 1 must occur exactly when
        // the document drop is accepted.
        EXPECT_EQ(club.BuildMenu(clubMenu, 0) == 1, c.doc == 1);
        EXPECT_EQ(item.BuildMenu(itemMenu, 0) == 1, c.doc == 1);
    }
    hub.privileges = {{34, 1}};
    hub.option = 0;
    // The right is held for club 34 only, so club 35 finds no entry in the hub and refuses the
    // document.
    Club notMine;
    notMine.SetId(35);
    EXPECT_EQ(notMine.CanAccept(&doc), 0);

    ClubUser on, off;
    // The two members differ only in this field: a member who is not logged on can't take a
    // document.
    on.m_logged = "L";
    EXPECT_EQ(on.CanAccept(&doc), 1);
    EXPECT_EQ(off.CanAccept(&doc), 0);
}

TEST_F(ClubMenus, DeletesAndStatementsGoAsExecLines) {
    Club club;
    EXPECT_EQ(club.Delete(), 0); // id 0 sends nothing
    club.SetId(34);
    EXPECT_EQ(club.Delete(), 1);
    WsOBJ plain;
    EXPECT_EQ(plain.Delete(), 0); // no link name
    ZorvanDocument doc;
    EXPECT_EQ(doc.Execute("x"), 0);
    EXPECT_EQ(doc.SendRaw("x"), 0);
    ClubObj item;
    item.SetId(8);
    EXPECT_EQ(item.Delete(), 1);
    // The full list is compared, so this also proves that the calls above that answered 0 sent
    // nothing.
    EXPECT_EQ(hub.lines, (std::vector<std::string>{"Exec:Delete from Club where ID = 34",
                                                   "Exec:Delete from Club_Obj where ID = 8"}));
}

TEST_F(ClubMenus, PlainServerObjectStillSoftDeletesIdZero) {
    // Uses the base class's own Delete, given just a link name and a table. Unlike Club, it does
    // not stop at id 0, and it marks the row as deleted instead of removing it.
    struct Linked : WsOBJ {
        Linked() {
            m_linkName = "Main";
            m_table = "Club_Obj";
        }
    } o;
    EXPECT_EQ(o.Delete(), 1);
    EXPECT_EQ(hub.lines.back(), "Exec:Update Club_Obj Set Deleted = 1 where ID = 0");
}

TEST_F(ClubMenus, FieldValuesLineWritesCodesAndSkipsUnknownColumns) {
    // The column numbers become the codes in the line. Only these three columns exist, so the
    // club's other fields have no code and are left out.
    kelmora::WRset set;
    set.AddColumn(1, "ID", 1);
    set.AddColumn(11, "Name_Eng", 0);
    set.AddColumn(17, "Flags", 1);
    kelmora::WRset::Register(&set, "Club");
    Club club;
    club.SetId(3);
    club.m_nameEng = "It's";
    club.m_flags = 2;
    std::string line, key;
    EXPECT_EQ(club.GetFieldValuesLine(line, key), 1);
    // set is a local, so its name must be withdrawn before the test ends. It happens ahead of the
    // checks, while the line is already built.
    kelmora::WRset::Unregister("Club");
    // The quote inside the name is doubled, as SQL text needs, and numbers stand without quotes.
    EXPECT_EQ(line, "1=3;11='It''s';17=2;");
    EXPECT_EQ(key, "");
}

} // namespace
