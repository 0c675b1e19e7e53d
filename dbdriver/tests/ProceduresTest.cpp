// The procedures at the boundary: handle checks, handle-less answers, and the local
// database (SQLite through the real ODBC driver) opened, read and changed through them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestDatabase.h"
#include "dbdriver/DriverExports.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/XProv.h"
#include "platform/core/KeyStore.h"

namespace {

// The Access dialect's program id. Named in a data-link file or as the third part of a server
// text, it leads to the local SQLite file in these tests.
const std::string kJet = "Microsoft.Jet.OLEDB.4.0";

// A database handle of the Access type opened on a test file.
class LocalDb : public ::testing::Test {
protected:
    // The order is fixed: the file must exist before Open, since opening does not create one, and
    // Init must supply its path first. A fatal failure here makes the test framework skip the test
    // body.
    void SetUp() override {
        file.CreateOrders();
        ASSERT_EQ(NewDB(&db, 0x22000), 1);
        ASSERT_EQ(Init(db, file.Path(), "", ""), 1);
        ASSERT_EQ(Open(db), 1) << LastError();
    }
    // Record sets go before the database they read from. A handle that is 0 or already deleted
    // just answers 0 here.
    void TearDown() override {
        for (DriverHandle rs : sets)
            Delete(rs);
        Delete(db);
    }
    std::string LastError() {
        std::string text;
        int32_t code = -1;
        GetErrorStr(db, text, &code);
        return text;
    }
    // The text is copied because OpenRS takes a string it may change. A failed open is reported
    // but not fatal: the 0 handle is still stored, and later calls on it answer as refused.
    DriverHandle Rs(const std::string& sql, int32_t readOnly = 0) {
        DriverHandle rs = 0;
        std::string text = sql;
        EXPECT_EQ(OpenRS(db, &rs, text, readOnly, 0), 1) << sql << ": " << LastError();
        sets.push_back(rs);
        return rs;
    }
    // Reads by column name and returns a marker on failure, so a test can tell a refused read from
    // a null, which reads as an empty text.
    std::string Text(DriverHandle rs, const char* column) {
        std::string v = "<failed>";
        if (!GetFieldValueAS(rs, column, v))
            return "<failed>";
        return v;
    }

    TestDatabase file;
    DriverHandle db = 0;
    // The record sets opened through Rs. Those a test opens directly are its own to delete.
    std::vector<DriverHandle> sets;
};

} // namespace

TEST(DriverProcedures, TypesIconsUseAndNewObj) {
    std::string names = "old";
    int32_t codes[5] = {};
    // Room for 0 codes turns the call into a count: it answers 3, needs no array and empties the
    // text. Otherwise it answers how many it wrote, 2 for room of 2 and 3 for room of 5.
    EXPECT_EQ(GetTypes(0, nullptr, names), 3);
    EXPECT_EQ(names, "");
    EXPECT_EQ(GetTypes(2, codes, names), 2);
    EXPECT_EQ(codes[0], 0x3000);
    EXPECT_EQ(codes[1], 0x12000);
    EXPECT_EQ(names, "Oracle Oledb;MS SQL Oledb");
    EXPECT_EQ(GetTypes(5, codes, names), 3);
    EXPECT_EQ(codes[2], 0x22000);
    EXPECT_EQ(names, "Oracle Oledb;MS SQL Oledb;Access Oledb");

    int32_t icon = 0;
    EXPECT_EQ(GetIcon(0x22000, &icon), 1);
    EXPECT_EQ(icon, 157);
    EXPECT_EQ(GetIcon(0x12000, &icon), 1);
    EXPECT_EQ(icon, 159);
    EXPECT_EQ(GetIcon(0x32000, &icon), 0);

    int32_t dao = 7;
    EXPECT_EQ(Use(1, &dao), 1);
    EXPECT_EQ(dao, 0);

    // Starts as a non-null junk value to show that NewObj writes it in both outcomes: an object on
    // success and null on failure.
    OObj* object = reinterpret_cast<OObj*>(1);
    EXPECT_EQ(NewObj(0x22002, &object), 1);
    ASSERT_NE(object, nullptr);
    // The code is the Access family 0x22000 plus object kind 2, a table. Kind 262 below has no
    // object.
    EXPECT_EQ(object->type, 0x22002);
    EXPECT_EQ(object->typeText, "Table");
    // The object belongs to the caller once NewObj has answered 1.
    delete object;
    object = reinterpret_cast<OObj*>(1);
    EXPECT_EQ(NewObj(0x22000 | 262, &object), 0);
    EXPECT_EQ(object, nullptr);

    std::string generic;
    EXPECT_EQ(GetDbTypeStr(0, generic), 1);
    EXPECT_EQ(generic, "Oledb Generic");
    // Handle 0 is not refused here; it stands for the generic type.
    EXPECT_EQ(DbType(0), 0x32000);
}

TEST(DriverProcedures, HandlesOfTheWrongKindOrStaleAreRefused) {
    TestDatabase file;
    file.CreateOrders();
    DriverHandle db = 0, rs = 0;
    ASSERT_EQ(NewDB(&db, 0x22000), 1);
    EXPECT_NE(db, 0u);
    // DbType separates its cases: -1 for a database that is not open, 0 for a handle of another
    // kind, and the type code otherwise.
    EXPECT_EQ(DbType(db), -1); // not open
    Init(db, file.Path(), "", "");
    ASSERT_EQ(Open(db), 1);
    std::string sql = "select * from Orders";
    ASSERT_EQ(OpenRS(db, &rs, sql, 1, 0), 1);
    EXPECT_NE(rs, db);

    // A record-set handle given to database procedures, and the reverse: 0, nothing changed.
    std::string text;
    int32_t n = 0;
    // A record-set handle is live, so looking up the number alone would succeed; the kind has to
    // be compared as well.
    EXPECT_EQ(Open(rs), 0);
    EXPECT_EQ(Close(rs), 0);
    EXPECT_EQ(IsOpen(rs), 0);
    EXPECT_EQ(Execute(rs, "delete from Orders"), 0);
    EXPECT_EQ(Execute2(rs, "delete from Orders", &n), 0);
    EXPECT_EQ(GetErrorStr(rs, text, &n), 0);
    EXPECT_EQ(DbType(rs), 0);
    EXPECT_EQ(MoveNext(db), 0);
    EXPECT_EQ(GetFieldCount(db), 0);
    // Both arguments are checked: first a record set where the database belongs, then a database
    // where the record set belongs.
    EXPECT_EQ(RSOpen(rs, rs, sql, 0), 0);
    EXPECT_EQ(RSOpen(db, db, sql, 0), 0);
    // The refused Close and deletes must leave no trace: the set is still open, the table still
    // has its three rows, and the current row can still be read.
    EXPECT_EQ(IsRsOpen(rs), 1);
    EXPECT_EQ(file.Scalar("select count(*) from Orders"), "3");
    EXPECT_EQ(GetFieldValueNS(rs, 1, text), 1);
    EXPECT_EQ(text, "Alpha");

    // Criterion and bookmark arguments are released even when the handle is refused
    // (the sanitizer build sees a leak otherwise).
    EXPECT_EQ(FindFirst(db, std::string(200, 'x') + "=1"), 0);
    // A number that was never handed out is refused like one of the wrong kind.
    EXPECT_EQ(FindNext(0xDEADBEEF, std::string(200, 'y')), 0);
    EXPECT_EQ(SetBookmark(db, platform::Variant(platform::Variant::Bytes(64, 1))), 0);

    EXPECT_EQ(Delete(rs), 1);
    EXPECT_EQ(Delete(rs), 0); // stale now
    EXPECT_EQ(MoveNext(rs), 0);
    EXPECT_EQ(GetFieldValueNS(rs, 0, text), 0);
    EXPECT_EQ(Delete(db), 1);
    EXPECT_EQ(Delete(db), 0);
    // Deleting ends the handle for every procedure, not just for Delete.
    EXPECT_EQ(Open(db), 0);
    EXPECT_EQ(Delete(0), 0);
    EXPECT_EQ(Delete(0x12345678), 0);
}

