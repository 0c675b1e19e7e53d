/*
 * Keeps the chart templates and database definitions and joins them by name: a definition stores
 * its template's name, which is looked up at each use. A lookup that needs rows finds both
 * entries, opens the database through OpenDb, lets the template write the SQL, walks the rows and
 * releases the database again. Each successful OpenDb counts one use, so it needs one matching
 * release, and RemoveDb refuses a definition that is still open. The editing functions run a
 * dialog on the stored entry itself and then carry out a removal or pass on a new name.
 */
#include "charting/DBsMan.h"

#include "charting/ArchiveLists.h"

#include <algorithm>

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

#include "charting/DBsDef.h"
#include "charting/DbItemDef.h"
#include "charting/ResSwitch.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "recordsets/database/XDb.h"
#include "recordsets/database/XRset.h"

namespace vantrel {

QEB_IMPLEMENT_SERIAL(DBsMan, void, 0)

namespace {

bool SameName(const std::string& a, const std::string& b) {
    return platform::CompareNoCase(a, b) == 0;
}

// The entry of the list under the name, whatever its case; end() when none has it.
template <class T>
auto FindNamed(const std::vector<std::unique_ptr<T>>& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(),
                        [&](const auto& entry) { return SameName(entry->m_Name, name); });
}

template <class T>
void WriteList(platform::Archive& ar, const std::vector<std::unique_ptr<T>>& list) {
    ar.WriteCount(static_cast<std::uint32_t>(list.size()));
    for (const auto& entry : list)
        ar.WriteObject(entry.get());
}

template <class T> std::vector<std::unique_ptr<T>> ReadList(platform::Archive& ar) {
    const std::uint32_t count = ar.ReadCount();
    return ReadOwnedList<T>(ar, count, "an empty entry in a chart database list");
}

// The library's own template, whatever language set the host chose.
int RunFromLibrary(platform::gui::Dialog& dialog) {
    {
        // The inner braces end s before DoModal, so the switch covers creating the dialog and not
        // running it. A failed Create returns -1, which EditDb and EditItem treat like a cancelled
        // dialog.
        ResSwitch s;
        s.Switch();
        if (!dialog.Create())
            return -1;
    }
    return dialog.DoModal();
}

void ShowRefusal(const std::string& text, QWidget* parent) {
    platform::gui::MessageBox(parent, text, "", platform::gui::MB_OK | platform::gui::MB_ICONHAND);
}

} // namespace

DBsMan::~DBsMan() = default;

void DBsMan::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        WriteList(ar, m_Items);
        WriteList(ar, m_Dbs);
        return;
    }
    // Both lists are read in full before either member changes, so a throw while reading the
    // second leaves the old pair in place. After a successful load the old entries are gone, and
    // pointers from FindItem or FindDb with them.
    auto items = ReadList<DBsItem>(ar);
    auto dbs = ReadList<DBs>(ar);
    m_Items = std::move(items);
    m_Dbs = std::move(dbs);
}

DBsItem* DBsMan::FindItem(const std::string& name) const {
    const auto it = FindNamed(m_Items, name);
    return it == m_Items.end() ? nullptr : it->get();
}

DBs* DBsMan::FindDb(const std::string& name) const {
    const auto it = FindNamed(m_Dbs, name);
    return it == m_Dbs.end() ? nullptr : it->get();
}

kelmora::XDb* DBsMan::OpenDb(const std::string& name, std::string& error) {
    DBs* def = FindDb(name);
    if (!def) {
        error = "Database not defined";
        return nullptr;
    }
    // The opener is asked only while the definition has no database. Its result is judged by
    // looking at Database() again after Attach, and its reason, if it gave one, replaces the
    // general message.
    if (!def->Database() && m_Opener) {
        std::string reason;
        def->Attach(m_Opener(*def, reason));
        if (!def->Database()) {
            error = reason.empty() ? "Unable to Open" : reason;
            return nullptr;
        }
    }
    kelmora::XDb* db = def->Open();
    if (!db)
        error = "Unable to Open";
    return db;
}

void DBsMan::ReleaseDb(const std::string& name) {
    if (DBs* def = FindDb(name))
        def->Release();
}

int DBsMan::BuildRequest(const std::string& database, int kind, int timeUnit, std::string& query,
                         const std::string& start, const std::string& end, int bar,
                         std::vector<int>& map, const std::string& stockId) const {
    const DBs* def = FindDb(database);
    if (!def || def->m_Template.empty())
        return 0;
    const DBsItem* item = FindItem(def->m_Template);
    if (!item)
        return 0;
    // Database() may be null here; the column names then go out unquoted and dates get no
    // conversion function. The text comes back empty for a kind other than history and real time.
    query = item->BuildQuery(kind, timeUnit, start, end, bar, map, stockId, def->Database());
    return query.empty() ? 0 : 1;
}

int DBsMan::LookupCompany(const std::string& database, const std::string& stockId,
                          std::string& name, std::string& symbol) {
    const DBs* def = FindDb(database);
    const DBsItem* item = def ? FindItem(def->m_Template) : nullptr;
    std::string error;
    if (!item)
        return 0;
    kelmora::XDb* db = OpenDb(database, error);
    if (!db)
        return 0;
    std::string sql = item->CompanyQuery(stockId, DbQuotes(db));
    int found = 0;
    // Fields are read by position, in the order CompanyQuery selects them. Without a row, name and
    // symbol keep what the caller had in them.
    ForEachRow(db, sql, [&](kelmora::XRset& rs) {
        rs.GetFieldValue(0, symbol);
        rs.GetFieldValue(1, name);
        found = 1;
        return false; // the first row only
    });
    ReleaseDb(database);
    return found;
}

