#pragma once

#include "platform/core/SharedLibrary.h"
#include "recordsets/database/DriverProcTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelmora {

class XDb;

// One loaded driver: its library, its bound procedures and the database types it serves.
// Shared by the manager and by every proxy made on it; the library is unloaded (the driver
// told Use(0) first) when the last owner lets go.
class DllLink {
public:
    explicit DllLink(std::string path);
    ~DllLink(); // Unload()
    DllLink(const DllLink&) = delete;
    DllLink& operator=(const DllLink&) = delete;

    // When a library is held: Use(0) when bound, the library freed (also one handed in), the
    // procedures and the type list cleared.
    void Unload();
    bool IsLoaded() const { return library_ != nullptr; }

    const DriverBinding* GetBindings() const { return bindings_; }
    const std::string& GetPath() const { return path_; }
    const DriverProcTable& GetProcs() const { return procs_; }
    int GetTypeCount() const { return static_cast<int>(typeCodes_.size()); }
    const std::vector<std::int32_t>& GetTypeCodes() const { return typeCodes_; }
    // The type names joined by ';', in the order of the codes.
    const std::string& GetTypeNames() const { return typeNames_; }
    bool Serves(int type) const;

private:
    friend class DllMan;
    const DriverBinding* bindings_ = kDriverBindings;
    std::string path_;
    DriverProcTable procs_;
    std::unique_ptr<platform::SharedLibrary> library_;
    std::vector<std::int32_t> typeCodes_;
    std::string typeNames_;
};

// The manager's record of one kept driver.
struct DriverEntry {
    int baseType = 0; // what the driver's DbType answers for no database
    std::shared_ptr<DllLink> link;
    std::string path;
    int loaded = 1;
};

// The list a database-type chooser shows (the logon dialog's type box): items kept in the
// box's own order, each with a number. A sorted box may place a new item before older ones.
class DbTypeBox {
public:
    virtual ~DbTypeBox() = default;
    // Returns the index the new item got.
    virtual int AddString(const std::string& text) = 0;
    virtual void SetItemData(int index, std::int32_t data) = 0;
    virtual int GetCount() const = 0;
    virtual std::int32_t GetItemData(int index) const = 0;
    virtual std::string GetText(int index) const = 0;
};

// The driver manager: loads drivers by file name, binds their procedures and makes database
// proxies bound to the driver of a type. UI thread only.
class DllMan {
public:
    DllMan();
    // Releases every entry; a driver still used by a proxy stays loaded until that proxy goes.
    ~DllMan();
    DllMan(const DllMan&) = delete;
    DllMan& operator=(const DllMan&) = delete;

    // Loads one driver and binds every procedure of the binding list by name. 1 when all were
    // bound (an entry is appended); else 0, nothing of the driver stays loaded, and error is
    // "LoadDll Failed" (no library) or each missing name followed by "? ". A bare file name
    // ("Sorbix.dll") is taken from the program's folder. A given library is used instead of
    // loading the path, and is freed with the link.
    int LoadDll(const std::string& path, std::string& error,
                std::unique_ptr<platform::SharedLibrary> instance = nullptr);
    // The link of the first driver, in load order, that serves the type; null when none.
    std::shared_ptr<DllLink> FindLink(int type) const;
    // A proxy on the driver of the type, its database handle made; null when no driver serves
    // the type or the driver refuses.
    std::unique_ptr<XDb> NewDB(int type);
    // NewDB, Init and Open; null when there is no driver or Open fails.
    std::unique_ptr<XDb> GetDB(const std::string& database, const std::string& user,
                               const std::string& password, int type);
    // Shows the logon dialog (Logon), then opens what was chosen; null on cancel, when no
    // driver serves the chosen type, or when the open fails (the driver's text is shown).
    std::unique_ptr<XDb> LogonDB(const char* user, const char* password, const char* database,
                                 int type);
    // Adds one item per database type of every driver (name, code as item data) and returns
    // the index the type's item has once the box is filled, or -1.
    int FillDbBox(DbTypeBox& box, int type) const;

    const std::vector<DriverEntry>& GetEntries() const { return entries_; }

private:
    std::vector<DriverEntry> entries_; // in load order
};

} // namespace kelmora
