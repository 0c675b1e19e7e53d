// The chart database model: names, removal rules, use counts, holidays, archive records
// written by hand, and sealed passwords.

#include "charting/DBsMan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include "charting/ChartHelpers.h"
#include "charting/DBsDef.h"
#include "charting/DbItemDef.h"
#include "charting/PasswordProtect.h"
#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"
#include "charting/tests/ChartFixtures.h"
#include "charting/tests/FakeChartDb.h"
#include "platform/core/KeyStore.h"
#include "platform/core/tests/ArchiveBytes.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace qebtest;

namespace {

// A default template's record: its name, then per kind the key and the 12 item names.
Bytes DefaultTemplateRecord(const std::string& name) {
    // The order is part of the format: the position of a name here is its kind number, so History
    // is 0 and AttribView is 4.
    const char* kinds[] = {"History", "RTime", "SList", "IList", "AttribView"};
    // These positions are the item numbers used in m_Cols and in the column maps, Volume 0 to
    // UpdateRef 11.
    const char* items[] = {"Volume", "Close", "Open",   "High",     "Low",        "ID",
                           "Date",   "Name",  "Symbol", "SectorID", "SectorName", "UpdateRef"};
    // The record holds 66 texts: the name, then five kinds of 13 texts each.
    Bytes out = Str(name);
    for (const char* kind : kinds) {
        out = Join({out, Str(kind)});
        for (const char* item : items)
            out = Join({out, Str(item)});
    }
    return out;
}

// A definition's record: name, location, user, password, template, type | weekend.
Bytes DefinitionRecord(const std::string& name, const std::string& password,
                       const std::string& templ, std::int32_t bits) {
    // The fields must stay in the order in which DBs::Serialize reads them, as nothing in the
    // record names them. The last one packs the type and the weekend into one int.
    return Join({Str(name), Str("q.db"), Str("admin"), Str(password), Str(templ), Long(bits)});
}

// A key store of its own in a fresh folder, used by the sealed passwords while it lives.
struct TempKeys {
    // The tag and the process id keep the folders of two stores, or of two test runs at once,
    // apart. Two stores in one test therefore have different keys.
    explicit TempKeys(const std::string& tag)
        : folder(std::filesystem::temp_directory_path() /
                 ("chartdb-keys-" + tag + "-" + std::to_string(::getpid()))),
          store(folder) {
        // The setting is shared by the whole process, so the TempKeys made last is the one in use
        // when a definition is saved or read.
        SetPasswordKeyStore(&store);
    }
    // This runs before the members are destroyed, so the shared pointer is cleared while the store
    // still exists. It is set to null, not back to the store of an outer TempKeys.
    ~TempKeys() {
        SetPasswordKeyStore(nullptr);
        std::filesystem::remove_all(folder);
    }
    // Declared before the store because members are initialised in this order and the store is
    // built from the folder.
    std::filesystem::path folder;
    platform::KeyStore store;
};

// Answers each message box that opens while the test pumps, noting "caption: text".
struct BoxAnswerer {
    // A modal box runs its own event loop and would hold the test for ever. The timer still fires
    // in that loop, finds the box, notes its text and accepts it. The lambda keeps a pointer to
    // this object, so it must stay where it was made.
    BoxAnswerer() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
                box->accept();
            }
        });
        timer.start();
    }
    QTimer timer;
    std::vector<std::string> seen;
};

class ChartDbModel : public WithLibraryResources<> {};