TEST(DriverProcedures, DeletingADatabaseClosesItsRecordSets) {
    TestDatabase file;
    file.CreateOrders();
    DriverHandle db = 0, rs = 0;
    NewDB(&db, 0x22000);
    Init(db, file.Path(), "", "");
    std::string sql = "select * from Orders";
    // Opening a record set does not open the database first, unlike Execute, which does so by
    // itself after Init has closed it.
    EXPECT_EQ(OpenRS(db, &rs, sql, 0, 0), 0); // a closed database has nothing to read
    ASSERT_EQ(Open(db), 1);
    ASSERT_EQ(OpenRS(db, &rs, sql, 0, 0), 1);
    std::string title;
    EXPECT_EQ(GetDbTypeStr(rs, title), 1);
    EXPECT_EQ(title, "Access Oledb");
    // The record set's handle outlives its database but is closed: it can no longer move, requery
    // or name its type, and its field count is -1, where a handle of the wrong kind gives 0.
    ASSERT_EQ(Delete(db), 1);
    EXPECT_EQ(IsRsOpen(rs), 0);
    EXPECT_EQ(MoveNext(rs), 0);
    EXPECT_EQ(GetFieldCount(rs), -1);
    EXPECT_EQ(GetDbTypeStr(rs, title), 0);
    EXPECT_EQ(Requery(rs, 0), 0);
    // The caller still owns the closed set and has to delete it.
    EXPECT_EQ(Delete(rs), 1);
}

TEST_F(LocalDb, OpenByProviderNameAndByDataLinkFile) {
    EXPECT_EQ(IsOpen(db), 1);
    EXPECT_EQ(DbType(db), 0x22000);
    std::string title, func, name = "order";
    EXPECT_EQ(GetDbTypeStr(db, title), 1);
    EXPECT_EQ(title, "Access Oledb");
    EXPECT_EQ(Str2DateFunc(db, func), 1);
    EXPECT_EQ(func, "CDate");
    EXPECT_EQ(Brackets(db, name), 1);
    EXPECT_EQ(name, "[order]");
    EXPECT_EQ(DoesDdl(db), 1);
    EXPECT_EQ(DoesState(db), 0);
    // A database handle answers with itself.
    EXPECT_EQ(GetDB(db), static_cast<int32_t>(db));

    // The file extension is recognised in either case.
    for (const char* linkName : {"local.udl", "LOCAL.UDL"}) {
        std::string link = file.WriteDataLink(linkName,
                                              "Provider=" + kJet + ";Data Source=" + file.Path() +
                                                  ";Persist Security Info=False",
                                              true);
        DriverHandle other = 0;
        NewDB(&other, 0x22000);
        Init(other, link, "Admin", "");
        EXPECT_EQ(Open(other), 1) << linkName;
        std::string tables;
        // The answer is the number of names, here the three tables of the test file, so the link
        // really reached that file.
        EXPECT_EQ(GetObjectName(other, 0, 0, tables), 3);
        Delete(other);
    }

    // The same provider named in the server text, as "source|catalog|provider".
    DriverHandle named = 0;
    NewDB(&named, 0x22000);
    Init(named, file.Path() + "|main|" + kJet, "", "");
    EXPECT_EQ(Open(named), 1);
    Delete(named);
}

TEST_F(LocalDb, OpenFailuresKeepAClearError) {
    struct Case {
        std::string server;
        std::string error; // prefix
    };
    std::string link =
        file.WriteDataLink("other.udl", "Provider=Some.Provider;Data Source=x", false);
    // A provider must be a known name: the path of a driver library is refused like any unknown
    // one. A data source holding ";NoCreat=0" is refused too, since as a connection option that
    // text would let the driver create files.
    const Case cases[] = {
        {file.Path() + "|main|Other.Provider", "Provider:Other.Provider not found"},
        {file.Path() + "|main|/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
         "Provider:/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so not found"},
        {link, "Provider:Some.Provider not found"},
        {(file.Folder() / "missing.db").string(), "[SQLite]"},
        {file.Path() + ";NoCreat=0", "The data source holds"},
    };
    for (const Case& c : cases) {
        DriverHandle other = 0;
        NewDB(&other, 0x22000);
        Init(other, c.server, "", "");
        EXPECT_EQ(Open(other), 0) << c.server;
        std::string text;
        int32_t code = -1;
        EXPECT_EQ(GetErrorStr(other, text, &code), 1);
        // Compared by prefix, because the driver words the rest of its own messages.
        EXPECT_EQ(text.substr(0, c.error.size()), c.error) << c.server << ": " << text;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(IsOpen(other), 0);
        Delete(other);
    }
    // SQLite would normally create a missing file on opening, so a failed answer alone does not
    // prove that none was made.
    EXPECT_FALSE(std::filesystem::exists(file.Folder() / "missing.db"));

    DriverHandle generic = 0;
    NewDB(&generic, 0x32000);
    Init(generic, file.Path(), "", "");
    // The generic type has no dialect behind it, so there is no provider to open and there are no
    // properties to list.
    EXPECT_EQ(Open(generic), 0);
    TextMap values;
    EXPECT_EQ(Parameters(generic, values, 0), 0);
    Delete(generic);
}

// The connect call takes the text's length in 16 bits, and the driver stops at a NUL: either
// would drop the no-create option at the end and make a new file.
TEST_F(LocalDb, ConnectionTextsAreNeverCutShort) {
    // The file that would appear if a text were cut right after its name. It must not exist before
    // or after any of these attempts.
    const std::string made = (file.Folder() / "new.db").string();
    std::string link = file.WriteDataLink(
        "nul.udl", "Provider=" + kJet + ";Data Source=" + made + std::string(1, '\0') + "x", false);
    // A length of n + 65,536 is n again in 16 bits, so the first path would be read as the short
    // one. The other two cut at the NUL, once in the server text and once through a data-link
    // file.
    const std::string servers[] = {
        made + std::string(65525, 'x'), // 65,536 bytes longer than the text up to "new.db"
        made + std::string(1, '\0') + "x",
        link,
    };
    for (const std::string& server : servers) {
        DriverHandle other = 0;
        NewDB(&other, 0x22000);
        Init(other, server, "", "");
        EXPECT_EQ(Open(other), 0) << server.size();
        std::string text;
        int32_t code = 0;
        GetErrorStr(other, text, &code);
        // The refusal has to leave a message as well, since the driver was given no chance to
        // report one.
        EXPECT_FALSE(text.empty());
        Delete(other);
        // Checked after every attempt, so a failure names the text that made the file.
        EXPECT_FALSE(std::filesystem::exists(made)) << server.size();
    }
}

// A data-link file longer than 1 MB is refused before it is read whole: an endless one (a
// device) would grow the process until the allocation fails.
TEST_F(LocalDb, DataLinkFilesAreCapped) {
    // Provider and path are valid, so the size is the one thing that can make Open fail. The
    // padding appended next takes the file past the cap.
    std::string big = file.WriteDataLink(
        "big.udl", "Provider=" + kJet + ";Data Source=" + file.Path() + std::string(2, ';'), false);
    std::ofstream(big, std::ios::app) << std::string(sorbix::kDataLinkFileCap, ';');
    const std::filesystem::path endless = file.Folder() / "endless.udl";
    // The device delivers bytes without end and reports no useful size, so the cap has to hold
    // while reading, not just against the file's stated length.
    std::filesystem::create_symlink("/dev/zero", endless);
    for (const std::string& server : {big, endless.string()}) {
        DriverHandle other = 0;
        NewDB(&other, 0x22000);
        Init(other, server, "", "");
        EXPECT_EQ(Open(other), 0) << server;
        Delete(other);
    }
    std::string init;
    // The reader itself refuses, so the failed Open was not down to some later step.
    EXPECT_FALSE(sorbix::ReadDataLinkFile(big, init));
}

