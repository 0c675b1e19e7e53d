#pragma once

#include <map>
#include <memory>
#include <string>

#include "series/Source.h"

namespace kelmora {
class XDb;
class XRset;
} // namespace kelmora

namespace plintar {

// A source over the rows of a query run through a database proxy. The query text is
// "initial|refresh": pass 1 runs the initial query, later passes the refresh query, formatted
// with the high-water mark (the highest item 11 seen) when it holds a placeholder and a
// refresh interval is set. Without '|' (or with it first) the whole text runs every pass.
//
// Column map entries: bits 0..3 the column in the initial query, bits 4..8 (MapCol 100 + i)
// the column counted over both queries' columns. The first pass of a two-query text keeps
// the first; the second pass switches every entry to its refresh-query column.
//
// Fetch binds an XDb that the source does not own and that must outlive it; the record set
// of the current pass is the source's own. Sub-sources (AddSource) are not owned either; a
// sub-source that is deleted leaves its chain, and a chain's head that is deleted lets its
// sub-sources go.
class DbSource : public Source {
    QEB_DECLARE_SERIAL(DbSource)
public:
    DbSource();
    ~DbSource() override;

    // The Source archive, the query text and the 12 column map entries.
    void Serialize(platform::Archive& ar) override;

    // database: the XDb*; extra: the query text (a std::string*), when given.
    int Fetch(void* database, void* extra, int refresh) override;
    int PrepareSource() override;
    int IsEOF() override;
    int MoveNext() override;
    // The item's column of the current row. A value whose text is empty (NULL) or that is not
    // finite is absent.
    int GetDataItem(int item, double& value, std::string* text) override;
    // The column's text as a date ("%Y-%m-%d %H:%M:%S", a date alone, or a bare time).
    int GetDataItem(int item, platform::OleDate& date) override;
    void Cleanup() override;

    // Sends the current row (currentOnly), or every row that matches the criteria, from a
    // record set of another source; event 64 after a full pass. Returns the rows sent.
    virtual int UseSource(kelmora::XRset* recordSet, int currentOnly);
    // Appends to the chain; a criteria text "column=value" also registers the sub-source
    // under the value. A null sub-source, this source, one already in a chain and one with a
    // chain of its own are ignored.
    virtual void AddSource(DbSource* sub);
    // Unlinks the sub-source and forgets its registrations; 1 when it was in the chain.
    virtual int DelSource(DbSource* sub);
    // Copies the column map to every sub-source of the chain.
    void SetMaps();

    void SetQuery(const std::string& text) { m_query = text; }
    const std::string& GetQuery() const { return m_query; }
    int GetPassCount() const { return m_passes; }
    // The text the last pass ran.
    const std::string& GetLastQuery() const { return m_lastQuery; }
    kelmora::XRset* GetRecordSet() const { return m_recordSet.get(); }
    DbSource* FindSubSource(const std::string& key) const;

    // The refresh query with the first %d, %i, %ld or %u replaced by the number and "%%" by
    // '%'; every other '%' stays as written.
    static std::string FormatRefresh(const std::string& query, int mark);

protected:
    kelmora::XRset* Rows() const { return m_active; }

private:
    std::unique_ptr<kelmora::XRset> m_recordSet;
    kelmora::XRset* m_active = nullptr; // the record set read: ours, or one lent to UseSource
    std::string m_query;
    std::string m_lastQuery;
    int m_passes = 0;
    int m_refreshColumns[kColumns];
    DbSource* m_next = nullptr;   // chain of sub-sources, not owned
    DbSource* m_parent = nullptr; // the head of the chain this source is in
    std::map<std::string, DbSource*> m_subSources;
};

// Reads every row once and routes each to the sub-source registered under the row's item 5
// when sending all at once. The record set stays open.
class DbSourceAll : public DbSource {
    QEB_DECLARE_SERIAL(DbSourceAll)
public:
    void SendAll() override;
};

} // namespace plintar
