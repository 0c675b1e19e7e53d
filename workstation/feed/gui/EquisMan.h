#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/MenuHandle.h"
#include "platform/gui/PropertySheet.h"
#include "workstation/feed/links/EquisExports.h"
#include "workstation/feed/links/EquisLists.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TPropertyPage.h"

class QTreeWidget;

// The MetaStock link manager: a modeless sheet of two pages over the symbol lists, the
// intraday page ("Real Time", in front) and the daily page. Closing hides it and writes the
// alias file. The pages show the lists' rows as they stand after each change. UI thread only.
namespace olbem {

class MetaStockWriter;
class XOleDropTarget;

struct EquisSetup {
    EquisNameLookup names;
    // The MetaStock quota (-1 none), read at the first refresh.
    std::function<int()> quota;
    std::filesystem::path aliasFile;
    // Writes and reads of the folders; the daily folder's root and sub-folder.
    std::shared_ptr<MetaStockWriter> writer;
    std::function<std::pair<std::string, std::string>()> dailyFolder;
    std::function<void(const std::string& line)> send;
    platform::EventLoop* loop = nullptr;
    // The symbols the user may add by name; stores a new MS_Path chosen on a page.
    std::function<std::vector<std::string>()> symbols;
    std::function<void(const std::string& root)> setRoot;
    // Told of a write that failed, besides the pages' status line.
    std::function<void(const std::string& text)> report;
};

class EquisMan;

class EquisDaily : public TPropertyPage {
    Q_OBJECT

public:
    static constexpr std::uint32_t kPageTimer = 2000, kPageTimerMs = 15000;

    EquisDaily(EquisMan& sheet, EquisDailyList& list);
    ~EquisDaily() override;

    bool OnInitDialog() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    void OnTimer(std::uint32_t id) override;
    // A double click deletes the selected rows; a right click sends the selected symbol's
    // request again from its last date in the folder; a header click sorts.
    void OnDoubleClick();
    void OnRightClick();
    void OnHeaderClick(int column);
    void ShowRows();
    QTreeWidget* List() const;
    void SelectRow(int row, bool on = true);
    // The symbol typed or picked below the list, added as a drop would add it; once the
    // exports run, its export starts at once.
    void OnAdd();

private:
    std::vector<int> SelectedRows() const;
    void AddSymbols(const std::string& text);

    EquisMan& m_sheet;
    EquisDailyList& m_list;
    std::unique_ptr<XOleDropTarget> m_drop;
};

class EquisRealTime : public TPropertyPage {
    Q_OBJECT

public:
    static constexpr int kIntervalPopup = 4; // of res::IDR_MENU2
    static constexpr std::uint32_t kPageTimer = 1000, kPageTimerMs = 60000;

    EquisRealTime(EquisMan& sheet, EquisRealTimeList& list);
    ~EquisRealTime() override;

    bool OnInitDialog() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    void OnTimer(std::uint32_t id) override;
    // The "MetaStock" popup for a row, taken intervals greyed; null without the menu.
    std::unique_ptr<platform::gui::CMenu> MakeIntervalMenu(int row) const;
    // A chosen interval for the row the menu was opened on.
    void OnIntervalCommand(int row, std::uint32_t command);
    void OnRightClick(const QPoint& at);
    void OnDoubleClick();
    void OnHeaderClick(int column);
    // The refresh: the first time the limits, then one request per chosen interval.
    void Refresh();
    void ShowRows();
    QTreeWidget* List() const;
    void SelectRow(int row, bool on = true);
    void OnAdd();

private:
    EquisMan& m_sheet;
    EquisRealTimeList& m_list;
    std::unique_ptr<XOleDropTarget> m_drop;
    bool m_refreshed = false;
};

class EquisMan : public platform::gui::PropertySheet {
    Q_OBJECT

public:
    // The English caption; the resource files give each language's.
    static constexpr const char* kCaption = "MetaStock Link Manager";
    // Asks for a folder (empty when none was chosen); the default is the desktop's dialog.
    using FolderChooser = std::function<std::string(QWidget* parent, const std::string& current)>;
    static void SetFolderChooser(FolderChooser chooser);
    static bool HasFolderChooser();

    // Builds both pages and reads the alias file when it exists.
    explicit EquisMan(EquisSetup setup, QWidget* parent = nullptr);
    ~EquisMan() override;

    // The sheet's windows, each page activated from the last to the first.
    bool CreateSheet();
    // Posts the refresh to every page with a window.
    void Refresh();
    // Hides the sheet and writes the alias file.
    void HideAndSave();
    // Writes the alias file with the lists and widths as they stand.
    void SaveLists();

    EquisDailyList& DailyList() { return m_daily; }
    EquisRealTimeList& RealTimeList() { return m_realTime; }
    EquisExports& Exports() { return *m_exports; }
    EquisDaily& DailyPage() { return *m_dailyPage; }
    EquisRealTime& RealTimePage() { return *m_realTimePage; }
    const EquisSetup& Setup() const { return m_setup; }
    int LastDateOf(const std::string& symbol);
    // The folder MS_Path names, as the pages show it.
    std::string Root() const;
    // Lets the user pick the folder; the pages show the new one.
    void ChooseFolder(QWidget* parent);
    // The pages' status line; a failed write shows there.
    void ShowStatus(const std::string& text);
    // The controls below a page's list: the symbols to pick, the folder, the status.
    void SetUpPageControls(TPropertyPage& page);

protected:
    void closeEvent(QCloseEvent* e) override;
    // OK and Apply keep the lists as closing does.
    void OnApplied() override;

private:
    EquisSetup m_setup;
    EquisRealTimeList m_realTime;
    EquisDailyList m_daily;
    std::unique_ptr<EquisExports> m_exports;
    std::unique_ptr<EquisRealTime> m_realTimePage;
    std::unique_ptr<EquisDaily> m_dailyPage;
    std::string m_status;
};

} // namespace olbem