TEST_F(ChartDbModel, NamesRemovalAndRenaming) {
    DBsMan man;
    // The manager takes ownership, and the returned pointer is used for the rest of the test.
    auto* item = man.AddItem(std::make_unique<DBsItem>());
    item->m_Name = "Daily Prices";
    auto* db = man.AddDb(std::make_unique<DBs>());
    db->m_Name = "Local";
    // Written in another case than the template's name on purpose: the "used by" check and the
    // renaming below must both still find this reference.
    db->m_Template = "daily prices";
    auto* other = man.AddDb(std::make_unique<DBs>());
    other->m_Name = "Remote";

    EXPECT_EQ(man.FindItem("DAILY PRICES"), item);
    EXPECT_EQ(man.FindDb("local"), db);
    EXPECT_EQ(man.FindDb("Nowhere"), nullptr);

    std::string error;
    const struct {
        const char* name;
        int ok;
        const char* error;
    } items[] = {{"Weekly", 0, "Item not defined"}, {"Daily Prices", 0, "Item is used by Local"}};
    for (const auto& c : items) {
        // Emptied so that the text compared below comes from this call and not from the case
        // before.
        error.clear();
        EXPECT_EQ(man.RemoveItem(c.name, error), c.ok) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }

    db->Attach(std::make_unique<FakeDb>());
    // Open counts one use, and while a use is held the definition cannot be removed.
    ASSERT_NE(db->Open(), nullptr);
    EXPECT_EQ(man.RemoveDb("Local", error), 0);
    EXPECT_EQ(error, "Database is open");
    EXPECT_EQ(man.RemoveDb("Nowhere", error), 0);
    EXPECT_EQ(error, "Database not defined");
    EXPECT_EQ(man.OpenDb("Nowhere", error), nullptr);
    EXPECT_EQ(error, "Database not defined");
    db->Release();
    EXPECT_EQ(man.RemoveDb("remote", error), 1);
    EXPECT_EQ(man.Dbs().size(), 1u);

    // Renamed in the template dialog: every definition follows.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<DbItemDef*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SetDlgItemText(res::IDC_DB_NAME, "End of Day");
        dialog->SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK);
    });
    std::string name = "Daily Prices";
    // The name is both input and output: it picks the template to edit and comes back as the new
    // name.
    EXPECT_EQ(man.EditItem(name), 1);
    EXPECT_EQ(name, "End of Day");
    EXPECT_EQ(db->m_Template, "End of Day");
    EXPECT_EQ(man.FindItem("end of day"), item);
}

TEST_F(ChartDbModel, TemplateDialogKeepsEachKindsFields) {
    DBsItem item;
    item.m_Name = "T";
    DbItemDef dialog;
    dialog.m_Item = &item;
    ASSERT_TRUE(dialog.Create());
    // The five kinds share one set of edit fields, and the selected row decides whose values they
    // show.
    auto* kinds = qobject_cast<QListWidget*>(dialog.GetDlgItem(res::IDC_DB_ITEM_KINDS));
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->count(), 5);
    EXPECT_EQ(kinds->item(1)->text(), "Real Time");
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_DB_ITEM_QUERY_NAME), "History");

    dialog.SetDlgItemText(res::IDC_DB_ITEM_QUERY_NAME, "Daily");
    dialog.SetDlgItemText(DbItemDef::kItemIds[kDbClose], "Last");
    // Changing the row first writes the fields to the kind that was shown and then loads the new
    // one. The values reach the item at this moment, before OK is pressed.
    kinds->setCurrentRow(2); // kind 0 is stored, kind 2 shown
    EXPECT_EQ(item.m_Query[0], "Daily");
    EXPECT_EQ(item.m_Cols[0][kDbClose], "Last");
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_DB_ITEM_QUERY_NAME), "SList");
    dialog.SetDlgItemText(DbItemDef::kItemIds[kDbSectorName], "*");
    dialog.SetDlgItemText(res::IDC_DB_NAME, "Renamed");
    // No row change follows the last edits, so OK itself has to store the fields of kind 2.
    dialog.OnOK();
    EXPECT_EQ(item.m_Name, "Renamed");
    EXPECT_EQ(item.m_Cols[2][kDbSectorName], "*");
    EXPECT_EQ(item.m_Cols[1][kDbClose], "Close"); // never shown, unchanged
}

