#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "workstation/feed/links/Msfl.h"

namespace plintar {
class PGraph;
}

// Writes the bars of a price series into a MetaStock folder through the file library's calls,
// then asks for the chart of that security to be refreshed. A security is known in a folder by
// its symbol and periodicity (daily, or intraday with an interval in minutes); its name there
// is "(", the symbol, the interval as two digits, ") " and the English name, cut to 45
// characters. Symbols of more than 14 characters are not written: a cut one could name
// another security. All folder access is under one process-wide lock.
namespace olbem {

// The library calls the writer makes, in the order it makes them. The default forwards to our
// own library; tests record them.
class MsflCalls {
public:
    virtual ~MsflCalls() = default;
    virtual int OpenDirectory(const std::string& path, std::int8_t* dir, unsigned flags);
    virtual int CloseDirectory(std::int8_t dir);
    virtual int GetSecurityHandle(const msfl::MSFL_SECURITY_KEY& key, std::int32_t* handle);
    virtual int GetSecurityInfo(std::int32_t handle, msfl::MSFL_SECURITY_INFO* info);
    virtual int AddSecurity(std::int8_t dir, msfl::MSFL_SECURITY_INFO* info);
    virtual int GetSecurityLockedStatus(std::int32_t handle, int* status);
    virtual int LockSecurity(std::int32_t handle, int type);
    virtual int UnlockSecurity(std::int32_t handle);
    virtual int FindDataDate(std::int32_t handle, const msfl::MSFL_DATE_TIME& when);
    virtual int WriteDataRec(std::int32_t handle, const msfl::MSFL_PRICE_RECORD& record, int found);
    virtual std::string GetErrorMessage(int code);
    // The pause between lock checks and close retries.
    virtual void SleepMs(int ms);
};

struct MetaStockBar {
    double close = 0, open = 0, high = 0, low = 0, volume = 0;
    int date = 0; // yyyymmdd
    int hour = 0, minute = 0, second = 0;
};

class MetaStockWriter {
public:
    // The calls go to `calls` (the library when null); names come from `englishName`.
    explicit MetaStockWriter(std::shared_ptr<MsflCalls> calls = nullptr);

    using NameLookup = std::function<std::string(const std::string& symbol)>;
    using RefreshQueue = std::function<void(const std::string& key)>;
    void SetNameLookup(NameLookup lookup) { m_names = std::move(lookup); }
    // Receives "%s%02d" of the symbol and the interval after each write.
    void SetRefreshQueue(RefreshQueue queue) { m_refresh = std::move(queue); }
    // Told of a write that failed, with the folder and the library's reason: once, and again
    // only after a write into that folder has gone through.
    using FailureReport = std::function<void(const std::string& text)>;
    void SetFailureReport(FailureReport report) { m_report = std::move(report); }

    // Writes the series' points from `first` on into root\sub (a logical path). 0 always;
    // the refresh is queued whatever the outcome. `log` may be null (no caller has one).
    int WriteGraph(const plintar::PGraph* series, const std::string& root, const std::string& sub,
                   std::FILE* log, int append, int interval, int first);
    // The same for bars given directly (the series form reads its points into these).
    int WriteBars(const std::string& symbol, const std::vector<MetaStockBar>& bars,
                  const std::string& root, const std::string& sub, std::FILE* log, int append,
                  int interval, int first);
    // The last date of the security in the folder (first date into `firstDate`); 0 when the
    // folder cannot be opened or the security is not there.
    int ReadSecurityDates(const std::string& symbol, const std::string& root,
                          const std::string& sub, int interval, int& firstDate);
    void QueueChartRefresh(const std::string& symbol, int interval);

    // The records as the writer fills them.
    static msfl::MSFL_SECURITY_KEY MakeKey(const std::string& symbol, std::int8_t dir,
                                           int interval);
    static msfl::MSFL_SECURITY_INFO MakeInfo(const std::string& symbol, int interval,
                                             const std::string& englishName);
    static msfl::MSFL_PRICE_RECORD MakePrice(const MetaStockBar& bar, int interval);
    static bool IsValidBar(const MetaStockBar& bar);

    // Installs this writer as the chart requests' real-time export: root and sub-folder
    // come from `folder` at each export.
    static void InstallAsExporter(std::shared_ptr<MetaStockWriter> writer,
                                  std::function<std::pair<std::string, std::string>()> folder);

private:
    void WriteSecurity(const std::string& symbol, const std::vector<MetaStockBar>& bars,
                       std::int8_t dir, std::FILE* log, int interval, int first);
    void LogError(std::FILE* log, int code, const std::string& context);
    static void LogLine(std::FILE* log, const std::string& text);

    std::shared_ptr<MsflCalls> m_calls;
    NameLookup m_names;
    RefreshQueue m_refresh;
    FailureReport m_report;
    std::string m_failure;               // the first failure of the write under way
    std::set<std::string> m_toldFolders; // failures told and not yet followed by a success
};

// The program's MetaStock export: a writer whose names come from `englishName`, installed as
// the chart requests' real-time export into MS_Path\MS_RealTime (nothing while MS_Path is
// empty), and whose writes queue chart refreshes with the process-wide worker (command id
// MS_Com, read when the worker starts). `setting` reads a named setting ("" when unset).
// Everything given must outlive UninstallMetaStockExport.
// Failures of its writes go to `report` (see SetFailureReport).
std::shared_ptr<MetaStockWriter>
InstallMetaStockExport(std::function<std::string(const std::string& name)> setting,
                       MetaStockWriter::NameLookup englishName,
                       MetaStockWriter::FailureReport report = nullptr);
// Stops the worker and takes the export and the worker's maker away.
void UninstallMetaStockExport();

// Reads the bars of a series as the writer uses them: close, open, high, low, volume, the
// point's date and time.
std::vector<MetaStockBar> LoadSeriesPoints(const plintar::PGraph& series);

} // namespace olbem