int DBsMan::FillSectors(const std::string& database, QComboBox* combo) {
    const DBs* def = FindDb(database);
    const DBsItem* item = def ? FindItem(def->m_Template) : nullptr;
    if (!item || !combo || !item->HasSectorName())
        return 0;
    std::string error;
    kelmora::XDb* db = OpenDb(database, error);
    if (!db)
        return 0;
    std::string sql = item->SectorQuery(DbQuotes(db));
    int added = 0;
    ForEachRow(db, sql, [&](kelmora::XRset& rs) {
        std::string idText, name;
        rs.GetFieldValue(0, idText);
        rs.GetFieldValue(1, name);
        const auto id = platform::ParseWholeNumber(idText);
        // Id 0 is left out because StockListQuery takes sector 0 as no restriction; an id that
        // does not parse as a whole number is skipped as well.
        if (id && *id != 0) {
            combo->addItem(QString::fromStdString(name), static_cast<int>(*id));
            added = 1;
        }
        return true;
    });
    ReleaseDb(database);
    return added;
}

int DBsMan::StockListQuery(const std::string& database, std::string& query, int sector) {
    const DBs* def = FindDb(database);
    const DBsItem* item = def ? FindItem(def->m_Template) : nullptr;
    if (!item)
        return 0;
    query = item->StockListQuery(sector, DbQuotes(def->Database()));
    return 1;
}

void DBsMan::FillDbList(QTreeWidget* list) const {
    if (!list)
        return;
    list->clear();
    for (const auto& db : m_Dbs)
        list->addTopLevelItem(new QTreeWidgetItem(
            {QString::fromStdString(db->m_Name), QString::fromStdString(db->m_Template)}));
}

void DBsMan::FillItemList(QListWidget* list) const {
    if (!list)
        return;
    list->clear();
    for (const auto& item : m_Items)
        list->addItem(QString::fromStdString(item->m_Name));
}

// The entries live on the heap, so the returned pointer stays good while the list grows, until the
// entry is removed or the manager is loaded again.
DBsItem* DBsMan::AddItem(std::unique_ptr<DBsItem> item) {
    m_Items.push_back(std::move(item));
    return m_Items.back().get();
}

DBs* DBsMan::AddDb(std::unique_ptr<DBs> db) {
    m_Dbs.push_back(std::move(db));
    return m_Dbs.back().get();
}

int DBsMan::EditDb(std::string& name, QWidget* parent) {
    DBs* def = name.empty() ? AddDb(std::make_unique<DBs>()) : FindDb(name);
    if (!def)
        return 0;
    // Held open while the dialog lists and changes its holidays.
    std::string error;
    // A new definition has no name to open by, so nothing is held for it. A failed open does not
    // stop the dialog; held just records whether there is a use to give back.
    const bool held = !name.empty() && OpenDb(name, error);
    DBsDef dialog(parent);
    dialog.m_Db = def;
    dialog.m_Templates.push_back({});
    for (const auto& item : m_Items)
        dialog.m_Templates.push_back(item->m_Name);
    const int result = RunFromLibrary(dialog);
    // Goes through def because the dialog may have changed the name that ReleaseDb would search
    // for. It must come before the removal below, since RemoveDb refuses while this use is still
    // counted.
    if (held)
        def->Release();
    if (result != platform::gui::IDOK)
        return 0;
    if (dialog.m_Remove) {
        if (!RemoveDb(def->m_Name, error))
            ShowRefusal(error, parent);
        else
            name.clear();
        return 1;
    }
    name = def->m_Name;
    return 1;
}

int DBsMan::EditItem(std::string& name, QWidget* parent) {
    DBsItem* item = nullptr;
    if (name.empty()) {
        item = AddItem(std::make_unique<DBsItem>());
        item->m_Name = "New Template";
    } else {
        item = FindItem(name);
    }
    if (!item)
        return 0;
    const std::string before = item->m_Name;
    DbItemDef dialog(parent);
    dialog.m_Item = item;
    if (RunFromLibrary(dialog) != platform::gui::IDOK)
        return 0;
    if (dialog.m_Remove) {
        std::string error;
        if (!RemoveItem(item->m_Name, error))
            ShowRefusal(error, parent);
        else
            name.clear();
        return 1;
    }
    // Definitions point to a template by name, so a rename has to reach them or their lookups
    // would fail. Renaming A to B turns the template names "A" and "a" into "B"; a change of case
    // alone is passed on too.
    if (item->m_Name != before)
        for (const auto& db : m_Dbs)
            if (SameName(db->m_Template, before))
                db->m_Template = item->m_Name;
    name = item->m_Name;
    return 1;
}

int DBsMan::RemoveItem(const std::string& name, std::string& error) {
    const auto it = FindNamed(m_Items, name);
    if (it == m_Items.end()) {
        error = "Item not defined";
        return 0;
    }
    // Erasing a template in use would leave definitions naming nothing, so the first user found
    // stops the removal and is named in the message.
    for (const auto& db : m_Dbs)
        if (SameName(db->m_Template, name)) {
            error = "Item is used by " + db->m_Name;
            return 0;
        }
    m_Items.erase(it);
    return 1;
}

int DBsMan::RemoveDb(const std::string& name, std::string& error) {
    const auto it = FindNamed(m_Dbs, name);
    if (it == m_Dbs.end()) {
        error = "Database not defined";
        return 0;
    }
    if ((*it)->IsOpen()) {
        error = "Database is open";
        return 0;
    }
    // EditDb passes the entry's own m_Name as name, so name must not be read once the entry is
    // erased.
    m_Dbs.erase(it);
    return 1;
}

} // namespace vantrel
