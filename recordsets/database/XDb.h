#pragma once

#include "recordsets/database/DriverProcTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace kelmora {

class DllLink;
class XRset;

// The database proxy: every operation forwards to one procedure of a driver's table with the
// driver's database handle and answers what the driver answers. Without a table, an unbound
// procedure, an operation answers 0 and does nothing; before NewDB succeeded the handle is 0,
// which the driver refuses (or, for DbType, answers for no database). Errors are never reported
// here: read the driver's text with GetLastError.
//
// The proxy shares ownership of its driver link, so the driver stays loaded until the last
// proxy and record set made on it are gone, whatever the order of destruction.
class XDb {
public:
    XDb();
    // Deletes the driver's database object when there is one.
    virtual ~XDb();
    XDb(const XDb&) = delete;
    XDb& operator=(const XDb&) = delete;

    // Binds the proxy to a driver's procedure table (null unbinds). Does not touch a handle
    // the proxy already holds.
    void SetLink(std::shared_ptr<DllLink> link);
    const std::shared_ptr<DllLink>& GetLink() const { return link_; }
    const DriverProcTable* GetProcTable() const { return table_; }
    sorbix::DriverHandle GetHandle() const { return handle_; }
    int GetType() const { return type_; }

    virtual int Init(const std::string& database, const std::string& user,
                     const std::string& password);
    // Stores the type, then the driver creates the database handle.
    virtual int NewDB(int type);
    virtual int Open();
    virtual int Close();
    virtual int Execute(const std::string& sql, int& rows);
    virtual int Execute(const std::string& sql);
    virtual long ExecProc(const std::string& command, int flag, std::string& result);
    virtual int GetLastError(std::string& text, int& code);
    // A new record set on the text (a, b as the driver's OpenRS takes them); the caller owns
    // it. Null when the driver refuses.
    virtual std::unique_ptr<XRset> OpenRS(std::string& sql, int a, int b);
    virtual void GetErrors(void* out);
    virtual int IsOpen();
    virtual int MakeState(sorbix::ObjectList& objects, sorbix::ObjectList& result, int flags);
    virtual int DbType();
    virtual std::int32_t GetDB();
    virtual int DoesState();
    virtual int DoesDdl();
    virtual void SetLastError(const std::string& text, int code, int flag);
    // Bound but never called: always 0.
    virtual int StartAddRecords(const std::string& table, int count);
    virtual int Str2DateFunc(std::string& text);
    virtual int Brackets(std::string& name);
    virtual int GetQueryStr(int a, int b, const std::string& c, const std::string& d,
                            std::string& out, const std::string& e);
    // Without a handle.
    virtual int NewObj(int type, sorbix::OObj*& object);
    virtual int Fetch(sorbix::ObjectList& list, int& count, sorbix::ObjectList* other, int kinds,
                      platform::MessageTarget* progress);
    virtual int WriteTable(platform::Archive& archive, const std::string& table);
    virtual int Parameters(sorbix::TextMap& values, int put);
    virtual int CopyTable(const std::string& table, sorbix::XFer* transfer);
    // Without a handle.
    virtual int EditParamFile(const std::string& path, std::string& initString);
    virtual int GetTableList(sorbix::TextMap& tables);
    virtual int GetColumnList(const std::string& table, sorbix::ColumnMap& columns);
    virtual int GetDaoFieldInfo(const std::string& table, int index, std::string& text,
                                std::int32_t& value);
    virtual int GetObjectName(int a, int b, std::string& text);

protected:
    // The bound procedure at index, or null.
    template <class Fn> Fn Proc(int index) const {
        return table_ ? table_->Get<Fn>(index) : nullptr;
    }
    // Calls a procedure with the database handle first (the driver refuses a handle of 0);
    // 0 when unbound.
    template <class Fn, class... Args> int Call(int index, Args&&... args) const {
        Fn f = Proc<Fn>(index);
        return f ? f(handle_, std::forward<Args>(args)...) : 0;
    }

private:
    int type_ = 0;
    std::shared_ptr<DllLink> link_;
    const DriverProcTable* table_ = nullptr; // inside *link_
    sorbix::DriverHandle handle_ = 0;
};

} // namespace kelmora
