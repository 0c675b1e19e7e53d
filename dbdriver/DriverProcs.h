#pragma once

// The driver's outside face: 77 plain procedures over opaque database and record-set
// handles, exported by name from libsorbix.so (extern "C", never linked, bound with dlsym).
// The driver manager binds 75 of them in the fixed order of kDriverProcNames; GetObjectText
// and GetTableProps are exported but not bound.
//
// Conventions at this boundary:
// - Every procedure answers a 32-bit integer: 1 success, 0 failure, unless said otherwise.
// - A handle is a 32-bit value, never 0. A handle of the wrong kind, a stale handle (its
//   object deleted) or an unknown one is refused with 0 before anything else happens.
// - Texts are UTF-8 in std::string; "out" texts are filled by the driver.
// - Objects the driver makes for a caller become the caller's.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Variant.h"

namespace platform {
class Archive;
class MessageTarget;
} // namespace platform

namespace sorbix {

class OObj;  // schema object base (defined with the schema object model)
struct XFer; // copy-table transfer description (defined with the copy-table dialog)

using DriverHandle = std::uint32_t;
using ObjectList = std::list<OObj*>;
using ByteArray = std::vector<std::uint8_t>;
using TextMap = std::map<std::string, std::string>;

// Handle kinds as the registry stores them.
enum HandleKind : std::uint16_t { KindNone = 0, KindDatabase = 1, KindRecordSet = 2 };

// Database type codes (family bits 0xFF000 choose the dialect).
enum DbTypeCode : std::int32_t {
    DbOracle = 0x3000,
    DbSqlServer = 0x12000,
    DbAccess = 0x22000,
    DbGeneric = 0x32000,
};

// One catalog column as GetColumnList gives it.
struct ColumnRecord {
    std::string name;
    std::string typeName;      // OLE DB type indicator name without DBTYPE_ ("I4", "WSTR"), or ""
    std::int32_t typeCode = 0; // OLE DB DBTYPE code
    std::int32_t ordinal = 0;
};
using ColumnMap = std::map<std::string, ColumnRecord>;

extern "C" {

// Handle-less procedures.
using NewDBProc = std::int32_t (*)(DriverHandle* out, std::int32_t typeCode);
using GetTypesProc = std::int32_t (*)(std::int32_t count, std::int32_t* codes, std::string& names);
// The out value is the icon's resource id (158 Oracle, 159 SQL Server, 157 Access).
using GetIconProc = std::int32_t (*)(std::int32_t typeCode, std::int32_t* iconId);
using NewObjProc = std::int32_t (*)(std::int32_t typeCode, OObj** out);
using EditParamFileProc = std::int32_t (*)(const std::string& path, std::string& initText);
using UseProc = std::int32_t (*)(std::int32_t flag, std::int32_t* needsDao);

// Either kind, or none.
using DeleteProc = std::int32_t (*)(DriverHandle h);
using GetDbTypeStrProc = std::int32_t (*)(DriverHandle h, std::string& text);
using DbTypeProc = std::int32_t (*)(DriverHandle h);

// Database handle.
using InitProc = std::int32_t (*)(DriverHandle db, const std::string& server,
                                  const std::string& user, const std::string& password);
using DbProc = std::int32_t (*)(DriverHandle db); // Open, Close, IsOpen, DoesState, DoesDdl, GetDB
using ExecuteProc = std::int32_t (*)(DriverHandle db, const std::string& sql);
using Execute2Proc = std::int32_t (*)(DriverHandle db, const std::string& sql, std::int32_t* rows);
using ExecProcProc = std::int32_t (*)(DriverHandle db, const std::string& command,
                                      std::int32_t ignored, std::string& out);
using GetErrorStrProc = std::int32_t (*)(DriverHandle db, std::string& text, std::int32_t* code);
using OpenRSProc = std::int32_t (*)(DriverHandle db, DriverHandle* out, std::string& text,
                                    std::int32_t readOnly, std::int32_t unopened);
using GetErrorsProc = std::int32_t (*)(DriverHandle db, void* any);
using SetErrorStrProc = std::int32_t (*)(DriverHandle db, const std::string& text,
                                         std::int32_t code, std::int32_t flag);
using MakeStateProc = std::int32_t (*)(DriverHandle db, ObjectList& objects, ObjectList& result,
                                       std::int32_t flags);
using StartAddRecordsProc = std::int32_t (*)(DriverHandle db, const std::string& table,
                                             std::int32_t n);
using TextOutProc = std::int32_t (*)(DriverHandle db, std::string& text); // Str2DateFunc, Brackets
using GetQueryStrProc = std::int32_t (*)(DriverHandle db, std::int32_t a, std::int32_t b,
                                         const std::string& c, const std::string& d,
                                         std::string& out, const std::string& e);
using FetchProc = std::int32_t (*)(DriverHandle db, ObjectList& list, std::int32_t* count,
                                   ObjectList* other, std::int32_t kinds,
                                   platform::MessageTarget* progress);
using WriteTableProc = std::int32_t (*)(DriverHandle db, platform::Archive& archive,
                                        const std::string& table);
// direction 0 reads the dialect's properties into the map, non-zero writes them from it.
using ParametersProc = std::int32_t (*)(DriverHandle db, TextMap& values, std::int32_t direction);
using CopyTableProc = std::int32_t (*)(DriverHandle db, const std::string& table, XFer* transfer);
using GetTableListProc = std::int32_t (*)(DriverHandle db, TextMap& tables);
using GetColumnListProc = std::int32_t (*)(DriverHandle db, const std::string& table,
                                           ColumnMap& columns);
using GetDaoFieldInfoProc = std::int32_t (*)(DriverHandle db, const std::string& table,
                                             std::int32_t index, std::string& text,
                                             std::int32_t* value);
using GetObjectNameProc = std::int32_t (*)(DriverHandle db, std::int32_t views,
                                           std::int32_t ignored, std::string& text);
using GetObjectTextProc = std::int32_t (*)(DriverHandle db, std::int32_t a, std::int32_t b,
                                           std::int32_t c);
using GetTablePropsProc = std::int32_t (*)(DriverHandle db, std::int32_t a, std::int32_t b);

// Record-set handle.
using RSOpenProc = std::int32_t (*)(DriverHandle rs, DriverHandle db, const std::string& text,
                                    std::int32_t updatable);
// RSClose, MoveNext, MoveFirst, MoveLast, IsEOF, IsRsOpen, GetFieldCount, AddNew, Edit, Update,
// GetAbsolutePosition, GetRecordCount
using RsProc = std::int32_t (*)(DriverHandle rs);
using GetFieldValueASProc = std::int32_t (*)(DriverHandle rs, const char* column,
                                             std::string& value);
using GetFieldValueAIProc = std::int32_t (*)(DriverHandle rs, const char* column,
                                             std::int32_t* value);
using GetFieldValueALProc = GetFieldValueAIProc; // 32-bit long
using GetFieldValueADProc = std::int32_t (*)(DriverHandle rs, const char* column, double* value);
using GetFieldValueABProc = std::int32_t (*)(DriverHandle rs, const char* column, ByteArray& value);
using GetFieldValueNSProc = std::int32_t (*)(DriverHandle rs, std::int32_t column,
                                             std::string& value);
using GetFieldValueNIProc = std::int32_t (*)(DriverHandle rs, std::int32_t column,
                                             std::int32_t* value);
using GetFieldValueNLProc = GetFieldValueNIProc;
using GetFieldValueNDProc = std::int32_t (*)(DriverHandle rs, std::int32_t column, double* value);
using GetFieldValueNBProc = std::int32_t (*)(DriverHandle rs, std::int32_t column,
                                             ByteArray& value);
using SetFieldValueASProc = std::int32_t (*)(DriverHandle rs, const char* column,
                                             std::string& value);
using SetFieldValueNSProc = std::int32_t (*)(DriverHandle rs, std::int32_t column,
                                             std::string& value);
using SetFieldValueALProc = std::int32_t (*)(DriverHandle rs, const char* column,
                                             std::int32_t value);
using SetFieldValueNLProc = std::int32_t (*)(DriverHandle rs, std::int32_t column,
                                             std::int32_t value);
using SetFieldValueADProc = std::int32_t (*)(DriverHandle rs, const char* column, double value);
using SetFieldValueNDProc = std::int32_t (*)(DriverHandle rs, std::int32_t column, double value);
using SetFieldValueABProc = std::int32_t (*)(DriverHandle rs, const char* column, ByteArray& value);
using SetFieldValueNBProc = std::int32_t (*)(DriverHandle rs, std::int32_t column,
                                             ByteArray& value);
using GetFieldTypeProc = std::int32_t (*)(DriverHandle rs, std::int32_t column);
using GetFieldNameProc = std::int32_t (*)(DriverHandle rs, std::int32_t column, std::string& name);
// A bookmark is a byte array (VT_ARRAY | VT_UI1) of the 4-byte 0-based row index.
using GetBookmarkProc = std::int32_t (*)(DriverHandle rs, platform::Variant* out);
// By value: the procedure's copy is released on return, also when the handle is refused.
using SetBookmarkProc = std::int32_t (*)(DriverHandle rs, platform::Variant bookmark);
// "column operator value"; by value, released on return in every case.
using FindProc = std::int32_t (*)(DriverHandle rs, std::string criterion); // FindFirst, FindNext
using RequeryProc = std::int32_t (*)(DriverHandle rs, std::int32_t ignored);
using SetAbsolutePositionProc = std::int32_t (*)(DriverHandle rs, std::int32_t position);

} // extern "C"

// The binding order of the driver manager's procedure table (index = position).
inline constexpr int kDriverProcCount = 75;
// clang-format off
inline constexpr const char* kDriverProcNames[kDriverProcCount] = {
    /*  0 */ "NewDB", "Init", "Open", "Close", "Execute",
    /*  5 */ "Execute2", "GetErrorStr", "OpenRS", "GetErrors", "IsOpen",
    /* 10 */ "MakeState", "DbType", "GetDB", "DoesState", "DoesDdl",
    /* 15 */ "SetErrorStr", "StartAddRecords", "Str2DateFunc", "Brackets", "GetQueryStr",
    /* 20 */ "RSOpen", "RSClose", "MoveNext", "MoveFirst", "MoveLast",
    /* 25 */ "IsEOF", "GetFieldValueAS", "GetFieldValueAI", "GetFieldValueAL", "GetFieldValueAD",
    /* 30 */ "GetFieldValueAB", "GetFieldValueNS", "GetFieldValueNI", "GetFieldValueNL", "GetFieldValueND",
    /* 35 */ "GetFieldValueNB", "GetFieldType", "GetFieldName", "GetFieldCount", "GetDbTypeStr",
    /* 40 */ "AddNew", "Update", "Edit", "SetFieldValueAS", "SetFieldValueNS",
    /* 45 */ "SetFieldValueAL", "SetFieldValueNL", "SetFieldValueAD", "SetFieldValueND", "SetFieldValueAB",
    /* 50 */ "SetFieldValueNB", "GetBookmark", "SetBookmark", "IsRsOpen", "FindFirst",
    /* 55 */ "FindNext", "Delete", "NewObj", "Fetch", "WriteTable",
    /* 60 */ "Use", "GetIcon", "GetTypes", "Parameters", "CopyTable",
    /* 65 */ "EditParamFile", "GetTableList", "GetColumnList", "Requery", "GetAbsolutePosition",
    /* 70 */ "SetAbsolutePosition", "GetRecordCount", "GetDaoFieldInfo", "GetObjectName", "ExecProc",
};
// clang-format on
// Exported besides the table.
inline constexpr const char* kDriverExtraProcNames[2] = {"GetObjectText", "GetTableProps"};

// The data-link editor: the GUI companion installs it through the exported
// SorbixSetDataLinkEditor. It edits (or creates, when `initText` is empty) a connection text
// and answers 1 with the new text, 0 when the user cancels. Without one, EditParamFile answers 0.
using DataLinkEditorFn = std::int32_t (*)(const std::string& path, std::string& initText);
extern "C" {
using SetDataLinkEditorProc = void (*)(DataLinkEditorFn editor);
}

} // namespace sorbix
