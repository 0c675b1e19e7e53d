#include "charting/ChartDatabases.h"

#include <algorithm>

#include <QComboBox>

#include "charting/DBsMan.h"
#include "charting/GraphView.h"
#include "charting/resources/ResourceIds.h"
#include "series/DbSource.h"

namespace vantrel {

void ChartDatabases::SetManager(DBsMan* man) {
    m_DBsMan = man;
    Company& params = m_view.GetChartParams();
    params.m_DBsMan = man;
    auto* combo = qobject_cast<QComboBox*>(params.GetDlgItem(res::IDC_CHART_PARAMS_DATABASE));
    if (!combo)
        return; // the dialog lists them when the view is created
    combo->clear();
    if (man)
        for (const auto& def : man->Dbs())
            combo->addItem(QString::fromStdString(def->m_Name));
    combo->setCurrentIndex(combo->findText(QString::fromStdString(params.m_Database)));
}

kelmora::XDb* ChartDatabases::GetDB(const std::string& name) {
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

void ChartDatabases::Release() {
    // A definition that is open cannot be removed, so every held one is still there.
    for (DBs* def : m_HeldDbs)
        def->Release();
    m_HeldDbs.clear();
}

void ChartDatabases::StartSource(plintar::Source* source) {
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

int ChartDatabases::StartDbSource(plintar::DbSource* source, const std::string& database, int kind,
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
