#pragma once

#include "recordsets/database/DriverProcTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace kelmora {

class DllLink;
class XDb;

// The record-set proxy over the same driver as the database proxy that opened it. Every
// operation answers 0 (GetAbsolutePosition -1) without a table, without the procedure or
// without a record-set handle; only record sets made by XDb::OpenRS carry a handle.
// A record set keeps its driver loaded (shared link) and may outlive its database proxy;
// GetDatabase then names a proxy that is gone, so do not use it after deleting the database.
class XRset {
public:
    XRset();
    // Deletes the driver's record-set object when there is one (also after its database was
    // closed: Delete takes either kind of handle).
    virtual ~XRset();
    XRset(const XRset&) = delete;
    XRset& operator=(const XRset&) = delete;

    sorbix::DriverHandle GetHandle() const { return handle_; }

    // Reopens this record set's handle on a text; the database member is not changed.
    virtual int Open(XDb* db, const std::string& sql, int flag);
    virtual int Close();
    virtual int MoveNext();
    virtual int MoveFirst();
    virtual int MoveLast();
    virtual int IsEOF();
    // Columns by zero-based index.
    virtual int GetFieldValue(int index, sorbix::ByteArray& value);
    virtual int GetFieldValue(int index, double& value);
    virtual int GetFieldValue(int index, long& value); // the driver's 32-bit long
    virtual int GetFieldValue(int index, int& value);
    virtual int GetFieldValue(int index, std::string& value);
    // Columns by name.
    virtual int GetFieldValue(const char* column, sorbix::ByteArray& value);
    virtual int GetFieldValue(const char* column, double& value);
    virtual int GetFieldValue(const char* column, long& value);
    virtual int GetFieldValue(const char* column, int& value);
    virtual int GetFieldValue(const char* column, std::string& value);
    // 1 text, 2 numeric, 12 date among others; 0 without a driver.
    virtual int GetFieldType(int index);
    virtual int GetFieldName(int index, std::string& name);
    virtual int GetFieldCount();
    virtual int GetDbTypeStr(std::string& text);
    virtual int AddNew();
    virtual int Update();
    virtual int Edit();
    virtual int SetFieldValue(int index, sorbix::ByteArray& value);
    virtual int SetFieldValue(const char* column, sorbix::ByteArray& value);
    virtual int SetFieldValue(int index, double value);
    virtual int SetFieldValue(const char* column, double value);
    virtual int SetFieldValue(int index, long value); // 32 bits; 0 outside them
    virtual int SetFieldValue(const char* column, long value);
    virtual int SetFieldValue(int index, std::string& value);
    virtual int SetFieldValue(const char* column, std::string& value);
    virtual int GetBookmark(platform::Variant& bookmark);
    virtual int SetBookmark(platform::Variant bookmark);
    virtual XDb* GetDatabase() { return db_; }
    virtual int IsOpen();
    virtual int FindFirst(std::string criterion);
    virtual int FindNext(std::string criterion);
    virtual int Requery(int flag);
    virtual long GetAbsolutePosition();
    virtual int SetAbsolutePosition(long position);
    virtual long GetRecordCount();

protected:
    template <class Fn> Fn Proc(int index) const {
        return table_ && handle_ ? table_->Get<Fn>(index) : nullptr;
    }
    template <class Fn, class... Args> int Call(int index, Args&&... args) const {
        Fn f = Proc<Fn>(index);
        return f ? f(handle_, std::forward<Args>(args)...) : 0;
    }
    // The driver's 32-bit out value, given to the caller's type only when the call succeeds.
    template <class Fn, class Key, class T> int CallInt32(int index, Key key, T& value) const {
        std::int32_t v = 0;
        const int r = Call<Fn>(index, key, &v);
        if (r)
            value = v;
        return r;
    }

private:
    friend class XDb;
    XDb* db_ = nullptr; // the proxy that opened it; not owned
    std::shared_ptr<DllLink> link_;
    const DriverProcTable* table_ = nullptr; // inside *link_
    sorbix::DriverHandle handle_ = 0;
};

} // namespace kelmora