// The error text tells of the last command: a success after a failure leaves none.
TEST_F(LocalDb, ErrorTextTellsOfTheLastCommandOnly) {
    EXPECT_EQ(Execute(db, "select * from NoSuchTable"), 0);
    EXPECT_NE(LastError(), "");
    // Execute, OpenRS and ExecProc are each tried after a fresh failure. Without one, the text
    // would already be empty from the success before, and the check would prove nothing.
    EXPECT_EQ(Execute(db, "select 1"), 1);
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(Execute(db, "select * from NoSuchTable"), 0);
    Rs("select Id from Orders");
    EXPECT_EQ(LastError(), "");
    std::string out = "x";
    EXPECT_EQ(Execute(db, "bad statement"), 0);
    EXPECT_EQ(ExecProc(db, "select 2", 0, out), 1);
    EXPECT_EQ(LastError(), "");
}

TEST_F(LocalDb, InitClosesOnlyWhenAValueChanges) {
    // The same three values again keep the connection. A changed password closes it below, since
    // the open connection was made with the old one.
    EXPECT_EQ(Init(db, file.Path(), "", ""), 1);
    EXPECT_EQ(IsOpen(db), 1);
    EXPECT_EQ(Init(db, file.Path(), "", "secret"), 1);
    EXPECT_EQ(IsOpen(db), 0);
    EXPECT_EQ(Execute(db, "select 1"), 1); // opens by itself
    EXPECT_EQ(IsOpen(db), 1);

    // With an empty server, the user argument can name a setting instead. The spelling has to
    // match; this one is ignored, and it is not taken as a new user name either, as the connection
    // stays open.
    EXPECT_EQ(Init(db, "", "driverType", "1"), 1); // case counts: nothing happens
    EXPECT_EQ(IsOpen(db), 1);
    EXPECT_EQ(sorbix::CreateProvider(0x3000)->ProgId(), "OraOLEDB.Oracle");
    EXPECT_EQ(Init(db, "", "DriverType", "1"), 1); // the process-wide driver variant
    EXPECT_EQ(IsOpen(db), 1);
    EXPECT_EQ(sorbix::CreateProvider(0x3000)->ProgId(), "MSDAORA");
    // The variant applies to the whole process, so it goes back to 0 for the tests that follow.
    EXPECT_EQ(Init(db, "", "DriverType", "0"), 1);
    EXPECT_EQ(sorbix::CreateProvider(0x3000)->ProgId(), "OraOLEDB.Oracle");
}

namespace {
// What the editor was handed. It is a global because the hook is a plain function and cannot carry
// state.
std::string g_editorSaw;
// Plays a user who changes the provider and types a password. The data source is kept by taking
// what follows "Data Source=", which is 12 characters long. Answering 1 accepts the new text.
int32_t TestEditor(const std::string&, std::string& initText) {
    g_editorSaw = initText;
    initText = "Provider=Microsoft.Jet.OLEDB.4.0;Password=secret;Data Source=" +
               initText.substr(initText.find("Data Source=") + 12);
    return 1;
}
// Answering 0 stands for Cancel.
int32_t CancellingEditor(const std::string&, std::string&) {
    return 0;
}
} // namespace

TEST(DataLinkEditing, TheEditorHookWritesTheFileWithoutThePassword) {
    TestDatabase file;
    file.CreateOrders();
    std::string link =
        file.WriteDataLink("edit.udl", "Provider=Some.Other;Data Source=" + file.Path(), false);
    std::string init;
    sorbix::OledbDb::SetDataLinkEditor(&CancellingEditor);
    // A cancelled edit is passed on as 0. The file has to stay as written, because the next editor
    // is expected to see the original text.
    EXPECT_EQ(EditParamFile(link, init), 0);
    sorbix::OledbDb::SetDataLinkEditor(&TestEditor);
    EXPECT_EQ(EditParamFile(link, init), 1);
    // The hook is process-wide, so it is cleared as soon as the edit is done and other tests run
    // without an editor.
    sorbix::OledbDb::SetDataLinkEditor(nullptr);
    EXPECT_EQ(g_editorSaw, "Provider=Some.Other;Data Source=" + file.Path());
    // The password typed in the editor is dropped from the text given back, and the file read
    // below holds the same text.
    EXPECT_EQ(init, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.Path());
    std::string stored;
    ASSERT_TRUE(sorbix::ReadDataLinkFile(link, stored));
    EXPECT_EQ(stored, init);

    DriverHandle db = 0;
    NewDB(&db, 0x22000);
    Init(db, link, "", "");
    EXPECT_EQ(Open(db), 1); // the edited file now names the SQLite-backed provider
    Delete(db);
}

// The data-link file is replaced whole, never through a name someone left beside it.
TEST(DataLinkEditing, TheFileIsReplacedWholeAndNeverThroughAPlantedLink) {
    TestDatabase file;
    file.CreateOrders();
    const std::string link =
        file.WriteDataLink("edit.udl", "Provider=Some.Other;Data Source=" + file.Path(), false);
    const std::filesystem::path outside = file.Folder() / "outside.txt";
    std::ofstream(outside) << "precious";
    // Sits where a temporary file beside the link might be created. Writing through that name
    // would follow the symbolic link and overwrite the file outside.
    std::filesystem::create_symlink(outside, link + ".tmp");
    std::string init;
    sorbix::OledbDb::SetDataLinkEditor(&TestEditor);
    EXPECT_EQ(EditParamFile(link, init), 1);
    sorbix::OledbDb::SetDataLinkEditor(nullptr);
    std::ifstream in(outside);
    // The outside file keeps its text while the edit itself still succeeds, so the name in the way
    // neither redirects nor blocks the replacement.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    std::string stored;
    ASSERT_TRUE(sorbix::ReadDataLinkFile(link, stored));
    EXPECT_EQ(stored, init);
}

namespace {
// Stands for memory running out inside a callback, the kind of failure that can surface in any
// procedure.
int32_t ThrowingEditor(const std::string&, std::string&) {
    throw std::bad_alloc();
}
} // namespace

TEST(DriverProcedures, NoExceptionLeavesAProcedure) {
    TestDatabase file;
    std::string link = file.WriteDataLink("edit.udl", "Provider=" + kJet, false);
    sorbix::OledbDb::SetDataLinkEditor(&ThrowingEditor);
    std::string init = "kept";
    // Starts at -1 so that the 0 below must come from the call: an exception inside becomes the
    // ordinary failure answer.
    int32_t answer = -1;
    EXPECT_NO_THROW(answer = EditParamFile(link, init));
    sorbix::OledbDb::SetDataLinkEditor(nullptr);
    EXPECT_EQ(answer, 0);
}

TEST(JetWorkgroup, TheSettingFeedsTheInitialisationProperty) {
    auto jet = sorbix::CreateProvider(0x22000);
    sorbix::InitProperty property;
    // The store may still hold a value from an earlier run, so it is cleared before the empty case
    // is checked.
    platform::KeyStore::Default().DeleteValue(platform::Hive::LocalMachine, "SOFTWARE\\Sorbix\\Jet",
                                              "SystemDB");
    jet->AddInitProperties(property);
    EXPECT_EQ(property.value, ""); // no built-in path
    ASSERT_TRUE(platform::KeyStore::Default().SetString(
        platform::Hive::LocalMachine, "SOFTWARE\\Sorbix\\Jet", "SystemDB", "/data/system.mdw"));
    // The same dialect object gives the new value, so the setting is read on every call and not
    // kept from the first one.
    jet->AddInitProperties(property);
    EXPECT_EQ(property.value, "/data/system.mdw");
    platform::KeyStore::Default().DeleteValue(platform::Hive::LocalMachine, "SOFTWARE\\Sorbix\\Jet",
                                              "SystemDB");
}