TEST_F(ChartDbModel, UseCountsCloseTheDatabaseAtZero) {
    auto log = std::make_shared<FakeDbLog>();
    DBsMan man;
    auto* def = man.AddDb(std::make_unique<DBs>());
    def->m_Name = "Local";
    std::string error;
    // A failed open must not count as a use, or the matching release would never bring the count
    // to zero.
    EXPECT_EQ(man.OpenDb("Local", error), nullptr); // nothing attached, no opener
    EXPECT_EQ(def->UseCount(), 0);

    int opened = 0;
    // The opener is called only when no database is present yet. It gets the definition itself,
    // not a copy, as the address check shows.
    man.SetOpener([&](const DBs& d, std::string&) -> std::unique_ptr<kelmora::XDb> {
        EXPECT_EQ(&d, def);
        ++opened;
        return std::make_unique<FakeDb>(log);
    });
    kelmora::XDb* first = man.OpenDb("LOCAL", error);
    ASSERT_NE(first, nullptr);
    // The second open returns the same proxy and raises the count to 2, so two releases are needed
    // before it closes.
    EXPECT_EQ(man.OpenDb("Local", error), first);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(def->IsOpen());
    man.ReleaseDb("Local");
    EXPECT_TRUE(def->IsOpen());
    EXPECT_EQ(log->closes, 0);
    man.ReleaseDb("Local");
    EXPECT_FALSE(def->IsOpen());
    EXPECT_EQ(log->closes, 1);
    // The log is shared with the fake and can still be read after the proxy is destroyed.
    EXPECT_TRUE(log->deleted);
    man.ReleaseDb("Local"); // no use left: nothing happens
    EXPECT_EQ(def->UseCount(), 0);

    man.SetOpener([](const DBs&, std::string& why) -> std::unique_ptr<kelmora::XDb> {
        why = "no such file";
        return nullptr;
    });
    // The closed proxy is gone, so this call asks the new opener, whose reason is passed on in the
    // error text.
    EXPECT_EQ(man.OpenDb("Local", error), nullptr);
    EXPECT_EQ(error, "no such file");
}

TEST_F(ChartDbModel, RequestsLookupsAndSectorsThroughTheTemplate) {
    DBsMan man;
    man.AddItem(std::make_unique<DBsItem>())->m_Name = "T";
    auto* def = man.AddDb(std::make_unique<DBs>());
    def->m_Name = "Local";
    std::vector<int> map;
    std::string query;
    EXPECT_EQ(man.BuildRequest("Local", 0, 5, query, "", "", 0, map, "1"), 0); // no template
    def->m_Template = "t";
    ASSERT_EQ(man.BuildRequest("Local", 0, 5, query, "", "", 0, map, "1"), 1);
    // With no database there are no quotes to ask for, so the names stay bare.
    EXPECT_EQ(query, "Select Volume, Close, ID, Date From History Where ID = 1 order by Date");

    // The fake compares the exact text, so these keys match only if the lookups build their query
    // after opening the database, with its quotes.
    std::map<std::string, Rows> results;
    results["Select [Symbol], [Name] From SList Where [ID] = 1010"] = {{"HMIL", "Harbour"}};
    // Only sectors with a number above zero are to be listed. "0" and "x" are left out, which
    // leaves 4 and 7.
    results["Select Distinct [SectorID], [SectorName] From SList order by [SectorName]"] = {
        {"0", "No sector"}, {"4", "Banks"}, {"x", "Junk"}, {"7", "Mills"}};
    man.SetOpener([&](const DBs&, std::string&) -> std::unique_ptr<kelmora::XDb> {
        // A new fake is made for each opening, because the release that ends the last use destroys
        // the one before.
        auto db = std::make_unique<FakeDb>();
        db->results = results;
        return db;
    });
    // Built with the database open at the time (its quotes); none is opened for it.
    ASSERT_EQ(man.BuildRequest("Local", 0, 5, query, "", "", 0, map, "1"), 1);
    EXPECT_EQ(def->Database(), nullptr);
    std::string error;
    ASSERT_NE(man.OpenDb("Local", error), nullptr);
    ASSERT_EQ(man.BuildRequest("Local", 0, 5, query, "", "", 0, map, "1"), 1);
    EXPECT_EQ(query, "Select [Volume], [Close], [ID], [Date] From History Where [ID] = 1 order by "
                     "[Date]");
    man.ReleaseDb("Local");

    std::string name, symbol;
    // LookupCompany opens the database, reads one record and releases it again. The record gives
    // the symbol first, while the name is the first of the two output arguments.
    EXPECT_EQ(man.LookupCompany("Local", "1010", name, symbol), 1);
    EXPECT_EQ(symbol, "HMIL");
    EXPECT_EQ(name, "Harbour");

    QComboBox combo;
    EXPECT_EQ(man.FillSectors("Local", &combo), 1);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Banks");
    // The sector number travels as the entry's data, so the choice can be read without going
    // through its text.
    EXPECT_EQ(combo.itemData(0).toInt(), 4);
    EXPECT_EQ(combo.itemData(1).toInt(), 7);
    EXPECT_EQ(def->UseCount(), 0); // each released

    // A query the database cannot open shows its error and the query.
    BoxAnswerer boxes;
    // No rows are registered for 2020, so OpenRS returns null and the lookup reports the error
    // instead of a company.
    EXPECT_EQ(man.LookupCompany("Local", "2020", name, symbol), 0);
    // The text begins with a colon because the box has an empty caption.
    EXPECT_EQ(boxes.seen, (std::vector<std::string>{
                              ": the database refused it\nSelect [Symbol], [Name] From SList "
                              "Where [ID] = 2020"}));
}

