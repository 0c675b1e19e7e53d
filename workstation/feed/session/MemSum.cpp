/*
 * Keeps one live figure per query: a set opens its query, computes a sum, count or extreme over
 * column 0, and then watches the query. A change recomputes the figure over the current rows and
 * writes it to the owning table under the set's name. The watch holds a bare pointer to the set,
 * and the set one to its table, so a set must stay at one address and not outlive the table.
 */
#include "workstation/feed/session/MemSum.h"

#include <algorithm>

#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace olbem {

SumSet::~SumSet() {
    // The watches go before the query set, so no event reaches a half-destroyed set.
    m_watches.RemoveAll();
    m_query.reset();
}

int SumSet::Init(const std::string& query, const std::string& name, const std::string& kind,
                 MemSum* owner) {
    static const char* const kinds[] = {"sum", "count", "max", "min", "high", "low"};
    std::string lower = platform::ToLower(kind);
    int k = -1;
    for (int i = 0; i < 6; ++i)
        if (lower == kinds[i])
            k = i;
    if (k < 0)
        return 0;
    // The query is opened in a local first, so a failed Init leaves the set as it was.
    auto view = std::make_unique<kelmora::ARset>();
    if (!view->Open(query.c_str()) || !view->GetSource())
        return 0;
    m_kind = k;
    m_name = name;
    m_owner = owner;
    m_queryText = query;
    m_query = std::move(view);
    Compute();
    m_watches.Add(m_query->Watch(1, &SumSet::OnSumSetChange, this));
    return 1;
}

double SumSet::Compute() {
    double v = 0;
    const int rows = m_query ? m_query->GetCount() : 0;
    if (m_kind == High || m_kind == Low)
        v = m_value; // the running value; still 0 before any row was seen
    for (int i = 0; i < rows; ++i) {
        std::string text;
        m_query->GetFieldValue(i, 0, text);
        double x = platform::ReadNumber(text);
        switch (m_kind) {
        case Sum:
            v += x;
            break;
        case Count:
            v += 1;
            break;
        case Max:
            // The first row seeds the result, so rows -5 and -2 give a max of -2, not 0; a query
            // without rows gives 0.
            v = i == 0 ? x : std::max(v, x);
            break;
        case Min:
            v = i == 0 ? x : std::min(v, x);
            break;
        case High:
        case Low:
            // The first value ever seen replaces the starting 0. After that a 7 followed by a 4
            // leaves the high at 7, even when the 7 is gone.
            if (m_first) {
                v = x;
                m_first = false;
            } else {
                v = m_kind == High ? std::max(v, x) : std::min(v, x);
            }
            break;
        }
    }
    m_value = v;
    return v;
}

int SumSet::OnSumSetChange(long, unsigned long event, void* context, void*, void* item, void*) {
    auto* self = static_cast<SumSet*>(context);
    if (event == kelmora::WatchGoingAway) {
        self->m_watches.Remove(item, 1);
        return 0;
    }
    self->Compute();
    if (self->m_owner)
        self->m_owner->WriteRow(*self);
    return 0;
}

MemSum::MemSum() {
    AddColumn(0, "Name", 0);
    AddColumn(1, "Value", 1);
}

MemSum::~MemSum() {
    m_sets.clear();
}

int MemSum::AddSum(const std::string& query, const std::string& name, const std::string& kind) {
    auto set = std::make_unique<SumSet>();
    if (!set->Init(query, name, kind, this))
        return 0;
    WriteRow(*set);
    m_sets.push_back(std::move(set));
    return 1;
}

void MemSum::WriteRow(const SumSet& set) {
    std::string name = set.GetName();
    // A ';' ends a field of the row text, so "A;B" is written as "0=A^B;" while the key keeps the
    // name as given.
    std::replace(name.begin(), name.end(), ';', '^');
    WriteRec(set.GetName(), "0=" + name + ";" + platform::FormatC("1=%0.2f;", set.GetValue()));
}

} // namespace olbem
