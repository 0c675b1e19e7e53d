// The chart view's side of the chart databases: the manager a host supplies, the databases
// the view's sources read, and which stored queries may run.
#include <algorithm>

#include <QComboBox>

#include "charting/DBsMan.h"
#include "charting/GraphView.h"
#include "series/DbSource.h"

namespace vantrel {

void GraphView::SetDBsMan(DBsMan* man) {
    m_DBsMan = man;
    m_ChartParams.m_DBsMan = man;
    auto* combo = qobject_cast<QComboBox*>(m_ChartParams.GetDlgItem(Company::kDatabase));
    if (!combo)
        return; // the dialog lists them when the view is created
    combo->clear();
    if (man)
        for (const auto& def : man->Dbs())
            combo->addItem(QString::fromStdString(def->m_Name));
    combo->setCurrentIndex(combo->findText(QString::fromStdString(m_ChartParams.m_Database)));
}

kelmora::XDb* GraphView::GetDB(const std::string& name) {
    if (!m_DBsMan)
        return nullptr;
    DBs* def = m_DBsMan->FindDb(name);
    if (!def)
        return nullptr;
    // One use per definition is enough: it keeps the database for every source of the view.
    if (std::find(m_HeldDbs.begin(), m_HeldDbs.end(), def) != m_HeldDbs.end())
        return def->Database();
    std::string error;
    kelmora::XDb* db = m_DBsMan->OpenDb(name, error);
    if (db)
        m_HeldDbs.push_back(def);
    return db;
}

void GraphView::ReleaseDbs() {
    // A definition that is open cannot be removed, so every held one is still there.
    for (DBs* def : m_HeldDbs)
        def->Release();
    m_HeldDbs.clear();
}

void GraphView::StartSource(plintar::Source* source) {
    auto* db = dynamic_cast<plintar::DbSource*>(source);
    // Charts are passed between users: a stored query reaches the user's own database only
    // as reading statements.
    if (db && m_DBsMan && IsSelectOnlyQuery(db->GetQuery()))
        if (kelmora::XDb* x = GetDB(db->GetName())) {
            db->Fetch(x, nullptr, 0);
            return;
        }
    // Without a database this starts nothing.
    source->Fetch(nullptr, nullptr, 0);
}

int GraphView::StartDbSource(plintar::DbSource* source, const std::string& database, int kind,
                             int timeUnit, const std::string& start, const std::string& end,
                             int bar, const std::string& stockId, int refresh) {
    if (!m_DBsMan)
        return 0;
    // The query is built on the open database: its name quotes and date function.
    kelmora::XDb* db = GetDB(database);
    std::string query;
    std::vector<int> map;
    if (!db ||
        !m_DBsMan->BuildRequest(database, kind, timeUnit, query, start, end, bar, map, stockId))
        return 0;
    // The n-th listed item is read from column n (entries of 100 + item count over both
    // queries of a two-query text).
    for (std::size_t column = 0; column < map.size() && map[column] >= 0; ++column)
        source->MapCol(map[column], static_cast<int>(column));
    return source->Fetch(db, &query, refresh);
}

} // namespace vantrel