TEST_F(ChartDbModel, HolidayStatementsAndTheirFailure) {
    auto fake = std::make_unique<FakeDb>();
    // Taken before the ownership moves to the definition, so the test can still reach the fake.
    FakeDb* db = fake.get();
    DBs def;
    def.m_Name = "O'Hara Market";
    EXPECT_EQ(def.AddHoliday("*25/12/2024"), 0); // no database
    def.Attach(std::move(fake));
    // Without this use the first statement's release would bring the count to zero and close the
    // database, and the pointer above could no longer be relied on.
    ASSERT_EQ(def.Open(), db); // held open here: each statement takes and releases one use

    // A leading '*' stores the holiday under the name '*', which stands for every market. Without
    // it the definition's own name is used, with its quote doubled.
    EXPECT_EQ(def.AddHoliday("*25/12/2024"), 1);
    EXPECT_EQ(def.AddHoliday("01/05/2024"), 1);
    EXPECT_EQ(def.DelHoliday("*25/12/2024"), 1);
    EXPECT_EQ(db->log->statements,
              (std::vector<std::string>{
                  "Insert Into Holiday ([Name], [HDate]) Values ('*', CDate('25/12/2024'))",
                  "Insert Into Holiday ([Name], [HDate]) Values ('O''Hara Market', "
                  "CDate('01/05/2024'))",
                  "Delete From Holiday Where [Name] = '*' And [HDate] = CDate('25/12/2024')"}));
    EXPECT_EQ(def.UseCount(), 1);

    // The fake still logs a refused statement but returns 0, which makes the definition show the
    // error with the statement.
    db->refuseStatements = true;
    BoxAnswerer boxes;
    EXPECT_EQ(def.AddHoliday("02/05/2024"), 0);
    EXPECT_EQ(def.DelHoliday("*02/05/2024"), 0);
    ASSERT_EQ(boxes.seen.size(), 2u);
    // Finding the text from position 0 only makes this a test of how the message starts.
    EXPECT_EQ(boxes.seen[0].rfind(": the database refused it\nInsert Into Holiday", 0), 0u)
        << boxes.seen[0];

    // The query asks for the holidays of every market together with this market's own. A date may
    // come with or without a time, and the row that holds no date is skipped, so three rows give
    // two holidays.
    db->results["Select [Name], [HDate] From Holiday Where [Name] = '*' Or [Name] = 'O''Hara "
                "Market' order by [Name], [HDate]"] = {{"*", "2024-12-25 00:00:00"},
                                                       {"O'Hara Market", "2024-05-01"},
                                                       {"O'Hara Market", "not a date"}};
    QListWidget list;
    EXPECT_EQ(def.LoadHolidays(&list), 2);
    ASSERT_EQ(list.count(), 2);
    // The list shows the same form that AddHoliday and DelHoliday take: an optional '*', then day,
    // month and year.
    EXPECT_EQ(list.item(0)->text(), "*25/12/2024");
    EXPECT_EQ(list.item(1)->text(), "01/05/2024");
    // Loading also fills the set of holidays, keyed by day, with both the general and the market's
    // own dates.
    EXPECT_EQ(def.m_Holidays.count(DateKey(platform::OleDate(2024, 12, 25))), 1u);
    EXPECT_EQ(def.m_Holidays.count(DateKey(platform::OleDate(2024, 5, 1))), 1u);
}

