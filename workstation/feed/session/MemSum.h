#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recordsets/database/MemTable.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/records/Watcher.h"

// The table of live aggregates ("Sums"): each row one aggregate over a query of the in-memory
// tables, recomputed whenever the rows behind its query change. Rows: 0 the name (the key),
// 1 the value written "%0.2f".
namespace olbem {

class MemSum;

class SumSet {
public:
    enum Kind { Sum, Count, Max, Min, High, Low };

    SumSet() = default;
    virtual ~SumSet();
    SumSet(const SumSet&) = delete;
    SumSet& operator=(const SumSet&) = delete;

    // 1, or 0 for an unknown kind ("sum", "count", "max", "min", "high", "low", any case) or
    // a query that does not open.
    int Init(const std::string& query, const std::string& name, const std::string& kind,
             MemSum* owner);
    // The value over the current rows. High and low keep a running value: the highest (or
    // lowest) value the figure has had since the set was made.
    double Compute();
    double GetValue() const { return m_value; }
    const std::string& GetName() const { return m_name; }

    static int OnSumSetChange(long a, unsigned long event, void* context, void* sender, void* item,
                              void* extra);

private:
    kelmora::WatchList m_watches;
    MemSum* m_owner = nullptr;
    std::unique_ptr<kelmora::ARset> m_query;
    std::string m_queryText;
    std::string m_name;
    int m_kind = Sum;
    double m_value = 0;
    bool m_first = true;
};

class MemSum : public kelmora::MemTable {
public:
    MemSum();
    ~MemSum() override;

    // 1 when the row was added, 0 for an unknown kind or a query that does not open.
    int AddSum(const std::string& query, const std::string& name, const std::string& kind);
    void WriteRow(const SumSet& set);

private:
    std::vector<std::unique_ptr<SumSet>> m_sets;
};

} // namespace olbem