TEST_F(LocalDb, StatementsCountsAndProviderErrors) {
    int32_t rows = -1;
    // Rows 2 and 3 match, hence 2. A statement that matches nothing still succeeds, with a count
    // of 0, so callers must look at the count to see whether anything changed.
    EXPECT_EQ(Execute2(db, "update Orders set Qty = Qty + 1 where Id >= 2", &rows), 1);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(Execute2(db, "delete from Orders where Id = 99", &rows), 1);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(Execute2(db, "select * from NoSuchTable", &rows), 0);
    EXPECT_EQ(rows, 0);
    EXPECT_NE(LastError().find("no such table"), std::string::npos) << LastError();

    std::string out;
    EXPECT_EQ(ExecProc(db, "select Name from Orders where Id = 3", 0, out), 1);
    // The first column of the first row becomes the output text. When the statement fails, the
    // same argument receives the error text, so the answer has to be checked before it is used.
    EXPECT_EQ(out, "Gamma");
    EXPECT_EQ(ExecProc(db, "select nothing from nowhere", 0, out), 0);
    EXPECT_EQ(out, LastError());
    EXPECT_FALSE(out.empty());
    // A parameter the driver cannot bind for output is a failure, not an empty answer.
    out = "old";
    EXPECT_EQ(ExecProc(db, "select ?", 0, out), 0);
    EXPECT_EQ(out, LastError());
    EXPECT_FALSE(out.empty());
}

TEST_F(LocalDb, TablesColumnsAndNamesFromTheCatalog) {
    TextMap tables;
    EXPECT_EQ(GetTableList(db, tables), 1);
    EXPECT_EQ(tables["Orders"], "TABLE");
    EXPECT_EQ(tables["OrderNames"], "VIEW");

    std::string names;
    EXPECT_EQ(GetObjectName(db, 0, 0, names), 3);
    // Every name ends with ";", the last one too, and capitals sort before small letters. The
    // second argument chooses the kind: 0 lists tables and 1 lists views.
    EXPECT_EQ(names, "Orders;my_t;myxt;");
    EXPECT_EQ(GetObjectName(db, 1, 0, names), 1);
    EXPECT_EQ(names, "OrderNames;");

    ColumnMap columns;
    EXPECT_EQ(GetColumnList(db, "Orders", columns), 1);
    ASSERT_EQ(columns.size(), 7u);
    // The codes are OLE DB type numbers: 3 is a four-byte integer, 129 a character string and 135
    // a timestamp.
    EXPECT_EQ(columns["Id"].typeCode, 3);
    EXPECT_EQ(columns["Id"].typeName, "I4");
    EXPECT_EQ(columns["Id"].ordinal, 1);
    EXPECT_EQ(columns["Name"].typeCode, 129);
    EXPECT_EQ(columns["Stamp"].typeCode, 135);

    // '_' in a name matches only itself: my_t does not list the columns of myxt.
    columns.clear();
    EXPECT_EQ(GetColumnList(db, "my_t", columns), 1);
    EXPECT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns.count("x"), 0u);
    columns.clear();
    // In a schema request "/3" would begin a restriction on the column. Here it is part of the
    // table's name, and no table is called that, so the call succeeds with nothing.
    EXPECT_EQ(GetColumnList(db, "Orders/3#5/", columns), 1);
    EXPECT_TRUE(columns.empty()); // a name is a value, never more restrictions

    std::string text;
    int32_t length = 0;
    // Index -1 lists the names and answers how many there are. With index 0 the column is named in
    // the text argument, which is why it is set again before each call below.
    EXPECT_EQ(GetDaoFieldInfo(db, "Orders", -1, text, &length), 7);
    EXPECT_EQ(text, "Id;Name;Price;Qty;Note;Stamp;Data;");
    text = "Name";
    // The answers are DAO field types: 10 is text, 4 a long integer, 3 a short integer and 7 a
    // double. The length, 50, is the declared size.
    EXPECT_EQ(GetDaoFieldInfo(db, "Orders", 0, text, &length), 10);
    EXPECT_EQ(length, 50);
    text = "Id";
    EXPECT_EQ(GetDaoFieldInfo(db, "Orders", 0, text, &length), 4);
    text = "Qty";
    EXPECT_EQ(GetDaoFieldInfo(db, "Orders", 0, text, &length), 3);
    text = "Price";
    EXPECT_EQ(GetDaoFieldInfo(db, "Orders", 0, text, &length), 7);
    text = "Nothing";
    // An unknown column answers like a text column, so this call cannot be used to test whether a
    // column exists.
    EXPECT_EQ(GetDaoFieldInfo(db, "Orders", 0, text, &length), 10);

    // Schema requests as record-set texts.
    DriverHandle rs = Rs("select :columns /2Orders/3Price/");
    EXPECT_EQ(GetRecordCount(rs), 1);
    EXPECT_EQ(Text(rs, "COLUMN_NAME"), "Price");
    EXPECT_EQ(Text(rs, "Data_Type"), "5");
    // The positions differ by schema: for indexes the table is number 4, where for columns it was
    // number 2.
    DriverHandle idx = Rs("Select :Indexes /4Orders/");
    EXPECT_EQ(IsRsOpen(idx), 1);
    // Catalog calls by catalog, schema and object name: the name restricts the rows.
    DriverHandle privileges = Rs("Select :Table_Privileges /2Orders/");
    const int32_t granted = GetRecordCount(privileges);
    EXPECT_GT(granted, 0);
    for (MoveFirst(privileges); !IsEOF(privileges); MoveNext(privileges)) {
        EXPECT_EQ(Text(privileges, "TABLE_NAME"), "Orders");
        EXPECT_NE(Text(privileges, "PRIVILEGE_TYPE"), "");
    }
    // Without the restriction there are more rows, which shows that the name above really narrowed
    // the result.
    EXPECT_GT(GetRecordCount(Rs("Select :Table_Privileges")), granted);
    DriverHandle procedures = Rs("Select :Procedures");
    EXPECT_EQ(IsRsOpen(procedures), 1);
    EXPECT_EQ(GetRecordCount(procedures), 0); // SQLite has none
    DriverHandle none = 0;
    std::string bad = "Select :Nothing";
    // An unknown schema name and a known one that the provider does not offer both fail the open,
    // unlike procedures, which open with no rows.
    EXPECT_EQ(OpenRS(db, &none, bad, 1, 0), 0);
    bad = "Select :Assertions";
    EXPECT_EQ(OpenRS(db, &none, bad, 1, 0), 0);
}

TEST(DatabaseObject, ColumnPropertiesFlagsAndIdentity) {
    TestDatabase file;
    file.Exec("create table Props(K integer primary key, U varchar(10) unique not null, "
              "D int default 7, M text)");
    // Uses the database object directly, without handles, to reach calls that the other tests do
    // not make.
    sorbix::DDb db(0x22000);
    sorbix::ColumnPropertiesMap columns;
    EXPECT_EQ(db.GetColumnProperties("Props", columns), 0); // not open
    db.Init(file.Path(), "", "");
    ASSERT_EQ(db.Open(), 1);
    ASSERT_EQ(db.GetColumnProperties("Props", columns), 1);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns["K"].primaryKey, 1);
    // The declaration of K does not say unique; being the primary key is enough.
    EXPECT_EQ(columns["K"].unique, 1);
    EXPECT_EQ(columns["U"].unique, 1);
    EXPECT_EQ(columns["U"].nullable, 0);
    EXPECT_EQ(columns["U"].primaryKey, 0);
    EXPECT_EQ(columns["D"].defaultText, "7");
    EXPECT_EQ(columns["D"].nullable, 1);
    // Text without a size counts as long, which matters because long values are read once per row.
    EXPECT_EQ(columns["M"].isLong, 1);
    EXPECT_EQ(columns["D"].isLong, 0);

    EXPECT_EQ(db.DecodeFlags(0, 0x90), 9);
    std::string type = "long";
    EXPECT_EQ(db.IdentityText(type), 1);
    EXPECT_EQ(type, "Counter");
    db.Close();
    // The same input answered 9 while the database was open. Once closed it has no dialect to
    // decode with and answers 0.
    EXPECT_EQ(db.DecodeFlags(0, 0x90), 0);
}

