#pragma once

#include <string>
#include <vector>

namespace kelmora {
class XDb;
}
namespace plintar {
class DbSource;
class Source;
} // namespace plintar

namespace vantrel {

class DBs;
class DBsMan;
class GraphView;

// The chart view's side of the chart databases: the manager a host supplies, the databases
// the view's sources read, and which stored queries may run.
class ChartDatabases {
public:
    explicit ChartDatabases(GraphView& view) : m_view(view) {}

    // Not owned; it must outlive the view. The Chart Params dialog takes it too.
    void SetManager(DBsMan* man);
    DBsMan* Manager() const { return m_DBsMan; }
    // A definition's open database, held once until Release; null without a manager or when
    // it does not open.
    kelmora::XDb* GetDB(const std::string& name);
    // Lets go of every database held; after the sources that read them are gone.
    void Release();
    // A database source runs its stored query only when a manager is set and each part of
    // the query is one SELECT; any other source starts on nothing.
    void StartSource(plintar::Source* source);
    // A request's query built on the definition's open database, the source mapped and
    // started on it; 0, the source idle, without a manager, the database or a query.
    int StartDbSource(plintar::DbSource* source, const std::string& database, int kind,
                      int timeUnit, const std::string& start, const std::string& end, int bar,
                      const std::string& stockId, int refresh);

private:
    GraphView& m_view;
    DBsMan* m_DBsMan = nullptr;  // not owned
    std::vector<DBs*> m_HeldDbs; // one use each, released when the view ends
};

} // namespace vantrel
