// A stand-in driver module for the driver manager's tests. One source, several modules: the
// compile definitions choose the database types it serves, whether it asks for DAO support and
// whether GetIcon is left out. Every call it takes is reported to the test program through
// KelmoraFakeDriverNote, looked up in the program at run time.

#include "dbdriver/DriverProcs.h"

#include <dlfcn.h>

#include <cstdint>
#include <map>
#include <string>

// FAKE_VARIANT 1: two types, asks for DAO; 2: four codes but three names, one type (0x5000)
// that NewDB refuses; 3: one type (built without GetIcon).
#if FAKE_VARIANT == 1
#define FAKE_CODES 0x22000, 0x3000
#define FAKE_NAMES "Fake Access;Fake Oracle"
#define FAKE_DAO 1
#define FAKE_BASE 0x77
#elif FAKE_VARIANT == 2
// The names cover the first three codes by position, which leaves 0x9000 without one.
#define FAKE_CODES 0x22000, 0x12000, 0x5000, 0x9000
#define FAKE_NAMES "Another Access;Another Sql;Broken"
#define FAKE_DAO 0
#define FAKE_BASE 0x32000
#else
#define FAKE_CODES 0x44000
#define FAKE_NAMES "No Icon"
#define FAKE_DAO 0
#define FAKE_BASE 0x32000
#endif

// C linkage keeps the symbol names unmangled and default visibility exports them, as the manager
// binds procedures by plain name.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

using sorbix::DriverHandle;
using std::int32_t;

namespace {
const int32_t kCodes[] = {FAKE_CODES};
constexpr int32_t kCount = sizeof(kCodes) / sizeof(kCodes[0]);

// The lookup at run time spares the module from linking against the test program. If the function
// is not found, the note is silently dropped.
void Note(const std::string& what) {
    using NoteFn = void (*)(const char*);
    if (auto note = reinterpret_cast<NoteFn>(dlsym(RTLD_DEFAULT, "KelmoraFakeDriverNote")))
        note(what.c_str());
}

struct Db {
    std::string server;
    std::string error;
};
// Holds each database from NewDB until Delete, keyed by handle; the other calls return 0 for a
// handle not in it.
std::map<DriverHandle, Db>& Dbs() {
    static std::map<DriverHandle, Db> dbs;
    return dbs;
}
// Incremented before use, so the first handle is 101 and none of the early ones is 0, which DbType
// treats as no database.
DriverHandle g_next = 100;
} // namespace

// Writes at most count codes but returns the full number, so a caller can tell that its array was
// too small: with four codes and a count of 2, two are written and 4 is returned. A count of 0
// leaves codes untouched.
FAKE_EXPORT int32_t GetTypes(int32_t count, int32_t* codes, std::string& names) {
    names = FAKE_NAMES;
    for (int32_t i = 0; i < count && i < kCount; ++i)
        codes[i] = kCodes[i];
    return kCount;
}

FAKE_EXPORT int32_t Use(int32_t flag, int32_t* needsDao) {
    Note("Use(" + std::to_string(flag) + ")");
    *needsDao = FAKE_DAO;
    return 1;
}

// Handle 0 asks about the module rather than a database and yields its base type, the value the
// tests find in the driver entry.
FAKE_EXPORT int32_t DbType(DriverHandle h) {
    return h ? 0 : FAKE_BASE;
}

FAKE_EXPORT int32_t NewDB(DriverHandle* out, int32_t typeCode) {
    // Refuses before anything changes: no handle is written, no entry is made and no note is sent.
    if (typeCode == 0x5000) // a type it claims but cannot make
        return 0;
    *out = ++g_next;
    // Indexing the map is enough to create the entry, with empty server and error texts.
    Dbs()[*out];
    Note("NewDB(" + std::to_string(typeCode) + ")");
    return 1;
}

FAKE_EXPORT int32_t Init(DriverHandle h, const std::string& server, const std::string& user,
                         const std::string& password) {
    // An unknown handle returns before the note, so only accepted calls show up in the tests'
    // lists.
    auto it = Dbs().find(h);
    if (it == Dbs().end())
        return 0;
    // Only the server is kept, because Open decides by it. The name "fail" is accepted here and
    // goes wrong later.
    it->second.server = server;
    Note("Init(" + server + "," + user + "," + password + ")");
    return 1;
}

// Sends no note, so expected lists go from Init straight to Delete even when the database was
// opened. A failure leaves its text in the entry for GetErrorStr to fetch.
FAKE_EXPORT int32_t Open(DriverHandle h) {
    auto it = Dbs().find(h);
    if (it == Dbs().end())
        return 0;
    if (it->second.server == "fail") {
        it->second.error = "Fake: cannot open fail";
        return 0;
    }
    return 1;
}

