#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charting/DBs.h"
#include "charting/DBsItem.h"
#include "platform/core/Archive.h"

class QComboBox;
class QListWidget;
class QTreeWidget;
class QWidget;

namespace vantrel {

// The chart database manager: owns its templates and definitions, builds their queries,
// fills the Chart Params lists and runs the editing dialogs. Names compare without regard
// to case. Operations that need a database open it here and release it before they return;
// the open proxy itself comes from the host's opener (none: a definition has no database).
class DBsMan : public platform::Serializable {
    QEB_DECLARE_SERIAL(DBsMan)
public:
    // Makes the open proxy of a definition, or null with the reason.
    using Opener = std::function<std::unique_ptr<kelmora::XDb>(const DBs&, std::string& error)>;

    DBsMan() = default;
    ~DBsMan() override;
    // The template list then the definition list, each in the object-list form (a count,
    // then the objects). Loading refuses another class, a null or a repeated entry
    // (ArchiveError) and then leaves the manager as it was.
    void Serialize(platform::Archive& ar) override;

    void SetOpener(Opener opener) { m_Opener = std::move(opener); }

    DBsItem* FindItem(const std::string& name) const;
    DBs* FindDb(const std::string& name) const;
    // The definition's open database, one use counted; null with "Database not defined" or
    // the opener's reason.
    kelmora::XDb* OpenDb(const std::string& name, std::string& error);
    void ReleaseDb(const std::string& name);

    // The series query of a definition's template, with the database open at the time (none
    // is opened for it). 0 without the definition, its template or a template name.
    int BuildRequest(const std::string& database, int kind, int timeUnit, std::string& query,
                     const std::string& start, const std::string& end, int bar,
                     std::vector<int>& map, const std::string& stockId) const;
    // Symbol (column 0) and name (column 1) of a stock; 1 when a row was read.
    int LookupCompany(const std::string& database, const std::string& stockId, std::string& name,
                      std::string& symbol);
    // Adds each sector (a non-zero id in column 0, its name in column 1, the id as item
    // data); 1 when one was added.
    int FillSectors(const std::string& database, QComboBox* combo);
    int StockListQuery(const std::string& database, std::string& query, int sector);
    // Database list: one row per definition, its name and its template.
    void FillDbList(QTreeWidget* list) const;
    void FillItemList(QListWidget* list) const;

    // The editing dialogs. An empty name makes a new entry; the name comes back changed on
    // OK, empty after a removal. 1 on OK.
    int EditDb(std::string& name, QWidget* parent = nullptr);
    int EditItem(std::string& name, QWidget* parent = nullptr);
    // 0 with "Item not defined" or "Item is used by <definition>".
    int RemoveItem(const std::string& name, std::string& error);
    // 0 with "Database is open" or "Database not defined".
    int RemoveDb(const std::string& name, std::string& error);

    // Takes ownership and appends.
    DBsItem* AddItem(std::unique_ptr<DBsItem> item);
    DBs* AddDb(std::unique_ptr<DBs> db);
    const std::vector<std::unique_ptr<DBsItem>>& Items() const { return m_Items; }
    const std::vector<std::unique_ptr<DBs>>& Dbs() const { return m_Dbs; }

    std::string m_Name; // not archived

private:
    std::vector<std::unique_ptr<DBsItem>> m_Items;
    std::vector<std::unique_ptr<DBs>> m_Dbs;
    Opener m_Opener;
};

} // namespace vantrel