TEST_F(ChartDbModel, DefinitionDialogAddsAndDeletesHolidaysAndRelists) {
    auto fake = std::make_unique<FakeDb>();
    FakeDb* db = fake.get();
    const std::string listQuery = "Select [Name], [HDate] From Holiday Where [Name] = '*' Or "
                                  "[Name] = 'Mkt' order by [Name], [HDate]";
    // The fake's answer is fixed, so adding or deleting does not change it: each reload gives one
    // row again, the general holiday of 25 December.
    db->results[listQuery] = {{"*", "2024-12-25"}};
    DBs def;
    def.m_Name = "Mkt";
    def.Attach(std::move(fake));
    ASSERT_EQ(def.Open(), db);
    DBsDef dialog;
    dialog.m_Db = &def;
    ASSERT_TRUE(dialog.Create());
    auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(res::IDC_DBS_HOLIDAYS));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);

    dialog.SetDlgItemText(res::IDC_DBS_NEW_HOLIDAY, "02/01/2025");
    dialog.SendMessage(platform::gui::WM_COMMAND, res::IDC_DBS_ADD_HOLIDAY);
    // The row is chosen after the addition because adding fills the list anew.
    list->setCurrentRow(0);
    dialog.SendMessage(platform::gui::WM_COMMAND, res::IDC_DBS_DEL_HOLIDAY);
    // The listed text goes back as it was shown: every market, that date.
    EXPECT_EQ(db->log->statements,
              (std::vector<std::string>{
                  "Insert Into Holiday ([Name], [HDate]) Values ('Mkt', CDate('02/01/2025'))",
                  "Delete From Holiday Where [Name] = '*' And [HDate] = CDate('25/12/2024')"}));
    // Three runs of the query: one when the dialog is created, one after the addition and one
    // after the deletion.
    EXPECT_EQ(std::count(db->log->queries.begin(), db->log->queries.end(), listQuery), 3);
    EXPECT_EQ(def.UseCount(), 1);
}

TEST(ChartDbArchive, RecordsWrittenByHand) {
    TempKeys keys("records");
    // A manager: one template and one definition (weekend 0 -> 65, type from 0xFF000).
    const Bytes bytes = Join({Word(1), NewClass("DBsItem"), DefaultTemplateRecord("Daily"), Word(1),
                              NewClass("DBs"), DefinitionRecord("Local", "", "Daily", 0x122000)});
    platform::Archive in(bytes);
    DBsMan man;
    man.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(man.Items().size(), 1u);
    ASSERT_EQ(man.Dbs().size(), 1u);
    const DBsItem& item = *man.Items()[0];
    EXPECT_EQ(item.m_Name, "Daily");
    // Entries from the last kinds are checked because a text missed or read twice earlier in the
    // record would shift them.
    EXPECT_EQ(item.m_Query[4], "AttribView");
    EXPECT_EQ(item.m_Cols[3][11], "UpdateRef");
    const DBs& db = *man.Dbs()[0];
    EXPECT_EQ(db.m_Location, "q.db");
    EXPECT_EQ(db.m_User, "admin");
    EXPECT_EQ(db.m_Template, "Daily");
    EXPECT_EQ(db.m_Type, 0x22000);
    EXPECT_EQ(db.m_Weekend, 65);

    // Written back: the same bytes but for the int, now the type and the weekend read (the
    // empty password stays empty).
    platform::Archive out;
    man.Serialize(out);
    // The int is now 0x22041. The bit 0x100000 lies outside the type mask, was dropped on reading
    // and does not come back.
    EXPECT_EQ(out.Buffer(),
              Join({Word(1), NewClass("DBsItem"), DefaultTemplateRecord("Daily"), Word(1),
                    NewClass("DBs"), DefinitionRecord("Local", "", "Daily", 0x22000 | 65)}));

    // A definition's own weekend bits are kept.
    platform::Archive one(DefinitionRecord("M", "", "", 0x22000 | 33));
    DBs fridays;
    fridays.Serialize(one);
    EXPECT_EQ(fridays.m_Weekend, 33);
    EXPECT_EQ(fridays.m_Type, 0x22000);

    // The wrong class in either list, a null entry, or a cut record: refused, nothing taken.
    const Bytes bad[] = {
        Join({Word(1), NewClass("DBs"), DefinitionRecord("X", "", "", 0), Word(0)}),
        Join({Word(0), Word(1), NewClass("DBsItem"), DefaultTemplateRecord("X")}),
        Join({Word(1), Word(0), Word(0)}),
        Join({Word(1), NewClass("DBsItem"), Str("cut")}),
    };
    for (const Bytes& b : bad) {
        platform::Archive badIn(b);
        // The manager still holds what it read above, so a load that fails halfway must leave its
        // lists as they were.
        EXPECT_THROW(man.Serialize(badIn), platform::ArchiveError);
        EXPECT_EQ(man.Items().size(), 1u);
        EXPECT_EQ(man.Items()[0]->m_Name, "Daily");
    }
}