FAKE_EXPORT int32_t GetErrorStr(DriverHandle h, std::string& text, int32_t* code) {
    auto it = Dbs().find(h);
    if (it == Dbs().end())
        return 0;
    // Empty unless an Open has failed on this handle; the code is the same in either case.
    text = it->second.error;
    *code = 7;
    return 1;
}

FAKE_EXPORT int32_t Delete(DriverHandle h) {
    // Noted before the lookup, so deleting an unknown handle is reported too, though it returns 0.
    Note("Delete");
    return Dbs().erase(h) ? 1 : 0;
}

#ifndef FAKE_OMIT_GETICON
// Leaving this out still gives a loadable module, but one short of a procedure the manager insists
// on, which is how the refusal of a whole driver is tested.
FAKE_EXPORT int32_t GetIcon(int32_t, int32_t* iconId) {
    *iconId = 157;
    return 1;
}
#endif

// The rest are bound but never called by the tests.
#define FAKE_UNUSED(name)                                                                          \
    FAKE_EXPORT int32_t name() {                                                                   \
        return 0;                                                                                  \
    }
// Each of these names has to be exported, since a single missing one makes the manager refuse the
// module. Binding looks only at the name, so the empty parameter lists do no harm while nothing
// calls them.
FAKE_UNUSED(Close)
FAKE_UNUSED(Execute)
FAKE_UNUSED(Execute2)
FAKE_UNUSED(OpenRS)
FAKE_UNUSED(GetErrors)
FAKE_UNUSED(IsOpen)
FAKE_UNUSED(MakeState)
FAKE_UNUSED(GetDB)
FAKE_UNUSED(DoesState)
FAKE_UNUSED(DoesDdl)
FAKE_UNUSED(SetErrorStr)
FAKE_UNUSED(StartAddRecords)
FAKE_UNUSED(Str2DateFunc)
FAKE_UNUSED(Brackets)
FAKE_UNUSED(GetQueryStr)
FAKE_UNUSED(RSOpen)
FAKE_UNUSED(RSClose)
FAKE_UNUSED(MoveNext)
FAKE_UNUSED(MoveFirst)
FAKE_UNUSED(MoveLast)
FAKE_UNUSED(IsEOF)
FAKE_UNUSED(GetFieldValueAS)
FAKE_UNUSED(GetFieldValueAI)
FAKE_UNUSED(GetFieldValueAL)
FAKE_UNUSED(GetFieldValueAD)
FAKE_UNUSED(GetFieldValueAB)
FAKE_UNUSED(GetFieldValueNS)
FAKE_UNUSED(GetFieldValueNI)
FAKE_UNUSED(GetFieldValueNL)
FAKE_UNUSED(GetFieldValueND)
FAKE_UNUSED(GetFieldValueNB)
FAKE_UNUSED(GetFieldType)
FAKE_UNUSED(GetFieldName)
FAKE_UNUSED(GetFieldCount)
FAKE_UNUSED(GetDbTypeStr)
FAKE_UNUSED(AddNew)
FAKE_UNUSED(Update)
FAKE_UNUSED(Edit)
FAKE_UNUSED(SetFieldValueAS)
FAKE_UNUSED(SetFieldValueNS)
FAKE_UNUSED(SetFieldValueAL)
FAKE_UNUSED(SetFieldValueNL)
FAKE_UNUSED(SetFieldValueAD)
FAKE_UNUSED(SetFieldValueND)
FAKE_UNUSED(SetFieldValueAB)
FAKE_UNUSED(SetFieldValueNB)
FAKE_UNUSED(GetBookmark)
FAKE_UNUSED(SetBookmark)
FAKE_UNUSED(IsRsOpen)
FAKE_UNUSED(FindFirst)
FAKE_UNUSED(FindNext)
FAKE_UNUSED(NewObj)
FAKE_UNUSED(Fetch)
FAKE_UNUSED(WriteTable)
FAKE_UNUSED(Parameters)
FAKE_UNUSED(CopyTable)
FAKE_UNUSED(EditParamFile)
FAKE_UNUSED(GetTableList)
FAKE_UNUSED(GetColumnList)
FAKE_UNUSED(Requery)
FAKE_UNUSED(GetAbsolutePosition)
FAKE_UNUSED(SetAbsolutePosition)
FAKE_UNUSED(GetRecordCount)
FAKE_UNUSED(GetDaoFieldInfo)
FAKE_UNUSED(GetObjectName)
FAKE_UNUSED(ExecProc)