TEST_F(LocalDb, RecordSetsWalkInBatchesCountAndPosition) {
    // Fills my_t with 250 rows, i next to 2i, so a value read later tells which row it came from.
    std::string sql =
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 250) "
        "insert into my_t select i, i * 2 from n";
    ASSERT_EQ(Execute(db, sql), 1) << LastError();
    DriverHandle rs = Rs("select a, b from my_t order by a");
    EXPECT_EQ(GetFieldCount(rs), 2);
    int32_t walked = 0, a = 0;
    for (; !IsEOF(rs); MoveNext(rs)) {
        ++walked;
        GetFieldValueNI(rs, 0, &a);
        // The value must equal the count of rows so far, which catches a row skipped or read twice
        // where one batch ends and the next begins.
        ASSERT_EQ(a, walked);
    }
    EXPECT_EQ(walked, 250);
    EXPECT_EQ(MoveNext(rs), 0);
    EXPECT_EQ(GetRecordCount(rs), 250);
    EXPECT_EQ(GetAbsolutePosition(rs), -1); // at the end
    EXPECT_EQ(MoveFirst(rs), 1);
    EXPECT_EQ(GetAbsolutePosition(rs), 0);
    // Positions count from 0, so 199 is the 200th row and its b is 400.
    EXPECT_EQ(SetAbsolutePosition(rs, 199), 1);
    EXPECT_EQ(GetAbsolutePosition(rs), 199);
    GetFieldValueAI(rs, "B", &a);
    EXPECT_EQ(a, 400);
    EXPECT_EQ(MoveLast(rs), 1);
    EXPECT_EQ(GetAbsolutePosition(rs), 199); // MoveLast does not move
    // One past the last row is accepted and means the end; it is not an error.
    EXPECT_EQ(SetAbsolutePosition(rs, 250), 1);
    EXPECT_EQ(IsEOF(rs), 1);

    DriverHandle empty = Rs("select * from myxt");
    EXPECT_EQ(IsEOF(empty), 1);
    EXPECT_EQ(MoveNext(empty), 0);
    EXPECT_EQ(GetRecordCount(empty), 0);

    EXPECT_EQ(Execute(db, "insert into myxt values (7)"), 1);
    // Requery runs the statement again and so sees the row inserted since; before that the set was
    // at its end.
    EXPECT_EQ(Requery(empty, 0), 1);
    EXPECT_EQ(IsEOF(empty), 0);
    EXPECT_EQ(RSClose(empty), 1);
    // A closed set cannot be queried again, but its handle stays usable and RSOpen can give it a
    // new statement.
    EXPECT_EQ(Requery(empty, 0), 0);
    EXPECT_EQ(IsRsOpen(empty), 0);
    EXPECT_EQ(RSOpen(empty, db, "select x from myxt", 0), 1);
    EXPECT_EQ(Text(empty, "x"), "7");
}

TEST_F(LocalDb, ValuesAsTextNumberDateAndBytes) {
    DriverHandle rs = Rs("select * from Orders order by Id");
    std::string name;
    EXPECT_EQ(GetFieldName(rs, 5, name), 1);
    EXPECT_EQ(name, "Stamp");
    EXPECT_EQ(GetFieldName(rs, 7, name), 0);
    // The answers are broad classes, not the type codes of the column list: 2 for numbers, 1 for
    // text, 12 for dates and -1 for an index past the last column.
    EXPECT_EQ(GetFieldType(rs, 0), 2);
    EXPECT_EQ(GetFieldType(rs, 1), 1);
    EXPECT_EQ(GetFieldType(rs, 2), 2);
    EXPECT_EQ(GetFieldType(rs, 5), 12);
    EXPECT_EQ(GetFieldType(rs, 7), -1);

    EXPECT_EQ(Text(rs, "name"), "Alpha");
    EXPECT_EQ(Text(rs, "Price"), "1.5");
    EXPECT_EQ(Text(rs, "Stamp"), "2023-03-15 12:00:00");
    EXPECT_EQ(Text(rs, "Stamp"), "2023-03-15 12:00:00"); // a date reads the same twice
    EXPECT_EQ(Text(rs, "Data"), "000102");               // short binary: hexadecimal text
    EXPECT_EQ(Text(rs, "Nothing"), "<failed>");
    double price = 0;
    EXPECT_EQ(GetFieldValueAD(rs, "Price", &price), 1);
    EXPECT_EQ(price, 1.5);
    int32_t qty = 0;
    EXPECT_EQ(GetFieldValueNL(rs, 3, &qty), 1);
    EXPECT_EQ(qty, 10);
    EXPECT_EQ(GetFieldValueNI(rs, 1, &qty), 1); // text that is no number reads as 0
    EXPECT_EQ(qty, 0);
    ByteArray bytes;
    EXPECT_EQ(GetFieldValueAB(rs, "Data", bytes), 1);
    EXPECT_EQ(bytes, (ByteArray{0, 1, 2}));

    // A long text is read once per row, as from a stream.
    EXPECT_EQ(Text(rs, "Note"), "first");
    // The first read used the value up, so a second one on the same row fails; it does not give an
    // empty text. Moving to another row makes the column readable again.
    EXPECT_EQ(Text(rs, "Note"), "<failed>");
    MoveNext(rs);
    EXPECT_EQ(Text(rs, "Note"), "second");
    EXPECT_EQ(Text(rs, "Stamp"), "2023-03-16");
    MoveNext(rs);
    EXPECT_EQ(Text(rs, "Note"), ""); // null
    EXPECT_EQ(Text(rs, "Stamp"), "");
}

// SQLite keeps any value in any column: a value outside its column's declared type reads as
// the engine holds it, and the numeric readers take its leading number.
TEST_F(LocalDb, ValuesOutsideTheirDeclaredTypeReadAsStored) {
    file.Exec("create table Loose(K integer primary key, I integer, R double, D datetime);"
              "insert into Loose values(1, 2.75, '1,5', '15/03/2023');"
              "insert into Loose values(2, 1e20, 2.5, '2023-03-15 12:00:00');"
              "insert into Loose values(3, 'N/A', 'abc', 45000);"
              "insert into Loose values(4, 5000000000, null, '2023-03-15T06:30:00.500');"
              "insert into Loose values(5, -5000000000, -0.25, '12:30:00');");
    struct Case {
        int key;
        const char* column;
        const char* text;
        double number;
        int32_t integer; // through the 32-bit reader, which saturates
    };
    // Text gives its leading number: '1,5' reads as 1 and '15/03/2023' as 15. For 1e20 the integer
    // reader stops at the point of "1.0e+20" and gives 1, while 5000000000 is all digits and
    // saturates. A half second rounds up, so 06:30:00.500 shows as 06:30:01.
    const Case cases[] = {
        {1, "I", "2.75", 2.75, 2},
        {1, "R", "1,5", 1, 1},
        {1, "D", "15/03/2023", 15, 15},
        {2, "I", "1.0e+20", 1e20, 1},
        {2, "R", "2.5", 2.5, 2},
        {2, "D", "2023-03-15 12:00:00", 0, 0},
        {3, "I", "N/A", 0, 0},
        {3, "R", "abc", 0, 0},
        {3, "D", "45000", 45000, 45000},
        {4, "I", "5000000000", 5e9, INT32_MAX},
        {4, "D", "2023-03-15 06:30:01", 0, 0},
        {5, "I", "-5000000000", -5e9, INT32_MIN},
        {5, "R", "-0.25", -0.25, 0},
        {5, "D", "12:30:00", 0, 0},
    };
    DriverHandle rs = Rs("select * from Loose order by K");
    for (const Case& c : cases) {
        // Keys run from 1 without gaps and the rows are sorted by them, so key 1 is at position 0.
        SetAbsolutePosition(rs, c.key - 1);
        EXPECT_EQ(Text(rs, c.column), c.text) << c.key << " " << c.column;
        // The zero pair also passes over the 'N/A' and 'abc' rows, for which the text alone is
        // compared. -0.25 has an integer of 0 but a number that is not, so it goes on.
        if (c.number == 0 && c.integer == 0)
            continue; // a date: its number is its day count
        double number = -1;
        int32_t integer = -1;
        EXPECT_EQ(GetFieldValueAD(rs, c.column, &number), 1);
        EXPECT_EQ(number, c.number) << c.key << " " << c.column;
        EXPECT_EQ(GetFieldValueAI(rs, c.column, &integer), 1);
        EXPECT_EQ(integer, c.integer) << c.key << " " << c.column;
    }
}

