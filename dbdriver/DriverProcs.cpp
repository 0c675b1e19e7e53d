// The exported procedures: every one checks its handle's kind with the registry first and
// answers 0 (or its row's special value) without touching anything when the kind is wrong.
// No exception leaves the module: each body is a function-try-block that answers 0, a failure.

#include "dbdriver/DriverProcs.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "dbdriver/DriverExports.h"
#include "dbdriver/DriverHandleRegistry.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/XProv.h"

// C linkage keeps the plain name that dlsym looks up, and default visibility keeps the symbol
// exported even when the library is built with hidden visibility. C linkage also rules out
// overloads, so each procedure needs a name of its own.
#define SORBIX_EXPORT extern "C" __attribute__((visibility("default")))

using namespace sorbix;
using std::int32_t;

namespace {

// Find answers an object only when the stored kind matches, so the static_cast holds as long as
// KindDatabase is registered with a DDb alone, as NewDB does. A null result stays null through the
// cast.
DDb* AsDb(DriverHandle h) {
    return static_cast<DDb*>(DriverHandleRegistry::Instance().Find(h, KindDatabase));
}

DRset* AsRs(DriverHandle h) {
    return static_cast<DRset*>(DriverHandleRegistry::Instance().Find(h, KindRecordSet));
}

} // namespace

// --- handle-less ----------------------------------------------------------------------------

SORBIX_EXPORT int32_t NewDB(DriverHandle* out, int32_t typeCode) try {
    if (!out)
        return 0;
    auto db = std::make_unique<DDb>(typeCode);
    DriverHandle h = DriverHandleRegistry::Instance().Register(db.get(), KindDatabase);
    if (!h)
        return 0;
    // Ownership passes to the handle only after registration succeeded; before that, a full
    // registry or an exception lets the unique_ptr destroy the database.
    db.release();
    *out = h;
    return 1;
} catch (...) {
    return 0;
}

