/*
 * Carries chart series into MetaStock folders. InstallMetaStockExport wires a writer to the chart
 * requests; an export then runs through WriteGraph, which turns the series into bars, and
 * WriteBars, which opens the folder, hands it to WriteSecurity, closes it and queues a chart
 * refresh. WriteSecurity finds or adds the security, locks it, looks up and writes bar after bar,
 * and unlocks it, in that order, because each step uses the handle or lock gained before.
 * m_failure and m_toldFolders are used under g_metaStockLock, which ReadSecurityDates takes as
 * well.
 */
#include "workstation/feed/links/MetaStockWriter.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "platform/core/Number.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "series/PGraph.h"
#include "workstation/feed/links/EquisWorker.h"
#include "workstation/feed/requests/SinkKinds.h"

namespace olbem {

using namespace msfl;

// --- the library's calls -------------------------------------------------------------

int MsflCalls::OpenDirectory(const std::string& path, std::int8_t* dir, unsigned flags) {
    return MSFL1_OpenDirectory(path.c_str(), dir, flags);
}
int MsflCalls::CloseDirectory(std::int8_t dir) {
    return MSFL1_CloseDirectory(dir);
}
int MsflCalls::GetSecurityHandle(const MSFL_SECURITY_KEY& key, std::int32_t* handle) {
    return MSFL1_GetSecurityHandle(&key, handle);
}
int MsflCalls::GetSecurityInfo(std::int32_t handle, MSFL_SECURITY_INFO* info) {
    return MSFL1_GetSecurityInfo(handle, info);
}
int MsflCalls::AddSecurity(std::int8_t dir, MSFL_SECURITY_INFO* info) {
    return MSFL1_AddSecurity(dir, info, 0);
}
int MsflCalls::GetSecurityLockedStatus(std::int32_t handle, int* status) {
    // The record carries its own size, so it is set before the call. The lock details are dropped;
    // callers get the status alone.
    MSFL_LOCK_INFO details{};
    details.iRecordSize = sizeof details;
    return MSFL1_GetSecurityLockedStatus(handle, status, &details);
}
int MsflCalls::LockSecurity(std::int32_t handle, int type) {
    return MSFL1_LockSecurity(handle, type);
}
int MsflCalls::UnlockSecurity(std::int32_t handle) {
    return MSFL1_UnlockSecurity(handle);
}
int MsflCalls::FindDataDate(std::int32_t handle, const MSFL_DATE_TIME& when) {
    // The position found is thrown away: callers need just the result code, which tells whether
    // the date is there.
    std::int32_t position = 0;
    return MSFL1_FindDataDate(handle, &when, &position, 2);
}
int MsflCalls::WriteDataRec(std::int32_t handle, const MSFL_PRICE_RECORD& record, int found) {
    return MSFL2_WriteDataRec(handle, &record, found);
}
std::string MsflCalls::GetErrorMessage(int code) {
    // Zeroed first, so the result is an empty string if the library writes nothing into it.
    char buffer[200] = {};
    MSFL1_GetErrorMessage(code, buffer, sizeof buffer);
    return buffer;
}
void MsflCalls::SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// --- the writer ----------------------------------------------------------------------

namespace {

// No two folder writes or reads overlap in the process.
std::mutex g_metaStockLock;

// Copies no NUL of its own, so the field must have been zeroed beforehand, as MakeKey and MakeInfo
// do with memset. The width must be at least 1, or width - 1 wraps round to a huge size.
void CopyText(char* field, std::size_t width, const std::string& text) {
    std::size_t n = std::min(text.size(), width - 1); // room for the NUL
    std::memcpy(field, text.data(), n);
}

// A host folder ("/...") as it stands, else the system's name through the path map.
std::string FolderPath(const std::string& root, const std::string& sub) {
    // The separator follows the root's style: "/data" and "x" give "/data/x", while "C:\MS" and
    // "x" give "C:\MS\x" for the path map. An empty result means that the name could not be
    // resolved.
    std::string logical = root + (root.rfind('/', 0) == 0 ? "/" : "\\") + sub;
    auto path = platform::PathMap::ResolveOrHost(logical);
    return path ? path->string() : std::string();
}

} // namespace

MetaStockWriter::MetaStockWriter(std::shared_ptr<MsflCalls> calls)
    : m_calls(calls ? std::move(calls) : std::make_shared<MsflCalls>()) {}

// Symbol, periodicity and interval together pick the security, so the same symbol at 5 and at 60
// minutes gives two different keys. Interval 0 means daily. The values must agree with those
// MakeInfo stores, or a security added by one write would not be found by the next.
MSFL_SECURITY_KEY MetaStockWriter::MakeKey(const std::string& symbol, std::int8_t dir,
                                           int interval) {
    MSFL_SECURITY_KEY key;
    std::memset(&key, 0, sizeof key);
    key.iRecordSize = sizeof key;
    key.cDirNumber = std::uint8_t(dir);
    CopyText(key.szSymbol, sizeof key.szSymbol, platform::ToCp1256(symbol));
    key.cPeriodicity = interval != 0 ? 'I' : 'D';
    key.wInterval = std::uint16_t(interval);
    return key;
}

MSFL_SECURITY_INFO MetaStockWriter::MakeInfo(const std::string& symbol, int interval,
                                             const std::string& englishName) {
    MSFL_SECURITY_INFO info;
    std::memset(&info, 0, sizeof info);
    info.iRecordSize = sizeof info;
    char two[8];
    std::snprintf(two, sizeof two, "%02d", interval);
    // Symbol "ABC" at interval 5 gives "(ABC05) " and then the English name. Conversion comes
    // before the cut, so the 45 counts bytes of the one-byte code page and no character is split.
    std::string name = platform::ToCp1256("(" + symbol + two + ") " + englishName);
    CopyText(info.szName, 46, name.substr(0, 45));
    CopyText(info.szSymbol, sizeof info.szSymbol, platform::ToCp1256(symbol));
    const bool intraday = interval != 0;
    info.cPeriodicity = intraday ? 'I' : 'D';
    if (intraday)
        info.wInterval = std::uint16_t(interval);
    info.lFirstDate = intraday ? 19980806 : 19000101;
    info.lLastDate = intraday ? 19980806 : 20101231;
    info.lStartTime = intraday ? 100000 : 0;
    info.lEndTime = intraday ? 2300000 : 0;
    info.lStartTime2 = intraday ? 100000 : 0;
    info.lEndTime2 = intraday ? 2300000 : 0;
    info.lCollectionDate = 19000101;
    info.wFields = intraday ? 191 : 63;
    return info;
}

// The time packs hour, minute and second into one number, with three digits left for the seconds:
// 10:30:15 becomes 1000000 + 30000 + 15 = 1030015. Daily records keep time 0 from the memset,
// whatever time the bar has. Prices and volume are narrowed from double to float.
MSFL_PRICE_RECORD MetaStockWriter::MakePrice(const MetaStockBar& bar, int interval) {
    MSFL_PRICE_RECORD r;
    std::memset(&r, 0, sizeof r);
    r.lDate = bar.date;
    if (interval != 0)
        r.lTime = bar.hour * 100000 + bar.minute * 1000 + bar.second;
    r.fOpen = float(bar.open);
    r.fHigh = float(bar.high);
    r.fLow = float(bar.low);
    r.fClose = float(bar.close);
    r.fVolume = float(bar.volume);
    r.wFields = interval != 0 ? 191 : 63;
    return r;
}

// Prices must be above zero, but a volume of 0 is accepted. High and low must enclose the other
// prices: high 10 with close 10.2 is refused. A NaN in any price or in the volume fails its
// comparison and is refused too.
bool MetaStockWriter::IsValidBar(const MetaStockBar& b) {
    return b.open > 0 && b.high > 0 && b.low > 0 && b.close > 0 && b.volume >= 0 &&
           b.high >= std::max({b.open, b.low, b.close}) &&
           b.low <= std::min({b.open, b.high, b.close});
}

void MetaStockWriter::LogLine(std::FILE* log, const std::string& text) {
    if (!log)
        return;
    // Flushed line by line, so the log holds what was written so far even if a later library call
    // never returns.
    std::fputs((text + "\r\n").c_str(), log);
    std::fflush(log);
}

// Keeps the first failure of a write for the report, since later ones often follow from it. This
// happens before the check of the log, because the installed exporter passes a null log and would
// otherwise have nothing to report.
void MetaStockWriter::LogError(std::FILE* log, int code, const std::string& context) {
    if (m_failure.empty())
        m_failure = m_calls->GetErrorMessage(code);
    if (!log)
        return;
    char head[64];
    std::snprintf(head, sizeof head, "Error:%d, ", code);
    LogLine(log, head + context + " " + m_calls->GetErrorMessage(code));
}

// The points are read before WriteBars takes the process-wide lock, so a long series does not hold
// up other folder work while it is copied. A null series returns at once, without a refresh.
int MetaStockWriter::WriteGraph(const plintar::PGraph* series, const std::string& root,
                                const std::string& sub, std::FILE* log, int append, int interval,
                                int first) {
    if (!series)
        return 0;
    std::string key, symbol;
    long number = 0;
    series->GetID(key, symbol, number);
    return WriteBars(symbol, LoadSeriesPoints(*series), root, sub, log, append, interval, first);
}

int MetaStockWriter::WriteBars(const std::string& symbol, const std::vector<MetaStockBar>& bars,
                               const std::string& root, const std::string& sub, std::FILE* log,
                               int append, int interval, int first) {
    std::string profile = "Profile:" + sub;
    // The append flag changes this log line and nothing else; which bars are written depends on
    // `first`.
    if (append)
        profile += " In Append Mode WriteGraph";
    LogLine(log, profile);
    if (platform::CharLength(symbol) <= std::size_t(kMaxSymbolChars) && !symbol.empty()) {
        // Held until the report has been made. The lock is not recursive, so neither the name
        // lookup nor the failure report may call WriteBars or ReadSecurityDates: that would lock
        // the same mutex twice on one thread.
        std::lock_guard lock(g_metaStockLock);
        std::string path = FolderPath(root, sub);
        m_failure.clear();
        std::int8_t dir = 0;
        int r = m_calls->OpenDirectory(path, &dir, MSFL_DIR_READ_WRITE);
        // Just negative results count as a failure to open. The second try covers a folder that
        // cannot be opened for writing.
        if (r < 0)
            r = m_calls->OpenDirectory(path, &dir, MSFL_DIR_READ_ONLY);
        if (r < 0) {
            LogError(log, r, "WriteGraph MSFL1_OpenDirectory");
        } else {
            WriteSecurity(symbol, bars, dir, log, interval, first);
            int closed = m_calls->CloseDirectory(dir);
            if (closed != 0) {
                LogError(log, closed, "WriteGraph MSFL1_CloseDirectory");
                // Ten more tries at most, 2 ms apart, so about 20 ms of waiting; the first 0 ends
                // the loop.
                for (int i = 0; i < 10 && closed != 0; ++i) {
                    m_calls->SleepMs(2);
                    closed = m_calls->CloseDirectory(dir);
                }
                LogError(log, closed, "WriteGraph MSFL1_CloseDirectory");
            }
        }
        // insert().second is true just the first time a path enters the set, so a folder failing
        // five times in a row is told once. The erase after a write without failure arms the
        // report again. An unresolved path is empty, so the message then falls back to root and
        // sub.
        if (m_failure.empty()) {
            m_toldFolders.erase(path);
        } else if (m_toldFolders.insert(path).second && m_report) {
            m_report("The MetaStock export into " + (path.empty() ? root + "\\" + sub : path) +
                     " failed: " + m_failure);
        }
    }
    // Outside the lock, so the refresh queue may take its time without blocking other folder work.
    // It is reached for a refused symbol as well.
    QueueChartRefresh(symbol, interval);
    return 0;
}

void MetaStockWriter::WriteSecurity(const std::string& symbol,
                                    const std::vector<MetaStockBar>& bars, std::int8_t dir,
                                    std::FILE* log, int interval, int first) {
    MSFL_SECURITY_KEY key = MakeKey(symbol, dir, interval);
    std::int32_t handle = 0;
    MSFL_SECURITY_INFO info;
    // A negative result is taken as "not in this folder yet", and the security is added. The name
    // lookup runs just in this case; a known security keeps the name it has.
    if (m_calls->GetSecurityHandle(key, &handle) < 0) {
        info = MakeInfo(symbol, interval, m_names ? m_names(symbol) : std::string());
        int r = m_calls->AddSecurity(dir, &info);
        if (r != 0) {
            LogError(log, r, "WriteGraph PG MSFL1_AddSecurity");
            return;
        }
        // AddSecurity returns the new handle inside the record, which is why it takes a pointer to
        // it.
        handle = info.hSecurity;
    } else {
        std::memset(&info, 0, sizeof info);
        info.iRecordSize = sizeof info;
        int r = m_calls->GetSecurityInfo(handle, &info);
        if (r != 0) {
            LogError(log, r, "WriteGraph PG MSFL1_GetSecurityInfo");
            return;
        }
    }
    // MetaStock itself, or another writer, may hold it: about 500 ms at most.
    int locked = 0;
    m_calls->GetSecurityLockedStatus(handle, &locked);
    for (int i = 0; i < 50 && locked != 0; ++i) {
        m_calls->SleepMs(10);
        m_calls->GetSecurityLockedStatus(handle, &locked);
    }
    if (locked != 0)
        return;
    // The status above was merely polled, so another writer can still get in between; this result
    // decides. From here to UnlockSecurity there must be no early return, or the security would
    // stay locked.
    int r = m_calls->LockSecurity(handle, kLockWrite);
    if (r != 0) {
        LogError(log, r, "WriteGraph PG MSFL1_LockSecurity");
        return;
    }
    LogLine(log, "Stock:" + std::string(info.szName, strnlen(info.szName, sizeof info.szName)));
    int written = 0;
    // A negative `first` starts at bar 0; one past the end writes nothing, yet the lock is still
    // released and a count of 0 logged.
    for (std::size_t i = std::size_t(std::max(first, 0)); i < bars.size(); ++i) {
        const MetaStockBar& bar = bars[i];
        if (!IsValidBar(bar))
            continue;
        MSFL_PRICE_RECORD rec = MakePrice(bar, interval);
        MSFL_DATE_TIME when{rec.lDate, rec.lTime};
        // The lookup belongs directly before the write of the same bar, because its outcome is
        // passed on as `found`. A failed write does not end the loop: the remaining bars are still
        // tried.
        int found = m_calls->FindDataDate(handle, when) == 0 ? 1 : 0;
        int w = m_calls->WriteDataRec(handle, rec, found);
        if (w == 0)
            ++written;
        else
            LogError(log, w,
                     found ? "WriteGraph PG MSFL1_FindDataDate"
                           : "WriteGraph PG MSFL2_WriteDataRec");
    }
    r = m_calls->UnlockSecurity(handle);
    if (r != 0)
        LogError(log, r, "WriteGraph PG MSFL1_UnlockSecurity");
    else
        LogLine(log, "New:" + std::to_string(written) + " Prices");
}

// Leaves firstDate untouched unless the security's record was read, so callers should set it
// beforehand or check for a result other than 0. Failures here are neither logged nor reported.
int MetaStockWriter::ReadSecurityDates(const std::string& symbol, const std::string& root,
                                       const std::string& sub, int interval, int& firstDate) {
    std::lock_guard lock(g_metaStockLock);
    std::string path = FolderPath(root, sub);
    std::int8_t dir = 0;
    int r = m_calls->OpenDirectory(path, &dir, MSFL_DIR_READ_WRITE);
    if (r < 0)
        r = m_calls->OpenDirectory(path, &dir, MSFL_DIR_READ_ONLY);
    if (r < 0)
        return 0;
    int last = 0;
    std::int32_t handle = 0;
    if (platform::CharLength(symbol) <= std::size_t(kMaxSymbolChars) &&
        m_calls->GetSecurityHandle(MakeKey(symbol, dir, interval), &handle) >= 0) {
        MSFL_SECURITY_INFO info;
        std::memset(&info, 0, sizeof info);
        info.iRecordSize = sizeof info;
        if (m_calls->GetSecurityInfo(handle, &info) == 0) {
            firstDate = info.lFirstDate;
            last = info.lLastDate;
        }
    }
    m_calls->CloseDirectory(dir);
    return last;
}

void MetaStockWriter::QueueChartRefresh(const std::string& symbol, int interval) {
    char two[8];
    // The key is the symbol and at least two digits: "ABC" gives "ABC05" for 5 minutes and "ABC00"
    // for daily.
    std::snprintf(two, sizeof two, "%02d", interval);
    if (m_refresh)
        m_refresh(symbol + two);
}

void MetaStockWriter::InstallAsExporter(
    std::shared_ptr<MetaStockWriter> writer,
    std::function<std::pair<std::string, std::string>()> folder) {
    // The lambda's shared pointer keeps the writer alive for as long as the exporter is installed.
    // The folder is asked for at each export, so a changed setting takes effect without
    // reinstalling.
    GraphData::SetExporter([writer, folder](plintar::PGraph* graph, int start, int minutes) {
        auto [root, sub] = folder ? folder() : std::pair<std::string, std::string>();
        // No MetaStock folder set: nothing is written.
        if (platform::TrimBlanks(root).empty())
            return;
        writer->WriteGraph(graph, root, sub, nullptr, 1, minutes, start);
    });
}

std::shared_ptr<MetaStockWriter>
InstallMetaStockExport(std::function<std::string(const std::string& name)> setting,
                       MetaStockWriter::NameLookup englishName,
                       MetaStockWriter::FailureReport report) {
    auto writer = std::make_shared<MetaStockWriter>();
    writer->SetNameLookup(std::move(englishName));
    writer->SetFailureReport(std::move(report));
    writer->SetRefreshQueue([](const std::string& key) { QueueMetaStockChartRefresh(key); });
    // `setting` is captured by value, and MS_Com is read when the maker runs, not here. A value
    // that is not above zero leaves the default command in place.
    SetMetaStockWorkerMaker([setting] {
        unsigned command = EquisWorker::kDefaultCommand;
        const std::string text = setting ? setting("MS_Com") : std::string();
        if (auto n = platform::ReadLong(text); n > 0)
            command = unsigned(n);
        return std::make_unique<EquisWorker>(std::make_shared<NoChartWindows>(), command,
                                             int(::getpid()));
    });
    MetaStockWriter::InstallAsExporter(writer, [setting] {
        if (!setting)
            return std::pair<std::string, std::string>();
        return std::make_pair(setting("MS_Path"), setting("MS_RealTime"));
    });
    return writer;
}

// The writer itself can outlive this call, since InstallMetaStockExport also handed a shared
// pointer to its caller.
void UninstallMetaStockExport() {
    StopMetaStockWorker();
    SetMetaStockWorkerMaker(nullptr);
    GraphData::SetExporter(nullptr);
}

// The closes decide the number of bars. A volume list that is shorter leaves the remaining volumes
// at 0, and a point without a stamp keeps date and time 0. The date is packed as digits: 5 March
// 2024 is 20240000 + 300 + 5 = 20240305.
std::vector<MetaStockBar> LoadSeriesPoints(const plintar::PGraph& series) {
    std::vector<MetaStockBar> bars;
    auto closes = series.Closes();
    auto volumes = series.Volumes();
    bars.reserve(closes.size());
    for (std::size_t i = 0; i < closes.size(); ++i) {
        MetaStockBar b;
        b.close = closes[i];
        b.open = series.OpenAt(i);
        b.high = series.HighAt(i);
        b.low = series.LowAt(i);
        b.volume = i < volumes.size() ? volumes[i] : 0;
        if (const platform::OleDate* stamp = series.StampAt(i)) {
            b.date = stamp->GetYear() * 10000 + stamp->GetMonth() * 100 + stamp->GetDay();
            b.hour = stamp->GetHour();
            b.minute = stamp->GetMinute();
            b.second = stamp->GetSecond();
        }
        bars.push_back(b);
    }
    return bars;
}

} // namespace olbem
