/*
 * Forwards record-set operations to a driver's procedures, with the record set's own handle as
 * first argument. XDb::OpenRS fills in the handle, link and table; without them the calls fall
 * back to their default answers. Integers need care, because the driver's are 32 bits wide while
 * the platform's long may be wider: reads pass through a 32-bit local, field writes outside the
 * range are refused and positions are clamped.
 */
#include "recordsets/database/XRset.h"

#include <algorithm>

#include "recordsets/database/DllMan.h"
#include "recordsets/database/XDb.h"

namespace kelmora {

using namespace sorbix;

namespace {
// The driver's long is 32 bits; a value outside that range is refused, never cut.
bool FitsDriverLong(long v) {
    // Where long has 32 bits this holds for every value; with a 64-bit long, 2147483647 passes and
    // 2147483648 does not.
    return v >= INT32_MIN && v <= INT32_MAX;
}
} // namespace

XRset::XRset() = default;

XRset::~XRset() {
    // Proc answers null for a handle of 0, so an empty record set deletes nothing. The link is
    // released only after this body, which keeps the driver loaded during the call.
    if (auto del = Proc<DeleteProc>(ProcDelete))
        del(handle_);
}

int XRset::Open(XDb* db, const std::string& sql, int flag) {
    // The first handle passed is this record set's own, so an object that has none cannot gain one
    // here. A null db goes to the driver as a database handle of 0.
    return Call<RSOpenProc>(ProcRSOpen, db ? db->GetHandle() : 0, sql, flag);
}

int XRset::Close() {
    return Call<RsProc>(ProcRSClose);
}
int XRset::MoveNext() {
    return Call<RsProc>(ProcMoveNext);
}
int XRset::MoveFirst() {
    return Call<RsProc>(ProcMoveFirst);
}
int XRset::MoveLast() {
    return Call<RsProc>(ProcMoveLast);
}
int XRset::IsEOF() {
    // Without a driver or handle this is 0 too, so a loop that waits for a nonzero answer would
    // not end on such an object.
    return Call<RsProc>(ProcIsEOF);
}

int XRset::GetFieldValue(int index, ByteArray& value) {
    return Call<GetFieldValueNBProc>(ProcGetFieldValueNB, index, value);
}
int XRset::GetFieldValue(int index, double& value) {
    // The driver gets the address of value itself, so after a failed call its content is whatever
    // the driver left. The integer overloads change it only on success.
    return Call<GetFieldValueNDProc>(ProcGetFieldValueND, index, &value);
}
int XRset::GetFieldValue(int index, long& value) {
    return CallInt32<GetFieldValueNLProc>(ProcGetFieldValueNL, index, value);
}
int XRset::GetFieldValue(int index, int& value) {
    return CallInt32<GetFieldValueNIProc>(ProcGetFieldValueNI, index, value);
}
int XRset::GetFieldValue(int index, std::string& value) {
    return Call<GetFieldValueNSProc>(ProcGetFieldValueNS, index, value);
}

int XRset::GetFieldValue(const char* column, ByteArray& value) {
    return Call<GetFieldValueABProc>(ProcGetFieldValueAB, column, value);
}
int XRset::GetFieldValue(const char* column, double& value) {
    return Call<GetFieldValueADProc>(ProcGetFieldValueAD, column, &value);
}
int XRset::GetFieldValue(const char* column, long& value) {
    return CallInt32<GetFieldValueALProc>(ProcGetFieldValueAL, column, value);
}
int XRset::GetFieldValue(const char* column, int& value) {
    return CallInt32<GetFieldValueAIProc>(ProcGetFieldValueAI, column, value);
}
int XRset::GetFieldValue(const char* column, std::string& value) {
    return Call<GetFieldValueASProc>(ProcGetFieldValueAS, column, value);
}

int XRset::GetFieldType(int index) {
    return Call<GetFieldTypeProc>(ProcGetFieldType, index);
}
int XRset::GetFieldName(int index, std::string& name) {
    return Call<GetFieldNameProc>(ProcGetFieldName, index, name);
}
int XRset::GetFieldCount() {
    return Call<RsProc>(ProcGetFieldCount);
}
int XRset::GetDbTypeStr(std::string& text) {
    return Call<GetDbTypeStrProc>(ProcGetDbTypeStr, text);
}
int XRset::AddNew() {
    return Call<RsProc>(ProcAddNew);
}
int XRset::Update() {
    return Call<RsProc>(ProcUpdate);
}
int XRset::Edit() {
    return Call<RsProc>(ProcEdit);
}

int XRset::SetFieldValue(int index, ByteArray& value) {
    return Call<SetFieldValueNBProc>(ProcSetFieldValueNB, index, value);
}
int XRset::SetFieldValue(const char* column, ByteArray& value) {
    return Call<SetFieldValueABProc>(ProcSetFieldValueAB, column, value);
}
int XRset::SetFieldValue(int index, double value) {
    return Call<SetFieldValueNDProc>(ProcSetFieldValueND, index, value);
}
int XRset::SetFieldValue(const char* column, double value) {
    return Call<SetFieldValueADProc>(ProcSetFieldValueAD, column, value);
}
int XRset::SetFieldValue(int index, long value) {
    // Checked before the driver is called, since the cast would store a different number: with a
    // 64-bit long, 4294967297 would be cut to 1.
    if (!FitsDriverLong(value))
        return 0;
    return Call<SetFieldValueNLProc>(ProcSetFieldValueNL, index, static_cast<std::int32_t>(value));
}
int XRset::SetFieldValue(const char* column, long value) {
    if (!FitsDriverLong(value))
        return 0;
    return Call<SetFieldValueALProc>(ProcSetFieldValueAL, column, static_cast<std::int32_t>(value));
}
int XRset::SetFieldValue(int index, std::string& value) {
    return Call<SetFieldValueNSProc>(ProcSetFieldValueNS, index, value);
}
int XRset::SetFieldValue(const char* column, std::string& value) {
    return Call<SetFieldValueASProc>(ProcSetFieldValueAS, column, value);
}

int XRset::GetBookmark(platform::Variant& bookmark) {
    return Call<GetBookmarkProc>(ProcGetBookmark, &bookmark);
}

int XRset::SetBookmark(platform::Variant bookmark) {
    // The driver takes its own copy; ours is released on return.
    return Call<SetBookmarkProc>(ProcSetBookmark, bookmark);
}

int XRset::IsOpen() {
    return Call<RsProc>(ProcIsRsOpen);
}

int XRset::FindFirst(std::string criterion) {
    // The criterion is this call's own copy, so moving it on leaves the caller's string alone.
    return Call<FindProc>(ProcFindFirst, std::move(criterion));
}
int XRset::FindNext(std::string criterion) {
    return Call<FindProc>(ProcFindNext, std::move(criterion));
}

int XRset::Requery(int flag) {
    return Call<RequeryProc>(ProcRequery, flag);
}

long XRset::GetAbsolutePosition() {
    auto f = Proc<RsProc>(ProcGetAbsolutePosition);
    // Does not use Call, whose fallback of 0 could be taken for a position; -1 keeps the two
    // apart.
    return f ? f(handle_) : -1;
}

int XRset::SetAbsolutePosition(long position) {
    // A position outside 32 bits names no row: it goes as the nearest limit, past the end.
    return Call<SetAbsolutePositionProc>(
        ProcSetAbsolutePosition,
        static_cast<std::int32_t>(std::clamp<long>(position, INT32_MIN, INT32_MAX)));
}

long XRset::GetRecordCount() {
    // The fallback of 0 looks the same as a count of 0 from the driver, so the return value alone
    // does not show that a handle or procedure is lacking.
    return Call<RsProc>(ProcGetRecordCount);
}

} // namespace kelmora