// A count of 0 asks for the number of rows, so that the caller can size codes. Otherwise up to
// count rows are given: with 4 rows, a count of 2 gives two codes and two titles joined by a
// semicolon, 9 gives all four, and a negative count gives none. codes may be null when only the
// titles are wanted.
SORBIX_EXPORT int32_t GetTypes(int32_t count, int32_t* codes, std::string& names) try {
    names.clear();
    const auto& table = DriverProviderTable();
    const int32_t rows = static_cast<int32_t>(table.size());
    if (count == 0)
        return rows;
    int32_t n = std::clamp(count, 0, rows);
    for (int32_t i = 0; i < n; ++i) {
        if (codes)
            codes[i] = table[static_cast<size_t>(i)].TypeCode();
        names += (i ? ";" : "") + std::string(table[static_cast<size_t>(i)].title);
    }
    return n;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetIcon(int32_t typeCode, int32_t* iconId) try {
    // Only the family bits choose the dialect, so 0x12003 is looked up as 0x12000, DbSqlServer.
    auto dialect = CreateProvider(typeCode & 0xFF000);
    if (!dialect)
        return 0;
    int32_t id = 0;
    dialect->GetIcon(0, id);
    if (iconId)
        *iconId = id;
    return 1;
} catch (...) {
    return 0;
}

// When creation returns, a given out receives the result, null included, and the caller owns the
// object. Without out nobody could free the object, so it is deleted at once and only the answer
// remains.
SORBIX_EXPORT int32_t NewObj(int32_t typeCode, OObj** out) try {
    OObj* object = NewSchemaObject(typeCode);
    if (out)
        *out = object;
    else
        delete object;
    return object ? 1 : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t EditParamFile(const std::string& path, std::string& initText) try {
    return OledbDb::EditParamFile(path, initText);
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t Use(int32_t, int32_t* needsDao) try {
    if (needsDao)
        *needsDao = 0;
    return 1;
} catch (...) {
    return 0;
}

SORBIX_EXPORT void SorbixSetDataLinkEditor(DataLinkEditorFn editor) {
    OledbDb::SetDataLinkEditor(editor);
}

// --- either kind ----------------------------------------------------------------------------

SORBIX_EXPORT int32_t Delete(DriverHandle h) try {
    DriverObject* object = nullptr;
    // Unregistering comes before destruction, so no later lookup can find an object that is being
    // torn down, and a second Delete of the same handle gets 0.
    std::uint16_t kind = DriverHandleRegistry::Instance().Unregister(h, &object);
    if (kind != KindDatabase && kind != KindRecordSet)
        return 0;
    // A handler run by Fetch can get here while the database is still in use further up the stack.
    // The object is then only marked, and Fetch deletes it once it has finished. The handle is
    // already invalid, and the answer is 1 all the same.
    if (kind == KindDatabase && static_cast<DDb*>(object)->InFetch()) {
        static_cast<DDb*>(object)->DeleteWhenDone(); // its Fetch is still using it
        return 1;
    }
    delete object; // a database closes its record sets and drops their link first
    return 1;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetDbTypeStr(DriverHandle h, std::string& text) try {
    if (h == 0) {
        text = "Oledb Generic";
        return 1;
    }
    // A handle has one kind, so at most one of the two lookups succeeds. When both fail, text is
    // left alone.
    if (DDb* db = AsDb(h))
        return db->GetDbTypeStr(text);
    if (DRset* rs = AsRs(h))
        return rs->GetDbTypeStr(text);
    return 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t DbType(DriverHandle h) try {
    // Handle 0 gets the generic code while a refused handle gets 0, so the two stay apart. Unlike
    // GetDbTypeStr, this refuses a record-set handle.
    if (h == 0)
        return DbGeneric;
    DDb* db = AsDb(h);
    return db ? db->DbType() : 0;
} catch (...) {
    return 0;
}

// --- database -------------------------------------------------------------------------------

SORBIX_EXPORT int32_t Init(DriverHandle h, const std::string& server, const std::string& user,
                           const std::string& password) try {
    // Null covers an unknown handle, a stale one and one that names a record set, so this single
    // test is the whole check. Open, Close, IsOpen and Execute below follow the same form.
    DDb* db = AsDb(h);
    return db ? db->Init(server, user, password) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t Open(DriverHandle h) try {
    DDb* db = AsDb(h);
    return db ? db->Open() : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t Close(DriverHandle h) try {
    DDb* db = AsDb(h);
    return db ? db->Close() : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t IsOpen(DriverHandle h) try {
    DDb* db = AsDb(h);
    return db ? db->IsOpen() : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t Execute(DriverHandle h, const std::string& sql) try {
    DDb* db = AsDb(h);
    return db ? db->Execute(sql) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t Execute2(DriverHandle h, const std::string& sql, int32_t* rows) try {
    DDb* db = AsDb(h);
    if (!db)
        return 0;
    // A local count keeps rows optional. It is copied out also when Execute answers failure, but
    // not when it throws.
    int32_t count = 0;
    int32_t answer = db->Execute(sql, count);
    if (rows)
        *rows = count;
    return answer;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t ExecProc(DriverHandle h, const std::string& command, int32_t ignored,
                               std::string& out) try {
    DDb* db = AsDb(h);
    return db ? db->ExecProc(command, ignored, out) : 0;
} catch (...) {
    return 0;
}

// An answer of 1 says that the handle named a database, not that an error exists; it does not
// depend on the text or code returned.
SORBIX_EXPORT int32_t GetErrorStr(DriverHandle h, std::string& text, int32_t* code) try {
    DDb* db = AsDb(h);
    if (!db)
        return 0;
    int32_t c = 0;
    db->GetErrorStr(text, c);
    if (code)
        *code = c;
    return 1;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t OpenRS(DriverHandle h, DriverHandle* out, std::string& text, int32_t readOnly,
                             int32_t unopened) try {
    DDb* db = AsDb(h);
    // out is checked before the database is asked, so no record set is opened that could not be
    // handed over.
    if (!db || !out)
        return 0;
    std::unique_ptr<DRset> rs = db->OpenRS(text, readOnly, unopened);
    if (!rs)
        return 0;
    // Until a handle exists the unique_ptr owns the record set, so a full registry or an exception
    // destroys it. For that reason release comes after Register, as in NewDB.
    DriverHandle rh = DriverHandleRegistry::Instance().Register(rs.get(), KindRecordSet);
    if (!rh)
        return 0;
    rs.release();
    *out = rh;
    return 1;
} catch (...) {
    return 0;
}

// A fixed failure that looks at no handle. The procedure has to exist because the name table lists
// it at position 8; SetErrorStr and GetQueryStr fill positions 15 and 19 in the same way.
SORBIX_EXPORT int32_t GetErrors(DriverHandle, void*) {
    return 0;
}
SORBIX_EXPORT int32_t SetErrorStr(DriverHandle, const std::string&, int32_t, int32_t) {
    return 0;
}

SORBIX_EXPORT int32_t MakeState(DriverHandle h, ObjectList& objects, ObjectList& result,
                                int32_t mode) try {
    DDb* db = AsDb(h);
    return db ? db->MakeState(objects, result, mode) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetDB(DriverHandle h) try {
    // The handle is given back as a signed number. From generation 8192 on its top bit is set, so
    // slot 1 of that generation, 0x80000001, comes out negative. Callers must test for non-zero,
    // not for greater than zero, and cast back to DriverHandle.
    return AsDb(h) ? static_cast<int32_t>(h) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t DoesState(DriverHandle h) try {
    DDb* db = AsDb(h);
    return db ? db->HasCapability(1) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t DoesDdl(DriverHandle h) try {
    DDb* db = AsDb(h);
    return db ? db->HasCapability(2) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t StartAddRecords(DriverHandle h, const std::string& table, int32_t n) try {
    DDb* db = AsDb(h);
    return db ? db->StartAddRecords(table, n) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t Str2DateFunc(DriverHandle h, std::string& text) try {
    DDb* db = AsDb(h);
    return db ? db->Str2DateFunc(text) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t Brackets(DriverHandle h, std::string& name) try {
    DDb* db = AsDb(h);
    return db ? db->Brackets(name) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetQueryStr(DriverHandle, int32_t, int32_t, const std::string&,
                                  const std::string&, std::string&, const std::string&) try {
    return 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t Fetch(DriverHandle h, ObjectList& list, int32_t* count, ObjectList*,
                            int32_t kinds, platform::MessageTarget* progress) try {
    DDb* db = AsDb(h);
    if (!db)
        return 0;
    int32_t n = 0, answer = 0;
    // Marks the database as busy for the whole fetch. A progress handler may call back into the
    // driver, and Delete reads this mark to put off destruction.
    db->Fetching(true);
    // The inner try is needed because the outer handler would return without Fetching(false): the
    // mark would stay set, and a deletion put off meanwhile would not happen.
    try {
        answer = db->Fetch(list, n, kinds, progress);
    } catch (...) {
        answer = 0;
    }
    if (count)
        *count = n;
    // This must be the last use of db. The answer is held in a local, so it outlives the object.
    if (db->Fetching(false))
        delete db; // deleted by a handler during the fetch; its handle is gone already
    return answer;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t WriteTable(DriverHandle h, platform::Archive& archive,
                                 const std::string& table) try {
    DDb* db = AsDb(h);
    return db ? db->WriteTable(archive, table) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t Parameters(DriverHandle h, TextMap& values, int32_t direction) try {
    DDb* db = AsDb(h);
    return db ? db->Parameters(values, direction) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t CopyTable(DriverHandle h, const std::string&, XFer* transfer) try {
    DDb* db = AsDb(h);
    // The table name plays no part; the transfer alone describes the copy, and null is refused
    // because the pointer is dereferenced here.
    return db && transfer ? db->CopyTable(*transfer) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetTableList(DriverHandle h, TextMap& tables) try {
    DDb* db = AsDb(h);
    return db ? db->GetTableList(tables) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetColumnList(DriverHandle h, const std::string& table,
                                    ColumnMap& columns) try {
    DDb* db = AsDb(h);
    return db ? db->GetColumnList(table, columns) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetDaoFieldInfo(DriverHandle h, const std::string& table, int32_t index,
                                      std::string& text, int32_t* value) try {
    DDb* db = AsDb(h);
    if (!db)
        return 0;
    // value works in both directions: its content goes in as the starting value, 0 when the
    // pointer is null, and the result is written back even when the answer is 0.
    int32_t v = value ? *value : 0;
    int32_t answer = db->GetDaoFieldInfo(table, index, text, v);
    if (value)
        *value = v;
    return answer;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetObjectName(DriverHandle h, int32_t views, int32_t ignored,
                                    std::string& text) try {
    DDb* db = AsDb(h);
    return db ? db->GetObjectName(views, ignored, text) : 0;
} catch (...) {
    return 0;
}

// The three numbers are not used. The answer tells whether the database could be opened, reduced
// to 1 or 0 from Open's own value.
SORBIX_EXPORT int32_t GetObjectText(DriverHandle h, int32_t, int32_t, int32_t) try {
    DDb* db = AsDb(h);
    return db && db->Open() ? 1 : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetTableProps(DriverHandle h, int32_t, int32_t) try {
    DDb* db = AsDb(h);
    if (!db)
        return 0;
    // -1 is kept for a database that would not open. 0 covers a refused handle, an exception and a
    // successful open alike, so it does not tell these apart.
    return db->Open() ? 0 : -1;
} catch (...) {
    return 0;
}

// --- record set -----------------------------------------------------------------------------

SORBIX_EXPORT int32_t RSOpen(DriverHandle h, DriverHandle dbh, const std::string& text,
                             int32_t updatable) try {
    // Both handles must pass, the record set's first. Swapped arguments fail here, because each
    // lookup insists on its own kind.
    DRset* rs = AsRs(h);
    if (!rs)
        return 0;
    DDb* db = AsDb(dbh);
    return db ? rs->Open(db, text, updatable) : 0;
} catch (...) {
    return 0;
}

// Stamps out a procedure that takes the record-set handle alone. The second argument is pasted
// after the arrow, so RSClose with Close() calls Close on the record set and returns its result as
// it is. Each use defines an exported symbol, so the first argument has to match the name in the
// binding table.
#define SORBIX_RS_PROC(name, call)                                                                 \
    SORBIX_EXPORT int32_t name(DriverHandle h) try {                                               \
        DRset* rs = AsRs(h);                                                                       \
        return rs ? rs->call : 0;                                                                  \
    } catch (...) {                                                                                \
        return 0;                                                                                  \
    }

// RSClose and IsRsOpen differ from the methods they call because Close and IsOpen are already the
// names of database procedures.
SORBIX_RS_PROC(RSClose, Close())
SORBIX_RS_PROC(MoveNext, MoveNext())
SORBIX_RS_PROC(MoveFirst, MoveFirst())
SORBIX_RS_PROC(MoveLast, MoveLast())
SORBIX_RS_PROC(IsEOF, IsEOF())
SORBIX_RS_PROC(IsRsOpen, IsOpen())
SORBIX_RS_PROC(GetFieldCount, GetFieldCount())
SORBIX_RS_PROC(AddNew, AddNew())
SORBIX_RS_PROC(Edit, Edit())
SORBIX_RS_PROC(Update, Update())
SORBIX_RS_PROC(GetAbsolutePosition, GetAbsolutePosition())
SORBIX_RS_PROC(GetRecordCount, GetRecordCount())

namespace {
// Resolves handle and column name together. rs is set before the function returns, to null when
// the handle is refused, so callers may leave their pointer uninitialised. They must call this in
// a statement of its own before reading rs, and they take any negative index as a missing column.
int32_t ByName(DriverHandle h, const char* column, DRset*& rs) {
    rs = AsRs(h);
    return rs ? rs->ColumnIndex(column) : -1;
}
} // namespace

SORBIX_EXPORT int32_t GetFieldValueAS(DriverHandle h, const char* column, std::string& value) try {
    DRset* rs;
    int32_t c = ByName(h, column, rs);
    return rs && c >= 0 ? rs->GetFieldValue(c, value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetFieldValueAI(DriverHandle h, const char* column, int32_t* value) try {
    DRset* rs;
    int32_t c = ByName(h, column, rs);
    // Numbers come back through a pointer, so null is refused before the dereference, and the type
    // of *value picks the overload. Text and byte arrays come by reference and need no such test.
    return rs && c >= 0 && value ? rs->GetFieldValue(c, *value) : 0;
} catch (...) {
    return 0;
}

// A long is 32 bits at this boundary, so the AI and AL forms do the same. Both stay because the
// binding table lists them separately, at 27 and 28.
SORBIX_EXPORT int32_t GetFieldValueAL(DriverHandle h, const char* column, int32_t* value) try {
    return GetFieldValueAI(h, column, value);
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetFieldValueAD(DriverHandle h, const char* column, double* value) try {
    DRset* rs;
    int32_t c = ByName(h, column, rs);
    return rs && c >= 0 && value ? rs->GetFieldValue(c, *value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetFieldValueAB(DriverHandle h, const char* column, ByteArray& value) try {
    DRset* rs;
    int32_t c = ByName(h, column, rs);
    return rs && c >= 0 ? rs->GetFieldValue(c, value) : 0;
} catch (...) {
    return 0;
}

// The N forms take the column's index directly. It goes to the record set as given, whereas the A
// forms stop a negative index from ByName themselves.
SORBIX_EXPORT int32_t GetFieldValueNS(DriverHandle h, int32_t column, std::string& value) try {
    DRset* rs = AsRs(h);
    return rs ? rs->GetFieldValue(column, value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetFieldValueNI(DriverHandle h, int32_t column, int32_t* value) try {
    DRset* rs = AsRs(h);
    return rs && value ? rs->GetFieldValue(column, *value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetFieldValueNL(DriverHandle h, int32_t column, int32_t* value) try {
    return GetFieldValueNI(h, column, value);
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetFieldValueND(DriverHandle h, int32_t column, double* value) try {
    DRset* rs = AsRs(h);
    return rs && value ? rs->GetFieldValue(column, *value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetFieldValueNB(DriverHandle h, int32_t column, ByteArray& value) try {
    DRset* rs = AsRs(h);
    return rs ? rs->GetFieldValue(column, value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t SetFieldValueAS(DriverHandle h, const char* column, std::string& value) try {
    DRset* rs;
    int32_t c = ByName(h, column, rs);
    return rs && c >= 0 ? rs->SetFieldValue(c, value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t SetFieldValueNS(DriverHandle h, int32_t column, std::string& value) try {
    DRset* rs = AsRs(h);
    return rs ? rs->SetFieldValue(column, value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t SetFieldValueAL(DriverHandle h, const char* column, int32_t value) try {
    DRset* rs;
    int32_t c = ByName(h, column, rs);
    // Whole numbers go to a method with its own name, so overload resolution between the
    // SetFieldValue versions plays no part here.
    return rs && c >= 0 ? rs->SetFieldValueLong(c, value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t SetFieldValueNL(DriverHandle h, int32_t column, int32_t value) try {
    DRset* rs = AsRs(h);
    return rs ? rs->SetFieldValueLong(column, value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t SetFieldValueAD(DriverHandle h, const char* column, double value) try {
    DRset* rs;
    int32_t c = ByName(h, column, rs);
    return rs && c >= 0 ? rs->SetFieldValue(c, value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t SetFieldValueND(DriverHandle h, int32_t column, double value) try {
    DRset* rs = AsRs(h);
    return rs ? rs->SetFieldValue(column, value) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t SetFieldValueAB(DriverHandle h, const char* column, ByteArray& value) try {
    DRset* rs;
    int32_t c = ByName(h, column, rs);
    // Passing the array as const keeps overload resolution from picking a version that takes a
    // non-const ByteArray reference. The cast itself makes no copy.
    return rs && c >= 0 ? rs->SetFieldValue(c, static_cast<const ByteArray&>(value)) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t SetFieldValueNB(DriverHandle h, int32_t column, ByteArray& value) try {
    DRset* rs = AsRs(h);
    return rs ? rs->SetFieldValue(column, static_cast<const ByteArray&>(value)) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetFieldType(DriverHandle h, int32_t column) try {
    DRset* rs = AsRs(h);
    return rs ? rs->GetFieldType(column) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetFieldName(DriverHandle h, int32_t column, std::string& name) try {
    DRset* rs = AsRs(h);
    // A refused handle leaves name as the caller passed it, so the answer must be checked before
    // name is read.
    return rs ? rs->GetFieldName(column, name) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t GetBookmark(DriverHandle h, platform::Variant* out) try {
    DRset* rs = AsRs(h);
    return rs && out ? rs->GetBookmark(*out) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t SetBookmark(DriverHandle h, platform::Variant bookmark) try {
    DRset* rs = AsRs(h);
    int32_t answer = rs ? rs->SetBookmark(bookmark) : 0;
    bookmark = platform::Variant(); // cleared in every case
    return answer;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t FindFirst(DriverHandle h, std::string criterion) try {
    DRset* rs = AsRs(h);
    int32_t answer = rs ? rs->FindFirst(criterion) : 0;
    // Swapping with an empty temporary gives up the buffer at once, where clear() could keep its
    // capacity. An exception skips this line, and the parameter's destructor then releases the
    // text.
    std::string().swap(criterion); // the reference given is released in every case
    return answer;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t FindNext(DriverHandle h, std::string criterion) try {
    DRset* rs = AsRs(h);
    int32_t answer = rs ? rs->FindNext(criterion) : 0;
    std::string().swap(criterion);
    return answer;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t Requery(DriverHandle h, int32_t ignored) try {
    DRset* rs = AsRs(h);
    return rs ? rs->Requery(ignored) : 0;
} catch (...) {
    return 0;
}

SORBIX_EXPORT int32_t SetAbsolutePosition(DriverHandle h, int32_t position) try {
    DRset* rs = AsRs(h);
    return rs ? rs->SetAbsolutePosition(position) : 0;
} catch (...) {
    return 0;
}

// The exported signatures are the header's, so a binder can rely on them.
#define SORBIX_SAME(fn, type) static_assert(std::is_same_v<decltype(&fn), type>, #fn)
// decltype does not evaluate its operand, so these checks add no code. A changed parameter or
// result type stops the build with the function's name as the message, before a caller that casts
// a dlsym result could use the wrong signature. They compare types only; the order in
// kDriverProcNames has to be kept by hand.
SORBIX_SAME(NewDB, NewDBProc);
SORBIX_SAME(GetTypes, GetTypesProc);
SORBIX_SAME(GetIcon, GetIconProc);
SORBIX_SAME(NewObj, NewObjProc);
SORBIX_SAME(EditParamFile, EditParamFileProc);
SORBIX_SAME(Use, UseProc);
SORBIX_SAME(Delete, DeleteProc);
SORBIX_SAME(GetDbTypeStr, GetDbTypeStrProc);
SORBIX_SAME(DbType, DbTypeProc);
SORBIX_SAME(Init, InitProc);
SORBIX_SAME(Open, DbProc);
SORBIX_SAME(Close, DbProc);
SORBIX_SAME(IsOpen, DbProc);
SORBIX_SAME(DoesState, DbProc);
SORBIX_SAME(DoesDdl, DbProc);
SORBIX_SAME(GetDB, DbProc);
SORBIX_SAME(Execute, ExecuteProc);
SORBIX_SAME(Execute2, Execute2Proc);
SORBIX_SAME(ExecProc, ExecProcProc);
SORBIX_SAME(GetErrorStr, GetErrorStrProc);
SORBIX_SAME(OpenRS, OpenRSProc);
SORBIX_SAME(GetErrors, GetErrorsProc);
SORBIX_SAME(SetErrorStr, SetErrorStrProc);
SORBIX_SAME(MakeState, MakeStateProc);
SORBIX_SAME(StartAddRecords, StartAddRecordsProc);
SORBIX_SAME(Str2DateFunc, TextOutProc);
SORBIX_SAME(Brackets, TextOutProc);
SORBIX_SAME(GetQueryStr, GetQueryStrProc);
SORBIX_SAME(Fetch, FetchProc);
SORBIX_SAME(WriteTable, WriteTableProc);
SORBIX_SAME(Parameters, ParametersProc);
SORBIX_SAME(CopyTable, CopyTableProc);
SORBIX_SAME(GetTableList, GetTableListProc);
SORBIX_SAME(GetColumnList, GetColumnListProc);
SORBIX_SAME(GetDaoFieldInfo, GetDaoFieldInfoProc);
SORBIX_SAME(GetObjectName, GetObjectNameProc);
// GetObjectText and GetTableProps are outside the binding table but listed in
// kDriverExtraProcNames, so their signatures are held to their types as well.
SORBIX_SAME(GetObjectText, GetObjectTextProc);
SORBIX_SAME(GetTableProps, GetTablePropsProc);
SORBIX_SAME(RSOpen, RSOpenProc);
SORBIX_SAME(RSClose, RsProc);
SORBIX_SAME(MoveNext, RsProc);
SORBIX_SAME(MoveFirst, RsProc);
SORBIX_SAME(MoveLast, RsProc);
SORBIX_SAME(IsEOF, RsProc);
SORBIX_SAME(IsRsOpen, RsProc);
SORBIX_SAME(GetFieldCount, RsProc);
SORBIX_SAME(AddNew, RsProc);
SORBIX_SAME(Edit, RsProc);
SORBIX_SAME(Update, RsProc);
SORBIX_SAME(GetAbsolutePosition, RsProc);
SORBIX_SAME(GetRecordCount, RsProc);
SORBIX_SAME(GetFieldValueAS, GetFieldValueASProc);
SORBIX_SAME(GetFieldValueAI, GetFieldValueAIProc);
// GetFieldValueALProc is an alias of the AI type, so this line holds only while AL keeps a 32-bit
// result pointer.
SORBIX_SAME(GetFieldValueAL, GetFieldValueALProc);
SORBIX_SAME(GetFieldValueAD, GetFieldValueADProc);
SORBIX_SAME(GetFieldValueAB, GetFieldValueABProc);
SORBIX_SAME(GetFieldValueNS, GetFieldValueNSProc);
SORBIX_SAME(GetFieldValueNI, GetFieldValueNIProc);
SORBIX_SAME(GetFieldValueNL, GetFieldValueNLProc);
SORBIX_SAME(GetFieldValueND, GetFieldValueNDProc);
SORBIX_SAME(GetFieldValueNB, GetFieldValueNBProc);
SORBIX_SAME(SetFieldValueAS, SetFieldValueASProc);
SORBIX_SAME(SetFieldValueNS, SetFieldValueNSProc);
SORBIX_SAME(SetFieldValueAL, SetFieldValueALProc);
SORBIX_SAME(SetFieldValueNL, SetFieldValueNLProc);
SORBIX_SAME(SetFieldValueAD, SetFieldValueADProc);
SORBIX_SAME(SetFieldValueND, SetFieldValueNDProc);
SORBIX_SAME(SetFieldValueAB, SetFieldValueABProc);
SORBIX_SAME(SetFieldValueNB, SetFieldValueNBProc);
SORBIX_SAME(GetFieldType, GetFieldTypeProc);
SORBIX_SAME(GetFieldName, GetFieldNameProc);
SORBIX_SAME(GetBookmark, GetBookmarkProc);
// The type takes the bookmark by value as well: a change to a const reference would fail here.
SORBIX_SAME(SetBookmark, SetBookmarkProc);
SORBIX_SAME(FindFirst, FindProc);
SORBIX_SAME(FindNext, FindProc);
SORBIX_SAME(Requery, RequeryProc);
SORBIX_SAME(SetAbsolutePosition, SetAbsolutePositionProc);
SORBIX_SAME(SorbixSetDataLinkEditor, SetDataLinkEditorProc);
SORBIX_SAME(SorbixSetSchemaUi, SetSchemaUiProc);
