// The clubs window over 500 clubs, 5,000 members and 20,000 items: one step chooses a club in
// the clubs pane, which sends WmViewLink through the frame to every pane, each requerying
// with its new filter before the send returns. The rich text view shows a 200 KB article,
// against a plain QTextEdit showing the same text without formats.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <QTextEdit>

#include "bench/CommunityArticle.h"
#include "platform/core/EventLoop.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/records/WRset.h"
#include "workstation/community/ClubsFrame.h"
#include "workstation/community/ComView.h"
#include "workstation/community/NRichView.h"
#include "workstation/community/clubs/DbObj.h"
#include "workstation/resources/OlbemResources.h"

namespace {

constexpr int kClubs = 500, kMembers = 5000, kItems = 20000;

// A record set that stays registered under its name for as long as the object lives. The registry
// is given the address of the member itself, so a Table must stay where it was built and must
// outlive whatever looks the set up by name.
struct Table {
    kelmora::WRset set;
    std::string name;
    Table(std::string n, const std::vector<std::string>& cols) : name(std::move(n)) {
        for (std::size_t i = 0; i < cols.size(); ++i)
            set.AddColumn(int(i) + 1, cols[i], 0);
        kelmora::WRset::Register(&set, name);
    }
    ~Table() { kelmora::WRset::Unregister(name); }
    // Builds the update text from numbered fields, counting from 1 as the columns were numbered in
    // the constructor: Row("3", {"3", "Club 3"}) inserts "1=3;2=Club 3;". Values go in unescaped,
    // and their order must match the column list.
    void Row(const std::string& key, const std::vector<std::string>& values) {
        std::string update;
        for (std::size_t i = 0; i < values.size(); ++i)
            update += std::to_string(i + 1) + "=" + values[i] + ";";
        set.Insert(key, update);
    }
};

void BM_ChooseClub(benchmark::State& state) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The platform variable has to be set before this call, since Qt reads it when the application
    // object is constructed. The last argument 0 keeps a value already in the environment.
    platform::gui::EnsureApplication();
    olbem::InstallProgramResources();
    olbem::clubs::RegisterCommunityTypes();
    Table clubs("Club",
                {"ID", "Name_Eng", "Name_Arab", "Desc_Eng", "Desc_Arab", "Client_ID", "Flags"});
    Table members("Club_User", {"ID", "User_Name", "Club_ID", "User_ID", "User_ID_STR",
                                "Default_Privs", "Logged", "Version"});
    Table items("Club_Obj",
                {"ID", "Name_Eng", "Name_Arab", "Note_Eng", "Note_Arab", "Club_ID", "Type_ID",
                 "Owner_ID", "Flags", "Extra", "UOpt", "Result", "Ext_ID", "Ext_Name", "Ext"});
    Table types("Club_Type", {"Key", "Club_ID", "Ext_Name", "Ext", "Ext_ID", "Count"});
    for (int c = 0; c < kClubs; ++c) {
        const std::string id = std::to_string(c + 1);
        clubs.Row(id, {id, "Club " + id, "نادي", "d", "d", "0", "0"});
        types.Row(id + ":1", {id + ":1", id, "Message", "smg", "1", "40"});
    }
    // The remainder spreads members evenly: 5,000 over 500 clubs gives each club 10. Items below
    // go round the same way, 40 to a club, the figure written in the Count column of the types.
    for (int m = 0; m < kMembers; ++m) {
        const std::string id = std::to_string(m + 1);
        members.Row(
            id, {id, "User " + id, std::to_string(m % kClubs + 1), id, "u" + id, "0", "L", "4.16"});
    }
    for (int i = 0; i < kItems; ++i) {
        const std::string id = std::to_string(i + 1);
        items.Row(id, {id, "Item " + id, "", "", "", std::to_string(i % kClubs + 1), "1", "1",
                       i % 7 == 0 ? "1" : "0", "", "", "", "1", "Message", "smg"});
    }
    // Declared after the tables, so it is destroyed before them and the names are still registered
    // while the panes go down.
    olbem::ClubsFrame frame;
    frame.resize(900, 500);
    frame.Build(platform::Language::English);
    olbem::ComView& list = *frame.Clubs();
    int row = 0;
    for (auto _ : state) {
        // 37 shares no factor with 500, so with 500 rows each one is visited before any repeats:
        // 37, 74, ... 481, 18. The count is the divisor, so the list must not be empty.
        row = (row + 37) % list.Core().RecordCount();
        list.SelectRecord(row);
        list.OnSymbolSelected(row);
    }
    // Read after the last step, so both figures describe the club chosen last.
    state.counters["members"] = frame.Members()->Core().RecordCount();
    state.counters["items"] = frame.Items()->Core().RecordCount();
}
BENCHMARK(BM_ChooseClub)->Unit(benchmark::kMillisecond);

// From the text given to its first picture: read, built into the document, laid out and the
// first page drawn.
void BM_RichViewShowArticle(benchmark::State& state) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::gui::EnsureApplication();
    platform::ManualLoop loop;
    // The view lives in the block below, so it is destroyed while the loop is still current. The
    // pointer is cleared afterwards, before the loop itself goes out of scope.
    platform::EventLoop::SetCurrent(&loop);
    {
        olbem::NRichView view;
        view.resize(700, 500);
        view.show();
        const std::string& article = community::Article();
        for (auto _ : state) {
            view.SetTexts(article, "");
            // The display timer's handler is called directly, so no waiting for a timer enters the
            // measured time.
            view.OnTimer(olbem::NRichView::kDisplayTimer);
            QImage image = view.grab().toImage();
            benchmark::DoNotOptimize(image.bits());
        }
        state.counters["blocks"] = view.Edit()->document()->blockCount();
    }
    platform::EventLoop::SetCurrent(nullptr);
}
BENCHMARK(BM_RichViewShowArticle)->Unit(benchmark::kMillisecond);

void BM_PlainTextEditShow_Reference(benchmark::State& state) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::gui::EnsureApplication();
    QTextEdit edit;
    edit.resize(700, 500);
    edit.setLayoutDirection(Qt::RightToLeft);
    edit.show();
    // The article is read and reduced to plain text once, before the loop, so the rounds time only
    // Qt's own work on the text.
    const QString text =
        QString::fromStdString(community::ReadRtf(community::Article()).PlainText());
    for (auto _ : state) {
        edit.setPlainText(text);
        QImage image = edit.grab().toImage();
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["blocks"] = edit.document()->blockCount();
}
BENCHMARK(BM_PlainTextEditShow_Reference)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
