#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The rows a ticker tape shows, fetched for it on the UI thread: the tape (on the ticker
// thread) never reads a record set. Its query runs on the UI thread and rebuilds the rows
// under the queue's own lock; the tape reads them under the same lock.
namespace olbem {

class ZRset;

// [0] SymbolID, [1] the key (Reuters code, trimmed), [2] last price, [3] change.
struct TickerRow {
    std::array<std::string, 4> text;
};

class TickerQueue {
public:
    // Its lock makes a queue neither copyable nor movable: the tape's threads share the one.
    TickerQueue();
    ~TickerQueue();

    // Held around a whole rebuild or a whole read.
    std::mutex& GetLock() { return m_lock; }
    // Readers hold GetLock.
    int GetCount() const { return int(m_rows.size()); }
    const TickerRow* GetAt(int index) const;
    int Id() const { return m_id; }
    // Set before the first run; later runs keep the first query open.
    void SetQueryText(const std::string& text) { m_sqlText = text; }

    // UI thread: 0 while the table "SymbolMarketStats" does not exist (rows untouched); else
    // rebuilds the rows, a row keeping its identity while its key stays in the result.
    int RunQuery();
    // RunQuery's halves: the result read off the query and matched to the rows by key (UI
    // thread, no lock held: only this thread writes the rows), then put in place under the
    // lock, which is held only for those moves.
    struct Result {
        std::vector<TickerRow> fetched;
        std::vector<std::ptrdiff_t> from; // the old row of each fetched one, -1 new
        std::vector<std::unique_ptr<TickerRow>> rows;
    };
    bool Fetch(Result& out);
    void Apply(Result& result);
    // UI thread: runs the queue of that id; false when no queue has it (deleted since the
    // request was posted). The id map stays locked meanwhile, so the queue cannot go away
    // during the run.
    static bool RunById(int id);
    // How work reaches the UI thread: the query of a queue deleted elsewhere is closed there,
    // as it was opened there. By default a queued call on the application object; on the
    // UI thread itself the work runs at once.
    using UiPoster = std::function<void(std::function<void()>)>;
    static void SetUiPoster(UiPoster poster);
    static bool HasUiPoster();

private:
    std::mutex m_lock;
    std::string m_sqlText;
    std::unique_ptr<ZRset> m_query;
    std::vector<std::unique_ptr<TickerRow>> m_rows;
    int m_id = 0;
};

} // namespace olbem
