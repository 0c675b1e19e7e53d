#pragma once

#include "recordsets/database/DllMan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelmora {

// The logon dialog's type box without a window: items in the order a sorted box keeps them
// (letter case ignored; an item equal to others goes after them).
class LogonTypeList : public DbTypeBox {
public:
    int AddString(const std::string& text) override;
    void SetItemData(int index, std::int32_t data) override;
    int GetCount() const override { return static_cast<int>(items_.size()); }
    std::int32_t GetItemData(int index) const override;
    std::string GetText(int index) const override;
    void Clear() { items_.clear(); }

private:
    struct Item {
        std::string text;
        std::int32_t data = 0;
    };
    std::vector<Item> items_;
};

// The logon dialog's data and steps: a database type, the database (a server or a data-link
// file), user and password. The window comes from the GUI layer, which installs a runner; the
// runner shows the dialog over these values (types, current selection, texts), writes back what
// the user entered and answers IdOk or IdCancel. Without a runner the dialog answers IdCancel.
class Logon {
public:
    enum { IdOk = 1, IdCancel = 2 };
    // Dialog template and control ids of the window.
    enum { Template = 101, IdDatabase = 1000, IdUser = 1001, IdPassword = 1002, IdType = 1003 };
    using Runner = std::function<int(Logon& dialog)>;
    // Shows an error with the stop icon.
    using StopBox = std::function<void(const std::string& text)>;

    // Defaults: the database text and the logon value from the settings (DefaultDatabase,
    // DefaultLogonValue), no type.
    Logon();

    // Fills the type box from the manager and selects the item of the selected type.
    void OnInitDialog();
    // The selected type becomes the item data of the current selection (-1 when none).
    void OnOK();
    // OnInitDialog, the runner, then OnOK when it answered IdOk.
    int DoModal();

    static void SetRunner(Runner runner);
    static void SetStopBox(StopBox box);
    static bool HasRunner();
    static bool HasStopBox();
    static void ShowStop(const std::string& text);

    // Settings under "SOFTWARE\Brenlow\Zorvani\Kelmora" in the machine hive of the key store:
    // "LogonDefault" (default "qvx") starts user and password, "LogonDatabase" (default
    // "D:\Investment\Database\Test_Oracle_odb.udl") the database text.
    static std::string DefaultLogonValue();
    static std::string DefaultDatabase();
    // A database text that names a file the system's way ("D:\...", "c:\qeb\x.udl") as a
    // Linux path; any other text (a server name, a Linux path) as it is.
    static std::string ResolveDatabase(const std::string& database);

    int selectedType = -1;
    DllMan* manager = nullptr; // not owned
    LogonTypeList typeBox;
    int typeSelection = -1; // index in typeBox, -1 for none
    std::string database;
    std::string password;
    std::string user;
};

} // namespace kelmora