// SQLite's driver reports decimal and numeric columns as text; their declared type makes them
// numbers, so a search compares numbers.
TEST_F(LocalDb, DecimalColumnsAreNumbers) {
    file.Exec("create table Prices(K integer primary key, P decimal(10,2), N numeric);"
              "insert into Prices values(1, 9.5, 3), (2, 100.25, 20), (3, 20, 100)");
    DriverHandle rs = Rs("select P, N from Prices order by K");
    EXPECT_EQ(GetFieldType(rs, 0), 2);
    EXPECT_EQ(GetFieldType(rs, 1), 2);
    // Compared as text, "9.5" would sort above "50" and row 1 would be found. As numbers, 100.25
    // is the first above 50. In the same way "3" as text would pass N >= 25.
    ASSERT_EQ(FindFirst(rs, "P > 50"), 1);
    EXPECT_EQ(Text(rs, "P"), "100.25");
    ASSERT_EQ(FindFirst(rs, "N >= 25"), 1);
    EXPECT_EQ(Text(rs, "N"), "100");
    double p = 0;
    // The second search left the set on row 3, whose P is 20.
    EXPECT_EQ(GetFieldValueAD(rs, "P", &p), 1);
    EXPECT_EQ(p, 20);
    TextMap tables;
    ColumnMap columns;
    ASSERT_EQ(GetColumnList(db, "Prices", columns), 1);
    EXPECT_EQ(columns["P"].typeName, "NUMERIC");
}

TEST_F(LocalDb, LongTextsAndDoublesAreNotCutOrRounded) {
    std::string big(100000, 'q');
    // Eight bytes that make four characters. SQLite counts characters, hence the length of 100,004
    // below; a cut at the end would lose some of them or split one.
    big += "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A"; // UTF-8 Arabic at the end
    DriverHandle rs = Rs("select * from Orders order by Id");
    ASSERT_EQ(AddNew(rs), 1);
    int32_t id = 10;
    EXPECT_EQ(SetFieldValueAL(rs, "Id", id), 1);
    EXPECT_EQ(SetFieldValueAS(rs, "Note", big), 1);
    std::string longName(300, 'n'); // longer than varchar(50): SQLite keeps it whole
    EXPECT_EQ(SetFieldValueAS(rs, "Name", longName), 1);
    // This sum is not exactly 0.3 in binary, so rounding on the way would show. SQLite computes
    // the same sum below and compares it with the stored value for equality.
    EXPECT_EQ(SetFieldValueAD(rs, "Price", 0.1 + 0.2), 1);
    ASSERT_EQ(Update(rs), 1) << LastError();
    EXPECT_EQ(file.Scalar("select length(Note) from Orders where Id = 10"), "100004");
    EXPECT_EQ(file.Scalar("select length(Name) from Orders where Id = 10"), "300");
    EXPECT_EQ(file.Scalar("select Price = 0.1 + 0.2 from Orders where Id = 10"), "1");

    DriverHandle back = Rs("select Note, Price from Orders where Id = 10");
    EXPECT_EQ(Text(back, "Note"), big);
    // The SQLite ODBC driver hands doubles over as 15-digit text; the stored value is exact
    // (checked above), the value read is as close as that text allows.
    double price = 0;
    GetFieldValueND(back, 1, &price);
    EXPECT_NEAR(price, 0.1 + 0.2, 1e-15);

    // Into a text column a double is written as "%18.4f".
    DriverHandle edit = Rs("select Id, Name from Orders where Id = 2");
    ASSERT_EQ(Edit(edit), 1);
    EXPECT_EQ(SetFieldValueND(edit, 1, 3.5), 1);
    ASSERT_EQ(Update(edit), 1);
    // 3.5 becomes "3.5000", six characters, padded on the left with twelve blanks to a width of
    // 18.
    EXPECT_EQ(file.Scalar("select Name from Orders where Id = 2"), std::string(12, ' ') + "3.5000");
}

// A row of a grouped result stands for several stored rows: it is never changed through one
// of them, by key or by row id. Rows that are stored rows stay changeable.
TEST_F(LocalDb, GroupedRowsCannotBeChanged) {
    // A second Alpha gives the grouped statements a result row that really stands for two stored
    // rows.
    Execute(db, "insert into Orders (Id, Name, Qty) values (4, 'Alpha', 5)");
    // Grouping has to be seen in whatever form it comes: across a line break, after a comment,
    // with a blank before the parenthesis, and as an aggregate with no "group by" at all.
    const char* grouped[] = {
        "select Name, sum(Qty) as Total from Orders group by Name",
        "select Id, Name from Orders group by Name",
        "select Name, Qty from Orders Group\n  By Name having count(*) > 1",
        "select max(Qty) as Most from Orders",
        "select Id, COUNT (*) as N from Orders",
        "select Name, total(Qty) as T from Orders /* rows */ group by 1",
    };
    for (const char* sql : grouped) {
        DriverHandle rs = Rs(sql);
        // No edit begins, so the write that follows reaches the row buffer alone and Update has
        // nothing to send.
        EXPECT_EQ(Edit(rs), 0) << sql;
        std::string value = "Changed";
        SetFieldValueNS(rs, 0, value);
        EXPECT_EQ(Update(rs), 0) << sql;
    }
    EXPECT_EQ(file.Scalar("select group_concat(Name || ':' || Qty, ',') from Orders"),
              "Alpha:10,beta:20,Gamma:30,Alpha:5");
    // The same words where they do not group the outer rows: in a string, a subquery, a quoted
    // alias and a comment. In SQLite max with two arguments is an ordinary function, so that row
    // stays changeable as well.
    const char* stored[] = {
        "select Id, Name from Orders where Note <> 'group by' order by Id",
        "select Id, Name from Orders where Id in (select max(Id) from Orders group by Name)",
        "select Id, max(Qty, 1) as Q, Name from Orders order by Id",
        "select Id, Name as \"group by\" from Orders -- count(*)",
    };
    for (const char* sql : stored) {
        DriverHandle rs = Rs(sql);
        EXPECT_EQ(Edit(rs), 1) << sql;
    }
}