// Searches the raw bytes, so zero bytes in the archive do not end the search as they would in a C
// string.
bool Contains(const Bytes& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST(ChartDbArchive, PasswordsAreSealedForTheUser) {
    TempKeys keys("sealed");
    DBs def;
    def.m_Name = "Local";
    def.m_Password = "s3cret-Pw";
    platform::Archive out;
    def.Serialize(out);
    EXPECT_FALSE(Contains(out.Buffer(), "s3cret-Pw"));
    // The prefix marks a sealed password, and on reading it tells a sealed one from a plain one.
    EXPECT_TRUE(Contains(out.Buffer(), "QEBP1:"));
    // Neither is the key kept beside it in the archive; it is in the user's hive.
    EXPECT_TRUE(keys.store
                    .GetString(platform::Hive::CurrentUser, "SOFTWARE\\Brenlow\\Zorvani\\Vantrel",
                               "PasswordKey")
                    .has_value());
    // Two seals of one password differ (fresh nonce).
    platform::Archive again;
    def.Serialize(again);
    EXPECT_NE(out.Buffer(), again.Buffer());

    // The seal is opened with the key store that was in use when it was made.
    platform::Archive in(out.Buffer());
    DBs back;
    back.Serialize(in);
    EXPECT_EQ(back.m_Password, "s3cret-Pw");

    // An old plain password is read as it stands and sealed at the next save.
    platform::Archive plainIn(DefinitionRecord("Old", "plain-pw", "", 65));
    DBs old;
    old.Serialize(plainIn);
    EXPECT_EQ(old.m_Password, "plain-pw");
    platform::Archive resaved;
    old.Serialize(resaved);
    EXPECT_FALSE(Contains(resaved.Buffer(), "plain-pw"));
    EXPECT_TRUE(Contains(resaved.Buffer(), "QEBP1:"));

    // Made for another user (another key), or damaged: an empty password.
    const std::string sealed = SealPassword("s3cret-Pw", keys.store);
    std::string damaged = sealed;
    // Twenty characters past the prefix lies within the encrypted part, as the name says, not in
    // the prefix itself.
    char& inCiphertext = damaged[kSealedPrefix.size() + 20];
    // The swap always changes the character and leaves a valid base64 letter, so the text still
    // decodes and the damage has to be noticed when it is opened.
    inCiphertext = inCiphertext == 'A' ? 'B' : 'A';
    // After the damaged seal come one with nothing behind the prefix, one that does not decode,
    // and one that decodes to just three bytes. Each gives an empty password and no exception.
    const std::string cases[] = {damaged, "QEBP1:", "QEBP1:!!not base64!!", "QEBP1:AAAA"};
    for (const std::string& c : cases)
        EXPECT_EQ(OpenPassword(c, keys.store), "") << c;
    TempKeys otherUser("other");
    EXPECT_EQ(OpenPassword(sealed, otherUser.store), "");
    // The store is passed in, so the seal still opens with its own key although otherUser has
    // since become the shared store.
    EXPECT_EQ(OpenPassword(sealed, keys.store), "s3cret-Pw");
    // An empty password is not sealed, which is why the hand-written record above keeps its empty
    // field when it is saved.
    EXPECT_EQ(SealPassword("", keys.store), "");
}

} // namespace
