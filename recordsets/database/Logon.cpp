/*
 * Collects logon values and turns them into an open database. DllMan::LogonDB drives the path: it
 * fills a Logon, runs it modally, creates the database object for the chosen type, then
 * initialises and opens it. The window and the error box are two process-wide functions installed
 * from outside. Without the first, a logon counts as cancelled; without the second, error texts go
 * to the log.
 */
#include "recordsets/database/Logon.h"

#include "platform/core/KeyStore.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "recordsets/database/DbLog.h"
#include "recordsets/database/XDb.h"

namespace kelmora {

namespace {
constexpr const char* kSettingsKey = "SOFTWARE\\Brenlow\\Zorvani\\Kelmora";

// Built on first use, so SetRunner works even while other static objects are still being
// constructed.
Logon::Runner& TheRunner() {
    static Logon::Runner runner;
    return runner;
}

Logon::StopBox& TheStopBox() {
    static Logon::StopBox box;
    return box;
}

std::string Setting(const char* name, const char* fallback) {
    auto value =
        platform::KeyStore::Default().GetString(platform::Hive::LocalMachine, kSettingsKey, name);
    return value ? *value : fallback;
}
} // namespace

// Passes over items that sort before or equal to the text: with "Access" and "Oracle" present,
// "ODBC" goes in at 1 and "Oracle" moves to 2. The returned index holds until the next insertion
// at or before it, so set the item data right away.
int LogonTypeList::AddString(const std::string& text) {
    std::size_t at = 0;
    while (at < items_.size() && platform::CompareNoCase(items_[at].text, text) <= 0)
        ++at;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Item{text, 0});
    return static_cast<int>(at);
}

void LogonTypeList::SetItemData(int index, std::int32_t data) {
    if (index >= 0 && index < GetCount())
        items_[static_cast<std::size_t>(index)].data = data;
}

std::int32_t LogonTypeList::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? items_[static_cast<std::size_t>(index)].data : -1;
}

std::string LogonTypeList::GetText(int index) const {
    return index >= 0 && index < GetCount() ? items_[static_cast<std::size_t>(index)].text : "";
}

Logon::Logon()
    : database(DefaultDatabase()), password(DefaultLogonValue()), user(DefaultLogonValue()) {}

void Logon::OnInitDialog() {
    typeBox.Clear();
    typeSelection = -1;
    if (manager)
        typeSelection = manager->FillDbBox(typeBox, selectedType);
}

// Takes the item data, not the index, because sorting separates an item's position from its type.
void Logon::OnOK() {
    selectedType = typeSelection >= 0 && typeSelection < typeBox.GetCount()
                       ? typeBox.GetItemData(typeSelection)
                       : -1;
}

int Logon::DoModal() {
    OnInitDialog();
    Runner& runner = TheRunner();
    if (!runner) {
        DbLog("logon dialog: no window layer to show it; taken as cancelled");
        return IdCancel;
    }
    // A cancel skips OnOK, so selectedType stays as it was.
    if (runner(*this) != IdOk)
        return IdCancel;
    OnOK();
    return IdOk;
}

void Logon::SetRunner(Runner runner) {
    TheRunner() = std::move(runner);
}
void Logon::SetStopBox(StopBox box) {
    TheStopBox() = std::move(box);
}
bool Logon::HasRunner() {
    return bool(TheRunner());
}
bool Logon::HasStopBox() {
    return bool(TheStopBox());
}

void Logon::ShowStop(const std::string& text) {
    if (TheStopBox())
        TheStopBox()(text);
    else
        DbLog(text);
}

std::string Logon::DefaultLogonValue() {
    return Setting("LogonDefault", "qvx");
}

std::string Logon::DefaultDatabase() {
    return Setting("LogonDatabase", "D:\\Investment\\Database\\Test_Oracle_odb.udl");
}

// A drive letter with a colon, or a backslash anywhere, sends the text to the path map, so
// "HOST\INST" goes there too, while "ORCL" comes back at once. Text the map cannot resolve is
// returned unchanged.
std::string Logon::ResolveDatabase(const std::string& database) {
    const bool drive =
        database.size() >= 2 && database[1] == ':' &&
        ((database[0] >= 'A' && database[0] <= 'Z') || (database[0] >= 'a' && database[0] <= 'z'));
    if (!drive && database.find('\\') == std::string::npos)
        return database;
    auto path = platform::PathMap::Resolve(database);
    return path ? path->string() : database;
}

std::unique_ptr<XDb> DllMan::LogonDB(const char* user, const char* password, const char* database,
                                     int type) {
    Logon dialog;
    if (user)
        dialog.user = user;
    if (password)
        dialog.password = password;
    // The type counts only together with a database; without one, selectedType stays -1.
    if (database) {
        dialog.database = database;
        dialog.selectedType = type;
    }
    // Needed before DoModal, whose OnInitDialog fills the type box from the manager.
    dialog.manager = this;
    if (dialog.DoModal() != Logon::IdOk)
        return nullptr;

    std::unique_ptr<XDb> db = NewDB(dialog.selectedType);
    if (!db)
        return nullptr;
    db->Init(Logon::ResolveDatabase(dialog.database), dialog.user, dialog.password);
    // The error text comes from the database object, so it is read before the return destroys that
    // object.
    if (db->Open() != 1) {
        std::string text;
        int code = 0;
        db->GetLastError(text, code);
        Logon::ShowStop(text);
        return nullptr;
    }
    return db;
}

} // namespace kelmora
