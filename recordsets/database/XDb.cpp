/*
 * Turns database operations into calls through a driver's procedure table, mostly with the
 * driver's database handle as first argument. SetLink supplies the table, NewDB obtains the handle
 * and the other operations use both, so they are needed in that order. OpenRS gives each record
 * set its own share of the link. The one-line forwards return the driver's answer as it is; the
 * longer ones adapt integer types or settle what an out value holds when a procedure is unbound.
 */
#include "recordsets/database/XDb.h"

#include "recordsets/database/DllMan.h"
#include "recordsets/database/XRset.h"

namespace kelmora {

using namespace sorbix;

XDb::XDb() = default;

// The body runs before the members are destroyed, so link_ still keeps the driver loaded while its
// delete procedure runs.
XDb::~XDb() {
    if (handle_) {
        if (auto del = Proc<DeleteProc>(ProcDelete))
            del(handle_);
    }
}

void XDb::SetLink(std::shared_ptr<DllLink> link) {
    link_ = std::move(link);
    // The table lives inside the link, so both change together; a table kept after its link was
    // dropped could dangle.
    table_ = link_ ? &link_->GetProcs() : nullptr;
}

int XDb::Init(const std::string& database, const std::string& user, const std::string& password) {
    return Call<InitProc>(ProcInit, database, user, password);
}

int XDb::NewDB(int type) {
    // Stored before the driver is asked, so GetType gives the type last requested even when the
    // creation fails.
    type_ = type;
    auto f = Proc<NewDBProc>(ProcNewDB);
    if (!f)
        return 0;
    DriverHandle h = 0;
    int r = f(&h, type);
    // Only a nonzero handle from a successful call is taken; otherwise the earlier object stays in
    // use. The comparison below keeps a handle that the driver returned a second time from being
    // deleted while still held.
    if (r && h) {
        // A proxy holds one database object; a second NewDB replaces the first.
        if (handle_ && h != handle_)
            if (auto del = Proc<DeleteProc>(ProcDelete))
                del(handle_);
        handle_ = h;
    }
    return r;
}

int XDb::Open() {
    return Call<DbProc>(ProcOpen);
}
int XDb::Close() {
    return Call<DbProc>(ProcClose);
}

int XDb::Execute(const std::string& sql, int& rows) {
    std::int32_t n = 0;
    int r = Call<Execute2Proc>(ProcExecute2, sql, &n);
    // The 0 from Call does not tell an unbound procedure from a failed one, so the binding is
    // looked up again. Unbound leaves rows untouched; a bound call that fails still stores n,
    // which is 0 unless the driver wrote to it.
    if (Proc<Execute2Proc>(ProcExecute2))
        rows = n;
    return r;
}

int XDb::Execute(const std::string& sql) {
    return Call<ExecuteProc>(ProcExecute, sql);
}

long XDb::ExecProc(const std::string& command, int flag, std::string& result) {
    return Call<ExecProcProc>(ProcExecProc, command, flag, result);
}

int XDb::GetLastError(std::string& text, int& code) {
    // Starts from the caller's code, so an unbound procedure hands it back unchanged.
    std::int32_t c = code;
    int r = Call<GetErrorStrProc>(ProcGetErrorStr, text, &c);
    code = c;
    return r;
}

std::unique_ptr<XRset> XDb::OpenRS(std::string& sql, int a, int b) {
    auto f = Proc<OpenRSProc>(ProcOpenRS);
    if (!f)
        return nullptr;
    auto rs = std::make_unique<XRset>();
    DriverHandle h = 0;
    int r = f(handle_, &h, sql, a, b);
    rs->handle_ = h;
    // The link and table are set also on failure, so the destructor can release a handle the
    // driver made and then refused to open.
    rs->link_ = link_;
    rs->table_ = table_;
    if (!r)
        return nullptr;
    rs->db_ = this;
    return rs;
}

void XDb::GetErrors(void* out) {
    Call<GetErrorsProc>(ProcGetErrors, out);
}
int XDb::IsOpen() {
    return Call<DbProc>(ProcIsOpen);
}

int XDb::MakeState(ObjectList& objects, ObjectList& result, int flags) {
    return Call<MakeStateProc>(ProcMakeState, objects, result, flags);
}

int XDb::DbType() {
    return Call<DbTypeProc>(ProcDbType);
}
std::int32_t XDb::GetDB() {
    return Call<DbProc>(ProcGetDB);
}
int XDb::DoesState() {
    return Call<DbProc>(ProcDoesState);
}
int XDb::DoesDdl() {
    return Call<DbProc>(ProcDoesDdl);
}

void XDb::SetLastError(const std::string& text, int code, int flag) {
    Call<SetErrorStrProc>(ProcSetErrorStr, text, code, flag);
}

int XDb::StartAddRecords(const std::string&, int) {
    return 0;
}

int XDb::Str2DateFunc(std::string& text) {
    return Call<TextOutProc>(ProcStr2DateFunc, text);
}
int XDb::Brackets(std::string& name) {
    return Call<TextOutProc>(ProcBrackets, name);
}

int XDb::GetQueryStr(int a, int b, const std::string& c, const std::string& d, std::string& out,
                     const std::string& e) {
    return Call<GetQueryStrProc>(ProcGetQueryStr, a, b, c, d, out, e);
}

// Looked up directly, because Call would put the database handle first and this procedure takes
// none.
int XDb::NewObj(int type, OObj*& object) {
    auto f = Proc<NewObjProc>(ProcNewObj);
    return f ? f(type, &object) : 0;
}

int XDb::Fetch(ObjectList& list, int& count, ObjectList* other, int kinds,
               platform::MessageTarget* progress) {
    // The count travels both ways: the driver sees the caller's value, and an unbound call gives
    // it back unchanged.
    std::int32_t n = count;
    int r = Call<FetchProc>(ProcFetch, list, &n, other, kinds, progress);
    count = n;
    return r;
}

int XDb::WriteTable(platform::Archive& archive, const std::string& table) {
    return Call<WriteTableProc>(ProcWriteTable, archive, table);
}

int XDb::Parameters(TextMap& values, int put) {
    return Call<ParametersProc>(ProcParameters, values, put);
}

int XDb::CopyTable(const std::string& table, XFer* transfer) {
    return Call<CopyTableProc>(ProcCopyTable, table, transfer);
}

// Needs only the table, so it can run before NewDB has produced a handle.
int XDb::EditParamFile(const std::string& path, std::string& initString) {
    auto f = Proc<EditParamFileProc>(ProcEditParamFile);
    return f ? f(path, initString) : 0;
}

int XDb::GetTableList(TextMap& tables) {
    return Call<GetTableListProc>(ProcGetTableList, tables);
}

int XDb::GetColumnList(const std::string& table, ColumnMap& columns) {
    return Call<GetColumnListProc>(ProcGetColumnList, table, columns);
}

int XDb::GetDaoFieldInfo(const std::string& table, int index, std::string& text,
                         std::int32_t& value) {
    // The value is already a 32-bit integer, so the driver writes to the caller's variable without
    // a local in between.
    return Call<GetDaoFieldInfoProc>(ProcGetDaoFieldInfo, table, index, text, &value);
}

int XDb::GetObjectName(int a, int b, std::string& text) {
    return Call<GetObjectNameProc>(ProcGetObjectName, a, b, text);
}

} // namespace kelmora