TEST_F(LocalDb, AddEditAndUpdateRows) {
    DriverHandle rs = Rs("select Id, Name, Qty, Stamp, Data from Orders order by Id");
    // Edit changes only the columns written.
    ASSERT_EQ(Edit(rs), 1);
    std::string name = "Changed";
    EXPECT_EQ(SetFieldValueNS(rs, 1, name), 1);
    EXPECT_EQ(Text(rs, "Name"), "Alpha"); // the row buffer shows the stored row until Update
    ASSERT_EQ(Update(rs), 1) << LastError();
    EXPECT_EQ(Text(rs, "Name"), "Changed");
    // Qty is still 10, so the statement set just the column that was written.
    EXPECT_EQ(file.Scalar("select Name || '/' || Qty from Orders where Id = 1"), "Changed/10");

    // Dates written in the accepted forms; other text is refused and changes nothing.
    ASSERT_EQ(Edit(rs), 1);
    // Read day first and stored year first, as the check after the update shows. The refused text
    // that follows must not undo this pending value.
    std::string date = "31/12/2024 23:59:58";
    EXPECT_EQ(SetFieldValueAS(rs, "Stamp", date), 1);
    std::string bad = "tomorrow";
    EXPECT_EQ(SetFieldValueAS(rs, "Stamp", bad), 0);
    // A zero in the middle shows that the value is sent with its length and not as text that ends
    // at the first zero.
    ByteArray blob = {9, 0, 8};
    EXPECT_EQ(SetFieldValueAB(rs, "Data", blob), 1);
    ASSERT_EQ(Update(rs), 1);
    EXPECT_EQ(Text(rs, "Stamp"), "2024-12-31 23:59:58");
    EXPECT_EQ(file.Scalar("select hex(Data) from Orders where Id = 1"), "090008");

    // AddNew with nothing written inserts a row of nulls (the key gets its rowid).
    ASSERT_EQ(AddNew(rs), 1);
    ASSERT_EQ(Update(rs), 1) << LastError();
    EXPECT_EQ(file.Scalar("select count(*) from Orders where Name is null and Qty is null"), "1");
    // SQLite gives the integer key the next row id, 4 after the three rows, and it is read back
    // into the buffer, although the caller never set it.
    EXPECT_EQ(Text(rs, "Id"), "4"); // the row buffer holds the row as stored
    EXPECT_EQ(Update(rs), 0);       // no edit in progress

    // Outside an edit a write reaches the row buffer only.
    MoveFirst(rs);
    name = "Shown";
    EXPECT_EQ(SetFieldValueNS(rs, 1, name), 1);
    EXPECT_EQ(Text(rs, "Name"), "Shown");
    // Moving away and back loads the stored row again, which drops the value written outside an
    // edit.
    MoveNext(rs);
    MoveFirst(rs);
    EXPECT_EQ(Text(rs, "Name"), "Changed");

    // A read-only set, a join and a computed column cannot be changed.
    DriverHandle ro = Rs("select Id, Name from Orders", 1);
    EXPECT_EQ(Edit(ro), 0);
    // On a read-only set Edit refuses at once, while AddNew answers 1 and the refusal comes with
    // Update. Callers must check the answer of Update.
    EXPECT_EQ(AddNew(ro), 1);
    EXPECT_EQ(Update(ro), 0);
    DriverHandle join = Rs("select o.Id, t.a from Orders o, my_t t");
    EXPECT_EQ(Edit(join), 0);
    DriverHandle computed = Rs("select Id, Name || 'x' as N from Orders");
    // The edit may start, since the row is a stored row of Orders. It fails at Update because the
    // written column is an expression with no stored column behind it.
    ASSERT_EQ(Edit(computed), 1);
    name = "y";
    SetFieldValueNS(computed, 1, name);
    EXPECT_EQ(Update(computed), 0);

    // A table without a key: on SQLite the row id tells even equal rows apart.
    Execute(db, "insert into my_t values (1, 1), (1, 1)");
    DriverHandle keyless = Rs("select b from my_t where a = 1");
    // Goes to the second of two equal rows. Afterwards the table reads "1/7", so the statement
    // singled that row out by its row id and left its twin alone.
    MoveNext(keyless);
    ASSERT_EQ(Edit(keyless), 1);
    SetFieldValueNL(keyless, 0, 7);
    ASSERT_EQ(Update(keyless), 1) << LastError();
    EXPECT_EQ(Text(keyless, "b"), "7");
    EXPECT_EQ(file.Scalar("select group_concat(b, '/') from (select b from my_t order by rowid)"),
              "1/7");
    ASSERT_EQ(AddNew(keyless), 1);
    SetFieldValueNL(keyless, 0, 5);
    EXPECT_EQ(Update(keyless), 1);
    EXPECT_EQ(file.Scalar("select count(*) from my_t"), "3");
    // Rows read as distinct have no one row behind them.
    DriverHandle distinct = Rs("select distinct a from my_t");
    // One distinct row may stand for several stored ones, so not even the row id could tell which
    // to change.
    EXPECT_EQ(Edit(distinct), 0);
}

// The names of the changed table and column reach the statement quoted, a quote inside doubled.
TEST_F(LocalDb, UpdatesQuoteTheTableAndColumnNames) {
    // The table is named we"ird and the column V"al. Each quote is doubled for SQL, and every
    // quote is then escaped for C++.
    file.Exec("create table \"we\"\"ird\"(K integer primary key, \"V\"\"al\" text)");
    file.Exec("insert into \"we\"\"ird\" values (1, 'a')");
    DriverHandle rs = Rs("select K, \"V\"\"al\" from \"we\"\"ird\"");
    ASSERT_EQ(Edit(rs), 1);
    std::string value = "b";
    EXPECT_EQ(SetFieldValueNS(rs, 1, value), 1);
    ASSERT_EQ(Update(rs), 1) << LastError();
    // The insert builds its own list of names, so the quoting has to hold there as well as in the
    // update before it.
    ASSERT_EQ(AddNew(rs), 1);
    value = "c";
    EXPECT_EQ(SetFieldValueNS(rs, 1, value), 1);
    ASSERT_EQ(Update(rs), 1) << LastError();
    EXPECT_EQ(file.Scalar("select group_concat(\"V\"\"al\", '/') from \"we\"\"ird\""), "b/c");
}

// Names longer than 255 bytes are read whole: their 255-byte prefixes name other objects here.
TEST_F(LocalDb, UpdatesUseLongNamesWhole) {
    const std::string table(300, 't'), column(300, 'c');
    // Both the table and the column have a twin named by their first 255 bytes, so a name cut at
    // that length would still be valid and would change the wrong place without an error.
    const std::string shortTable = table.substr(0, 255), shortColumn = column.substr(0, 255);
    file.Exec("create table " + table + "(K integer primary key, " + column + " text, " +
              shortColumn + " text);" + "create table " + shortTable + "(K integer primary key, " +
              column + " text, " + shortColumn + " text);" + "insert into " + table +
              " values(1, 'a', 'a'); insert into " + shortTable + " values(1, 'a', 'a');");
    DriverHandle rs = Rs("select K, " + column + " from " + table);
    std::string name;
    EXPECT_EQ(GetFieldName(rs, 1, name), 1);
    EXPECT_EQ(name, column);
    ASSERT_EQ(Edit(rs), 1);
    std::string value = "b";
    EXPECT_EQ(SetFieldValueNS(rs, 1, value), 1);
    ASSERT_EQ(Update(rs), 1) << LastError();
    const std::string both = "select " + column + " || " + shortColumn + " from ";
    // In "ba" the long column has changed and the short one has not; the twin table still reads
    // "aa".
    EXPECT_EQ(file.Scalar(both + table), "ba");
    EXPECT_EQ(file.Scalar(both + shortTable), "aa");
}

TEST_F(LocalDb, ChangesWhileRowsRemainToBeFetched) {
    ASSERT_EQ(
        Execute(db,
                "with recursive n(i) as (select 100 union all select i + 1 from n where i < 349) "
                "insert into Orders(Id, Name) select i, 'n' || i from n"),
        1);
    DriverHandle rs = Rs("select Id, Name from Orders order by Id");
    ASSERT_EQ(Edit(rs), 1);
    std::string name = "First";
    SetFieldValueNS(rs, 1, name);
    ASSERT_EQ(Update(rs), 1) << LastError();
    ASSERT_EQ(AddNew(rs), 1);
    SetFieldValueNL(rs, 0, 1000);
    ASSERT_EQ(Update(rs), 1) << LastError();
    int32_t walked = 0;
    for (MoveFirst(rs); !IsEOF(rs); MoveNext(rs))
        ++walked;
    // At least the original 253 rows must still come. Whether the added row shows in the open set
    // is left open, while the table itself must hold exactly 254.
    EXPECT_GE(walked, 253);
    EXPECT_EQ(file.Scalar("select Name from Orders where Id = 1"), "First");
    EXPECT_EQ(file.Scalar("select count(*) from Orders"), "254");
}

TEST_F(LocalDb, AnUpdateThatHitsNoRowChangesNothing) {
    DriverHandle rs = Rs("select Id, Name from Orders order by Id");
    ASSERT_EQ(Edit(rs), 1);
    std::string name = "Lost";
    SetFieldValueNS(rs, 1, name);
    ASSERT_EQ(Execute(db, "delete from Orders where Id = 1"), 1); // the row went away meanwhile
    // The statement runs without an error but matches no row. That counts as failure, so the
    // caller learns that the change was not stored, and the buffer keeps "Alpha".
    EXPECT_EQ(Update(rs), 0);
    EXPECT_EQ(file.Scalar("select count(*) from Orders where Name = 'Lost'"), "0");
    EXPECT_EQ(Text(rs, "Name"), "Alpha");

    // Moving off the last row during an edit leaves nothing to change.
    MoveFirst(rs);
    ASSERT_EQ(Edit(rs), 1);
    SetFieldValueNS(rs, 1, name);
    // Position 1000 is past the three rows and leaves the set at its end, with no current row for
    // the edit to apply to.
    SetAbsolutePosition(rs, 1000);
    EXPECT_EQ(Update(rs), 0);
    EXPECT_EQ(file.Scalar("select count(*) from Orders where Name = 'Lost'"), "0");
}

