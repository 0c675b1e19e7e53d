/*
 * Gives typed, directly callable declarations of a database driver's procedures. A DriverHandle
 * ties the calls together: NewDB and OpenRS hand one out through a pointer, and nearly all the
 * rest take one as first argument, whether they act on a connection or on a set of records. Texts,
 * values and counts mostly come back through references and pointers, beside the int32_t that all
 * but the two SorbixSet procedures return. C linkage rules out overloading, so variants of one
 * operation carry distinct names.
 */
#pragma once

// Declarations of the exported procedures, for code linked with the implementation itself
// (its tests). Callers of the plug-in bind the names with the types of DriverProcs.h instead.

#include <cstdint>
#include <string>

#include "dbdriver/DriverProcs.h"

extern "C" {
using sorbix::ByteArray;
using sorbix::ColumnMap;
using sorbix::DataLinkEditorFn;
using sorbix::DriverHandle;
using sorbix::ObjectList;
using sorbix::OObj;
using sorbix::TextMap;
using sorbix::XFer;
using std::int32_t;
// With C linkage the symbol is the bare name without parameter types, so a caller compiled with
// other types still links and then passes its arguments wrongly. Change a signature together with
// the types callers bind by. Default visibility keeps the symbol exported even in a build that
// hides symbols by default.
__attribute__((visibility("default"))) int32_t NewDB(DriverHandle* out, int32_t typeCode);
// count is passed by value, so a changed count cannot come back through it, and codes is a bare
// pointer that does not carry its length.
__attribute__((visibility("default"))) int32_t GetTypes(int32_t count, int32_t* codes,
                                                        std::string& names);
__attribute__((visibility("default"))) int32_t GetIcon(int32_t typeCode, int32_t* iconId);
// The unnamed first parameter must still be passed; no declaration here has a default argument.
__attribute__((visibility("default"))) int32_t NewObj(int32_t, OObj** out);
// C linkage changes the symbol, not the types: std::string crosses the boundary as a C++ object,
// so both sides need the same standard library layout and allocator. path accepts a literal, while
// initText needs a modifiable string.
__attribute__((visibility("default"))) int32_t EditParamFile(const std::string& path,
                                                             std::string& initText);
__attribute__((visibility("default"))) int32_t Use(int32_t, int32_t* needsDao);
// Takes no handle, so the call does not tie the editor to one connection, and it returns no
// status.
__attribute__((visibility("default"))) void SorbixSetDataLinkEditor(DataLinkEditorFn editor);
namespace sorbix {
// The enclosing extern "C" does not alter a class name, so this is the ordinary sorbix::SchemaUi.
// It must be declared before SorbixSetSchemaUi, and a forward declaration is enough because only a
// pointer is passed.
class SchemaUi;
}
__attribute__((visibility("default"))) void SorbixSetSchemaUi(sorbix::SchemaUi* ui);
__attribute__((visibility("default"))) int32_t Delete(DriverHandle h);
__attribute__((visibility("default"))) int32_t GetDbTypeStr(DriverHandle h, std::string& text);
__attribute__((visibility("default"))) int32_t DbType(DriverHandle h);
// All three texts have the same type, so a wrong order compiles without complaint.
__attribute__((visibility("default"))) int32_t Init(DriverHandle h, const std::string& server,
                                                    const std::string& user,
                                                    const std::string& password);
// Short names such as Open, Close and Delete land at global scope with C linkage, so a program
// linked with the implementation cannot define another C function of the same name.
__attribute__((visibility("default"))) int32_t Open(DriverHandle h);
__attribute__((visibility("default"))) int32_t Close(DriverHandle h);
__attribute__((visibility("default"))) int32_t IsOpen(DriverHandle h);
__attribute__((visibility("default"))) int32_t Execute(DriverHandle h, const std::string& sql);
// Needs its own name because Execute is taken and C linkage allows no second signature for it.
__attribute__((visibility("default"))) int32_t Execute2(DriverHandle h, const std::string& sql,
                                                        int32_t* rows);
// The int32_t between the two texts has to be passed whatever its name says; leaving it out of a
// type bound by name would shift the argument after it.
__attribute__((visibility("default"))) int32_t ExecProc(DriverHandle h, const std::string& command,
                                                        int32_t ignored, std::string& out);
__attribute__((visibility("default"))) int32_t GetErrorStr(DriverHandle h, std::string& text,
                                                           int32_t* code);
// readOnly and unopened are neighbours of one type, so swapping them compiles. text is a non-const
// reference, so a literal must first go into a variable.
__attribute__((visibility("default"))) int32_t
OpenRS(DriverHandle h, DriverHandle* out, std::string& text, int32_t readOnly, int32_t unopened);
__attribute__((visibility("default"))) int32_t GetErrors(DriverHandle, void*);
__attribute__((visibility("default"))) int32_t SetErrorStr(DriverHandle, const std::string&,
                                                           int32_t, int32_t);
__attribute__((visibility("default"))) int32_t MakeState(DriverHandle h, ObjectList&, ObjectList&,
                                                         int32_t);
__attribute__((visibility("default"))) int32_t GetDB(DriverHandle h);
__attribute__((visibility("default"))) int32_t DoesState(DriverHandle h);
__attribute__((visibility("default"))) int32_t DoesDdl(DriverHandle h);
__attribute__((visibility("default"))) int32_t StartAddRecords(DriverHandle h,
                                                               const std::string& table, int32_t n);
__attribute__((visibility("default"))) int32_t Str2DateFunc(DriverHandle h, std::string& text);
// There is no separate output, so a changed name can only come back in name itself; keep a copy if
// the plain one is needed later.
__attribute__((visibility("default"))) int32_t Brackets(DriverHandle h, std::string& name);
// Of the four texts only the third is non-const, so it alone can carry text back.
__attribute__((visibility("default"))) int32_t GetQueryStr(DriverHandle, int32_t, int32_t,
                                                           const std::string&, const std::string&,
                                                           std::string&, const std::string&);
__attribute__((visibility("default"))) int32_t
Fetch(DriverHandle h, ObjectList&, int32_t* count, ObjectList*, int32_t, platform::MessageTarget*);
__attribute__((visibility("default"))) int32_t WriteTable(DriverHandle h, platform::Archive&,
                                                          const std::string&);
// values is modifiable whichever direction is given, so even a caller that only sends values
// cannot pass a const map.
__attribute__((visibility("default"))) int32_t Parameters(DriverHandle h, TextMap& values,
                                                          int32_t direction);
__attribute__((visibility("default"))) int32_t CopyTable(DriverHandle h, const std::string&, XFer*);
__attribute__((visibility("default"))) int32_t GetTableList(DriverHandle h, TextMap& tables);
__attribute__((visibility("default"))) int32_t
GetColumnList(DriverHandle h, const std::string& table, ColumnMap& columns);
__attribute__((visibility("default"))) int32_t GetDaoFieldInfo(DriverHandle h,
                                                               const std::string& table,
                                                               int32_t index, std::string& text,
                                                               int32_t* value);
__attribute__((visibility("default"))) int32_t GetObjectName(DriverHandle h, int32_t views,
                                                             int32_t ignored, std::string& text);
__attribute__((visibility("default"))) int32_t GetObjectText(DriverHandle h, int32_t, int32_t,
                                                             int32_t);
__attribute__((visibility("default"))) int32_t GetTableProps(DriverHandle h, int32_t, int32_t);
// h and dbh share one type, so the compiler does not notice them swapped. The flag is named in the
// opposite sense to the readOnly of OpenRS, so do not carry a value over unchanged.
__attribute__((visibility("default"))) int32_t RSOpen(DriverHandle h, DriverHandle dbh,
                                                      const std::string& text, int32_t updatable);
__attribute__((visibility("default"))) int32_t GetFieldValueAS(DriverHandle h, const char* column,
                                                               std::string& value);
__attribute__((visibility("default"))) int32_t GetFieldValueAI(DriverHandle h, const char* column,
                                                               int32_t* value);
__attribute__((visibility("default"))) int32_t GetFieldValueAL(DriverHandle h, const char* column,
                                                               int32_t* value);
__attribute__((visibility("default"))) int32_t GetFieldValueAD(DriverHandle h, const char* column,
                                                               double* value);
__attribute__((visibility("default"))) int32_t GetFieldValueAB(DriverHandle h, const char* column,
                                                               ByteArray& value);
// Use an N form for column 0: a literal 0 given to an A form also compiles, as a null const char*.
__attribute__((visibility("default"))) int32_t GetFieldValueNS(DriverHandle h, int32_t column,
                                                               std::string& value);
__attribute__((visibility("default"))) int32_t GetFieldValueNI(DriverHandle h, int32_t column,
                                                               int32_t* value);
__attribute__((visibility("default"))) int32_t GetFieldValueNL(DriverHandle h, int32_t column,
                                                               int32_t* value);
__attribute__((visibility("default"))) int32_t GetFieldValueND(DriverHandle h, int32_t column,
                                                               double* value);
__attribute__((visibility("default"))) int32_t GetFieldValueNB(DriverHandle h, int32_t column,
                                                               ByteArray& value);
__attribute__((visibility("default"))) int32_t SetFieldValueAS(DriverHandle h, const char* column,
                                                               std::string& value);
__attribute__((visibility("default"))) int32_t SetFieldValueNS(DriverHandle h, int32_t column,
                                                               std::string& value);
__attribute__((visibility("default"))) int32_t SetFieldValueAL(DriverHandle h, const char* column,
                                                               int32_t value);
__attribute__((visibility("default"))) int32_t SetFieldValueNL(DriverHandle h, int32_t column,
                                                               int32_t value);
__attribute__((visibility("default"))) int32_t SetFieldValueAD(DriverHandle h, const char* column,
                                                               double value);
__attribute__((visibility("default"))) int32_t SetFieldValueND(DriverHandle h, int32_t column,
                                                               double value);
__attribute__((visibility("default"))) int32_t SetFieldValueAB(DriverHandle h, const char* column,
                                                               ByteArray& value);
__attribute__((visibility("default"))) int32_t SetFieldValueNB(DriverHandle h, int32_t column,
                                                               ByteArray& value);
// The type is the return value itself, with no out parameter beside it to report a status.
__attribute__((visibility("default"))) int32_t GetFieldType(DriverHandle h, int32_t column);
__attribute__((visibility("default"))) int32_t GetFieldName(DriverHandle h, int32_t column,
                                                            std::string& name);
__attribute__((visibility("default"))) int32_t GetBookmark(DriverHandle h, platform::Variant* out);
// Takes the Variant by value, so a caller passing a variable keeps its own bookmark and can use it
// again.
__attribute__((visibility("default"))) int32_t SetBookmark(DriverHandle h,
                                                           platform::Variant bookmark);
// criterion is a by-value copy, unlike the const reference of Execute, so the caller's string
// stays unchanged; a type bound by name must say the same.
__attribute__((visibility("default"))) int32_t FindFirst(DriverHandle h, std::string criterion);
__attribute__((visibility("default"))) int32_t FindNext(DriverHandle h, std::string criterion);
__attribute__((visibility("default"))) int32_t Requery(DriverHandle h, int32_t ignored);
__attribute__((visibility("default"))) int32_t SetAbsolutePosition(DriverHandle h,
                                                                   int32_t position);
// Separate from Close, yet both accept any DriverHandle, so the compiler cannot catch a handle
// passed to the wrong one.
__attribute__((visibility("default"))) int32_t RSClose(DriverHandle h);
__attribute__((visibility("default"))) int32_t MoveNext(DriverHandle h);
__attribute__((visibility("default"))) int32_t MoveFirst(DriverHandle h);
__attribute__((visibility("default"))) int32_t MoveLast(DriverHandle h);
__attribute__((visibility("default"))) int32_t IsEOF(DriverHandle h);
__attribute__((visibility("default"))) int32_t IsRsOpen(DriverHandle h);
__attribute__((visibility("default"))) int32_t GetFieldCount(DriverHandle h);
__attribute__((visibility("default"))) int32_t AddNew(DriverHandle h);
__attribute__((visibility("default"))) int32_t Edit(DriverHandle h);
__attribute__((visibility("default"))) int32_t Update(DriverHandle h);
__attribute__((visibility("default"))) int32_t GetAbsolutePosition(DriverHandle h);
// The count is returned directly as a signed 32-bit number, so 2147483647 is the largest it can
// express.
__attribute__((visibility("default"))) int32_t GetRecordCount(DriverHandle h);
}
