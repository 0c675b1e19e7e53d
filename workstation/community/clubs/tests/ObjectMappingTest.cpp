/*
 * Checks how club objects become SQL texts, markup and XML, how they load from a row, and how they
 * are created by type id, reference counted and offered as menu items. Sample supplies the flag
 * combinations for the SQL tests, MapRow plays the row of a query and RecordingMenu keeps what was
 * appended to it. The tests that create objects by type id call RegisterCommunityTypes first.
 * Field lists belong to a type and command ids to the whole program, so the code here allows for
 * entries that already exist.
 */
#include "workstation/community/clubs/DbObj.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "workstation/community/clubs/WsObj.h"
#include "workstation/community/clubs/tests/ClubFixture.h"

namespace {

using namespace olbem::clubs;

// A type of this test with every kind and flag, so the SQL texts have something to skip.
class Sample : public DbObj {
    QEB_DECLARE_SERIAL(Sample)
public:
    static constexpr int kType = 40;
    Sample() {
        m_typeId = kType;
        m_table = "Sample";
        // Each Declare call returns an index that AddField uses to tie a column to a member. The
        // calls run in every constructor because they take the addresses of this object's own
        // members.
        const int id = DeclareInt(&m_id), count = DeclareInt(&count_), pid = DeclareInt(&pid_);
        const int name = DeclareText(&name_);
        const int price = DeclareDouble(&price_);
        // The list is shared by all Samples, so only the first one fills it. Without this check
        // the two Samples of the insert and update test would leave more than the six fields
        // expected there.
        if (GetTypeFields(kType).params.empty()) {
            AddField("ID", 3, id, XParam::kKey);
            AddField("Name", 1, name, XParam::kInsert | XParam::kUpdate);
            AddField("Count", 2, count, XParam::kInsert | XParam::kUpdate);
            // Without kUpdate the price appears in an insert, but a changed price alone gives no
            // update.
            AddField("Price", 4, price, XParam::kInsert);
            // Shares the index of Name, but its kind 9 yields an empty text, so the column stays
            // out of both statements in spite of its flags.
            AddField("Odd", 9, name, XParam::kInsert | XParam::kUpdate);
            // Carries neither the insert nor the update flag; its value is read through
            // GetParentId.
            AddField("Pid", 2, pid, XParam::kParent);
        }
    }
    std::string name_;
    std::int32_t count_ = 0, pid_ = 0;
    double price_ = 0;
};
QEB_IMPLEMENT_SERIAL_NAMED(Sample, DbObj, "SampleObj", 0)

struct MapRow : RowReader {
    std::map<std::string, std::string> values;
    // A column that the test did not supply reads as an empty text, not as an error.
    std::string GetText(const std::string& c) const override {
        auto it = values.find(c);
        return it == values.end() ? std::string() : it->second;
    }
};

TEST(ObjectValues, TextsAreQuotedNumbersInTheCLocale) {
    Sample s;
    struct Case {
        const char* column;
        std::string expected;
    };
    s.name_ = "O'Neil";
    s.count_ = -3;
    s.SetId(12);
    s.price_ = 1.5;
    // The lower-case "price" must find the column declared as "Price", so the lookup ignores case.
    // Doubles are written with six decimals.
    for (const Case& c : {Case{"Name", "'O''Neil'"}, Case{"Count", "-3"}, Case{"ID", "12"},
                          Case{"price", "1.500000"}, Case{"Odd", ""}}) {
        const XParam* p = s.FindField(c.column);
        ASSERT_NE(p, nullptr) << c.column;
        // Preset so that the empty result for Odd proves that ValueText replaces the text and does
        // not merely leave it alone.
        std::string text = "x";
        p->ValueText(s, text);
        EXPECT_EQ(text, c.expected) << c.column;
    }
    std::string assign;
    EXPECT_EQ(s.FindField("Name")->AssignText(s, assign, nullptr), 1);
    EXPECT_EQ(assign, "Name = 'O''Neil'");
}

TEST(ObjectValues, InsertAndUpdateTakeTheirFlaggedColumns) {
    Sample s, before;
    s.name_ = "a'b";
    s.count_ = 2;
    s.price_ = 0.25;
    s.SetId(7);
    int n = 0;
    const ZArray& fields = s.GetFields(n);
    EXPECT_EQ(n, 6);
    std::string text;
    // The key ID is left out of the insert, as are Odd and Pid.
    EXPECT_EQ(fields.BuildInsert(s, text), 1);
    EXPECT_EQ(text, "Insert into Sample (Name,Count,Price) values ('a''b',2,0.250000)");
    EXPECT_EQ(fields.BuildUpdate(s, text, nullptr), 1);
    EXPECT_EQ(text, "Update Sample Set Name = 'a''b',Count = 2 where ID = 7");

    // Only what changed goes into the set-part; the key always.
    before.name_ = "a'b";
    before.count_ = 1;
    EXPECT_EQ(fields.BuildUpdate(s, text, &before), 1);
    EXPECT_EQ(text, "Update Sample Set Count = 2 where ID = 7");
    // Name and count now agree. The price still differs (0.25 against 0) but is not an update
    // column, so there is nothing to write: the result is 0 and the old text is cleared.
    before.count_ = 2;
    text = "stale";
    EXPECT_EQ(fields.BuildUpdate(s, text, &before), 0);
    EXPECT_EQ(text, "");
}

TEST(ObjectValues, ParentIdComesFromItsColumnOrIsOne) {
    Sample s;
    s.pid_ = 44;
    int n = 0;
    EXPECT_EQ(s.GetFields(n).GetParentId(s), 44);
    RegisterCommunityTypes();
    // Even a fresh object of these types, with nothing loaded, reports parent 1 and not 0.
    for (int type : {kTypeClub, kTypeClubObj, kTypeClubUser}) {
        DbObjRef o(CreateDbObj(type, nullptr));
        ASSERT_TRUE(o) << type;
        EXPECT_EQ(o->GetFields(n).GetParentId(*o), 1) << type;
    }
}

TEST(ObjectValues, LoadingAClubRowFillsEveryColumnFromItsOwn) {
    RegisterCommunityTypes();
    MapRow row;
    // Every value is different, so a mix-up of two columns, such as the English and Arabic names,
    // shows up as a wrong member.
    row.values = {{"ID", "34"},          {"Name_Eng", "Traders"}, {"Name_Arab", "متداولون"},
                  {"Desc_Eng", "Daily"}, {"Desc_Arab", "يومي"},   {"Client_ID", "5"},
                  {"Flags", "8"}};
    DbObjRef o(CreateDbObj(kTypeClub, nullptr));
    auto* club = dynamic_cast<Club*>(o.get());
    ASSERT_NE(club, nullptr);
    club->LoadFromRow(row);
    EXPECT_EQ(club->Id(), 34);
    EXPECT_EQ(club->m_nameEng, "Traders");
    EXPECT_EQ(club->m_nameArab, "متداولون");
    EXPECT_EQ(club->m_descEng, "Daily");
    EXPECT_EQ(club->m_descArab, "يومي");
    EXPECT_EQ(club->m_clientId, 5);
    EXPECT_EQ(club->m_flags, 8);
}

TEST(ObjectRegistry, TypesAreMadeByClassAndUnknownIdsGiveNone) {
    RegisterCommunityTypes();
    struct Case {
        int type;
        const char* className;
    };
    for (const Case& c : {Case{1, "Label"}, Case{3, "Club"}, Case{4, "ClubObj"},
                          Case{6, "ClubUser"}, Case{7, "ZorvanDocument"}}) {
        DbObjRef o(CreateDbObj(c.type, nullptr));
        ASSERT_TRUE(o) << c.type;
        EXPECT_STREQ(o->GetRuntimeClass()->name, c.className);
        EXPECT_EQ(o->TypeId(), c.type);
        // A new object starts with a count of one, and DbObjRef takes that reference over without
        // adding its own.
        EXPECT_EQ(o->GetRefCount(), 1);
        EXPECT_NE(platform::ClassRegistry::Instance().Find(c.className), nullptr);
    }
    // Ids with no registered class give a null pointer, which callers have to check.
    EXPECT_EQ(CreateDbObj(2, nullptr), nullptr);
    EXPECT_EQ(CreateDbObj(0, nullptr), nullptr);
}

TEST(ObjectCounts, ReleaseAtOneDeletesAndSetLinkedKeepsTheSameObject) {
    // Static because the member functions of a local class cannot use the automatic variables of
    // the enclosing function. It is set to zero again below so that a repeated run starts afresh.
    static int deleted = 0;
    struct Counted : Label {
        ~Counted() override { ++deleted; }
    };
    deleted = 0;
    auto* a = new Counted;
    EXPECT_EQ(a->AddRef(), 2);
    EXPECT_EQ(a->Release(), 1);
    // The count reaches zero here and the object deletes itself, so the pointer must not be used
    // afterwards.
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(deleted, 1);

    auto* owner = new Label;
    auto* linked = new Counted;
    // SetLinked returns the count of the linked object: one from new plus one held by the owner.
    EXPECT_EQ(owner->SetLinked(linked), 2);
    // Setting the same object again must not free it on the way.
    EXPECT_EQ(owner->SetLinked(linked), 2);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(owner->GetLinked(), linked);
    // Gives up the test's own reference. The owner then holds the last one, so unlinking below
    // deletes the object and brings the deletions to 2.
    EXPECT_EQ(linked->Release(), 1);
    EXPECT_EQ(owner->SetLinked(nullptr), 0);
    EXPECT_EQ(deleted, 2);
    owner->Release();
}

TEST(LabelForms, MarkupEscapesNameAndQuery) {
    Label l;
    l.SetId(5);
    l.SetName("a<b");
    l.m_gq = "x";
    std::string open, close;
    EXPECT_EQ(l.GetMarkup(open, close), 1);
    EXPECT_EQ(open, "<DbObj Type=\"1\" ID=\"5\" Text=\"a&lt;b\"><GQ>x</GQ>");
    EXPECT_EQ(close, "</DbObj>");
    // An empty query drops the whole GQ element. Together with the "<" above, the next name covers
    // all five characters that XML escapes.
    l.m_gq.clear();
    l.SetName("\"&'>");
    l.GetMarkup(open, close);
    EXPECT_EQ(open, "<DbObj Type=\"1\" ID=\"5\" Text=\"&quot;&amp;&apos;&gt;\">");

    // Sample adds nothing to the markup, so only the type and the id appear.
    Sample base;
    base.SetId(9);
    base.GetMarkup(open, close);
    EXPECT_EQ(open, "<DbObj Type=\"40\" ID=\"9\">");
}

TEST(LabelForms, XmlRoundTripAndEmptyQuery) {
    auto write = [](const Label& l) {
        pugi::xml_document doc;
        pugi::xml_node e;
        // EXPECT and not ASSERT, because the plain return inside ASSERT does not compile in a
        // lambda that returns a string.
        EXPECT_TRUE(l.ToXml(e, doc, nullptr));
        std::ostringstream out;
        // Raw format adds no indents or line breaks, so the output can be compared as one exact
        // string.
        doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
        return out.str();
    };
    Label l;
    l.SetId(5);
    l.m_ct = 3;
    l.SetName("News & more");
    l.m_gq = "Select * from N where pid = %d";
    l.m_sortStr = "b";
    const std::string xml = write(l);
    EXPECT_EQ(xml, "<DbObj ID=\"5\" Type=\"1\"><CT>3</CT><GQ>Select * from N where pid = "
                   "%d</GQ><Text>News &amp; more</Text><SortStr>b</SortStr></DbObj>");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    Label back;
    EXPECT_TRUE(back.FromXml(doc.child("DbObj")));
    EXPECT_EQ(back.m_ct, 3);
    EXPECT_EQ(back.m_gq, l.m_gq);
    EXPECT_EQ(back.Name(), l.Name());
    EXPECT_EQ(back.m_sortStr, "b");
    EXPECT_EQ(back.Id(), 0); // attributes are not read back

    Label bare;
    bare.SetId(2);
    bare.SetName("t");
    // A zero m_ct and empty query and sort texts write no elements at all.
    EXPECT_EQ(write(bare), "<DbObj ID=\"2\" Type=\"1\"><Text>t</Text></DbObj>");
    std::string q;
    EXPECT_EQ(bare.GetContentQuery(q), 0);
    EXPECT_EQ(l.GetContentQuery(q), 1);
    // The label puts its own id, 5, in place of the %d.
    EXPECT_EQ(q, "Select * from N where pid = 5");
}

TEST(LabelForms, ChildTakesParentsTypeKindAndTexts) {
    RegisterCommunityTypes();
    DbObjRef club(CreateDbObj(kTypeClub, nullptr));
    DbObjRef child(club->CreateChild(12, ""));
    auto* label = dynamic_cast<Label*>(child.get());
    ASSERT_NE(label, nullptr);
    // The child keeps the type of the object that created it in m_ct.
    EXPECT_EQ(label->m_ct, kTypeClub);
    EXPECT_EQ(label->Id(), 12);
    std::string kind;
    label->GetKindText(kind);
    EXPECT_EQ(kind, "UnknownS");
    EXPECT_EQ(label->IsChildOf(*club), 1);
}

// The empty subclass keeps the ClubTest setup while giving these tests a suite name of their own.
class ObjectMenuItems : public clubtest::ClubTest {};

struct RecordingMenu : ObjectMenu {
    // Recorded as id 0 with "-", so the separator's place among the items can be checked too.
    void AppendSeparator() override { items.push_back({0, "-"}); }
    void AppendItem(std::uint32_t id, const std::string& text) override {
        items.push_back({id, text});
    }
    std::vector<std::pair<std::uint32_t, std::string>> items;
};

TEST_F(ObjectMenuItems, OneIdPerEnglishHalfInTheInterfaceLanguage) {
    std::uint32_t first = 0, end = 0;
    // The end is read and not assumed, since ids handed out before this test would move it. A
    // separator must not move it either.
    GetObjectCommandRange(first, end);
    EXPECT_EQ(first, 98304u);
    RecordingMenu m;
    AddObjectMenuItem(m, "_Separator");
    std::uint32_t afterSeparator = 0;
    GetObjectCommandRange(first, afterSeparator);
    EXPECT_EQ(afterSeparator, end);

    AddObjectMenuItem(m, "Menu Test One^واحد");
    // The id depends on the part before '^' alone, so another Arabic half still gets the id of the
    // first item.
    AddObjectMenuItem(m, "Menu Test One^غير");
    AddObjectMenuItem(m, "Menu Test Two");
    // Switching the language changes the texts shown but not the ids, so item 4 has the same id as
    // item 1.
    hub.language = platform::Language::Arabic;
    AddObjectMenuItem(m, "Menu Test One^واحد");
    AddObjectMenuItem(m, "Menu Test Two");
    AddObjectMenuItem(m, "Menu Test Bar^أ|ب|ج");
    AddObjectMenuItem(m, "Menu Test Lead^|ب");
    ASSERT_EQ(m.items.size(), 8u);
    EXPECT_EQ(m.items[0].second, "-");
    EXPECT_EQ(m.items[1].first, end);
    EXPECT_EQ(m.items[1].second, "Menu Test One");
    EXPECT_EQ(m.items[2].first, end);
    EXPECT_EQ(m.items[3].first, end + 1);
    EXPECT_EQ(m.items[4].first, end);
    EXPECT_EQ(m.items[4].second, "واحد");
    EXPECT_EQ(m.items[5].second, "Menu Test Two"); // no Arabic half
    EXPECT_EQ(m.items[6].second, "ج");             // after the last '|'
    EXPECT_EQ(m.items[7].second, "|ب");            // a '|' first is kept
    // The label is the English half even while the interface is Arabic; an id outside the range
    // gives an empty text.
    EXPECT_EQ(GetObjectCommandLabel(end), "Menu Test One");
    EXPECT_EQ(GetObjectCommandLabel(0), "");
}

} // namespace