TEST_F(LocalDb, FindByCriterionAndBookmarks) {
    DriverHandle rs = Rs("select * from Orders order by Id");
    struct Case {
        const char* criterion;
        int32_t found;
        const char* name;
    };
    // A "|" after the operator makes the comparison follow case, and the quotes round a value may
    // be left out. "Name%=mm" finds Gamma by its middle. An unknown column and a malformed
    // operator answer 0, the same as no match.
    const Case cases[] = {
        {"Name='alpha'", 1, "Alpha"},  // case-insensitive
        {"Name=|'alpha'", 0, nullptr}, // case-sensitive
        {"Name=|Gamma", 1, "Gamma"},
        {"Name=%BE", 1, "beta"},
        {"Name%=mm", 1, "Gamma"},
        {"Price>2", 1, "beta"}, // numbers compare as numbers
        {"Qty>=30", 1, "Gamma"},
        {"Qty<>10", 1, "beta"},
        {"Stamp>2023-03-15 13:00:00", 1, "beta"}, // dates as dates
        {"Nothing=1", 0, nullptr},
        {"Name==x", 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFirst(rs, c.criterion), c.found) << c.criterion;
        if (c.found) {
            EXPECT_EQ(Text(rs, "Name"), c.name) << c.criterion;
        }
    }

    EXPECT_EQ(FindFirst(rs, "Qty>5"), 1);
    EXPECT_EQ(Text(rs, "Id"), "1");
    // The argument is ignored; the search for Qty>5 goes on to row 2.
    EXPECT_EQ(FindNext(rs, "Name=ignored"), 1); // repeats the last search
    EXPECT_EQ(Text(rs, "Id"), "2");
    EXPECT_EQ(MoveNext(rs), 1); // the rows after a found row follow, match or not
    EXPECT_EQ(Text(rs, "Id"), "3");
    // Row 3 was reached by MoveNext and not by the search, so the search still answers with it
    // before it runs out.
    EXPECT_EQ(FindNext(rs, ""), 1);
    EXPECT_EQ(Text(rs, "Id"), "3");
    EXPECT_EQ(FindNext(rs, ""), 0);
    EXPECT_EQ(IsEOF(rs), 1); // nothing found: at the end
    EXPECT_EQ(FindNext(rs, ""), 0);

    platform::Variant mark;
    EXPECT_EQ(GetBookmark(rs, &mark), 0); // no current row
    SetAbsolutePosition(rs, 1);
    ASSERT_EQ(GetBookmark(rs, &mark), 1);
    ASSERT_TRUE(mark.IsBytes());
    // The zero-based row 1 as four bytes, lowest first. SetBookmark takes this form alone: text or
    // a shorter byte array is refused.
    EXPECT_EQ(mark.ByteArray(), (platform::Variant::Bytes{1, 0, 0, 0}));
    MoveFirst(rs);
    EXPECT_EQ(SetBookmark(rs, mark), 1);
    EXPECT_EQ(Text(rs, "Name"), "beta");
    EXPECT_EQ(GetAbsolutePosition(rs), 1);
    EXPECT_EQ(SetBookmark(rs, platform::Variant("1")), 0);
    EXPECT_EQ(SetBookmark(rs, platform::Variant(platform::Variant::Bytes{1, 0})), 0);
}

TEST_F(LocalDb, ParametersReadAndWriteTheDialectProperties) {
    TextMap values;
    EXPECT_EQ(Parameters(db, values, 0), 1);
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(values["Use Column Name Brackets"], "Yes|No|Yes");
    // The properties are shared by the whole process, so the values are copied before the change
    // and written back at the end.
    TextMap saved = values;
    // A plain value is accepted as well as the display form with its choices, and the rest of the
    // map goes back as it was read.
    values["Use Table Name Brackets"] = "Yes";
    EXPECT_EQ(Parameters(db, values, 1), 1);
    std::string name = "Orders";
    Brackets(db, name);
    EXPECT_EQ(name, "[Orders]");
    Parameters(db, saved, 1);
}

TEST_F(LocalDb, ProceduresWithoutMoreToDoAndDialogsWithoutTheCompanion) {
    ObjectList list, result;
    int32_t count = 5;
    // Silent: no dialog; the tables are read.
    EXPECT_EQ(Fetch(db, list, &count, nullptr, 0x8080, nullptr), 1);
    // The count is set to 0 although the list holds three tables, so take the number from the
    // list.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(JoinNames(list), "myxt,my_t,Orders");
    // The fetched objects belong to the caller; they are released before the list is used again.
    DeleteAllObjects(list);
    // Dialog mode, state and copy-table answer as Cancel without the GUI companion.
    EXPECT_EQ(Fetch(db, list, &count, nullptr, 0x80, nullptr), 0);
    EXPECT_EQ(MakeState(db, list, result, 0), 0);
    XFer transfer;
    EXPECT_EQ(CopyTable(db, "Orders", &transfer), 0);
    EXPECT_EQ(CopyTable(db, "Orders", nullptr), 0);

    EXPECT_EQ(GetObjectText(db, 0, 0, 0), 1);
    EXPECT_EQ(GetTableProps(db, 0, 0), 0);
    std::string out;
    EXPECT_EQ(GetQueryStr(db, 0, 0, "", "", out, ""), 0);
    EXPECT_EQ(StartAddRecords(db, "Orders", 0), 1);
    std::string init;
    EXPECT_EQ(EditParamFile((file.Folder() / "new.udl").string(), init), 0); // no editor installed
    // Without an editor nothing is written, not even an empty file at the new path.
    EXPECT_FALSE(std::filesystem::exists(file.Folder() / "new.udl"));
}

TEST_F(LocalDb, OpenRSModes) {
    DriverHandle unopened = 0, empty = 0, failed = 7;
    std::string sql = "select * from Orders";
    // The last argument, 1, asks for a record set that is not opened yet. It already belongs to
    // the database, and RSOpen can give it a statement later.
    ASSERT_EQ(OpenRS(db, &unopened, sql, 0, 1), 1);
    EXPECT_EQ(IsRsOpen(unopened), 0);
    EXPECT_EQ(RSOpen(unopened, db, sql, 0), 1);
    EXPECT_EQ(GetRecordCount(unopened), 3);
    std::string nothing;
    ASSERT_EQ(OpenRS(db, &empty, nothing, 0, 0), 1); // kept whatever the open answers
    EXPECT_EQ(IsRsOpen(empty), 0);
    std::string bad = "select * from NoSuchTable";
    EXPECT_EQ(OpenRS(db, &failed, bad, 0, 0), 0);
    // A failed open leaves the caller's variable as it was, so test the answer and not the handle.
    EXPECT_EQ(failed, 7u);
    EXPECT_NE(LastError().find("NoSuchTable"), std::string::npos);
    std::string title;
    EXPECT_EQ(GetDbTypeStr(unopened, title), 1);
    EXPECT_EQ(title, "Access Oledb");
    // These two were opened without Rs, so TearDown does not know them and the test deletes them
    // itself.
    Delete(unopened);
    Delete(empty);
}

TEST_F(LocalDb, TheOdbcProviderTakesOnlyARegisteredDriverByName) {
    // Three texts that are no registered driver name: the path of a library, an unknown name and
    // an empty one.
    for (const char* driver :
         {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "No Such Driver", ""}) {
        std::string udl = file.WriteDataLink(
            "odbc.udl", std::string("Provider=MSDASQL;Driver=") + driver + ";Data Source=x", false);
        DriverHandle other = 0;
        ASSERT_EQ(NewDB(&other, sorbix::DbAccess), 1);
        Init(other, udl, "", "");
        EXPECT_EQ(Open(other), 0) << driver;
        std::string text;
        int32_t code = 0;
        GetErrorStr(other, text, &code);
        // The message shows that the attempt ended at the lookup of the driver's name. Other
        // failures, such as the data source "x" not being found, would also answer 0 and would
        // hide a library loaded by its path.
        EXPECT_NE(text.find("no ODBC driver named"), std::string::npos) << text;
        Delete(other);
    }
}
