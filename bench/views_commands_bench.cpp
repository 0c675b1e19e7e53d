// The grid view's commands on a registered market table, each against the ordinary Qt way of
// doing the same in the same run:
// - a header right click on a 2,000-row, 30-column view until its re-sorted page is painted
//   (the live set queried again, the window reloaded, one page into an image), against a
//   QTableView over a QStandardItemModel sorted on the column and painted likewise;
// - Print to File of 20,000 rows of 30 columns (formatting and quoting included, the file
//   written), against the same texts read from a QStandardItemModel and written through a
//   QTextStream.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextStream>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"

namespace {

// Both sides of each comparison are built from this one count, so the view and its reference model
// handle equally many cells. The x30 in the benchmark names must follow it.
constexpr int kColumns = 30;

// The final 0 keeps a platform already set in the environment. The variable has to be in place
// before the application is created, since Qt reads it then.
void EnsureGui() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::gui::EnsureApplication();
}

// Repeatable scattered numbers: the whole part stays within 1000 to 9999 and the fraction is not
// padded. Row 0, column 1 gives 104729 % 9000 = 5729, hence "6729.1". The products fit an int up
// to roughly 270,000 rows.
std::string Value(int row, int column) {
    return std::to_string(1000 + (row * 7919 + column * 104729) % 9000) + "." +
           std::to_string((row + column) % 100);
}

// The reference model's every cell, from cell(row, column).
void Fill(QStandardItemModel& model, const std::function<QVariant(int, int)>& cell) {
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            model.setData(model.index(r, c), cell(r, c));
}

// SymbolID, then 29 number columns.
struct Table {
    Table(const std::string& name, int rows) {
        t.name = name;
        t.AddColumn(0, "SymbolID", 0);
        for (int c = 1; c < kColumns; ++c)
            t.AddColumn(c, "C" + std::to_string(c), 1);
        t.Register();
        // Records are index=value pairs, so row 0 starts "0=S100000;1=6729.1;2=3458.2;". Starting
        // at 100000 keeps the keys equally long, so their text order is the row order.
        for (int r = 0; r < rows; ++r) {
            std::string rec = "0=S" + std::to_string(100000 + r) + ";";
            for (int c = 1; c < kColumns; ++c)
                rec += std::to_string(c) + "=" + Value(r, c) + ";";
            t.WriteRec("S" + std::to_string(100000 + r), rec);
        }
    }
    kelmora::MemTable t;
};

// Builds the definition in memory and returns it in the serialized form that LoadDefinition takes.
// Field names and indexes must match those Table registers.
std::vector<std::uint8_t> ViewOf(const std::string& table) {
    olbem::ViewDefinition v;
    v.table = table;
    for (int c = 0; c < kColumns; ++c) {
        const std::string field = c == 0 ? "SymbolID" : "C" + std::to_string(c);
        auto def = std::make_unique<olbem::ColumnDef>(c, field + "|" + field, field);
        def->m_type = c == 0 ? olbem::ColumnDef::Text : olbem::ColumnDef::Double;
        def->m_format = c == 0 ? "" : ",%.2lf";
        // The sort benchmark computes its click position from this width.
        def->m_width = 60;
        v.columns.push_back(std::move(def));
    }
    v.listState.columns = kColumns;
    return olbem::SaveViewFile(v);
}

// Opens a grid view over an already registered table. The loop is made current before the view
// exists and stays so until the view is gone.
struct Shown {
    explicit Shown(const std::string& table) {
        EnsureGui();
        platform::EventLoop::SetCurrent(&loop);
        view = std::make_unique<olbem::GridView>();
        // The 30 columns of 60 pixels take 1800, so all fit the width. The reference table view
        // uses the same size.
        view->resize(1900, 40 * 18 + 30);
        view->show();
        view->LoadDefinition(ViewOf(table));
        view->OpenQuery();
    }
    ~Shown() {
        // Members are destroyed only after this body, so without the explicit reset the view would
        // outlive the current loop.
        view.reset();
        platform::EventLoop::SetCurrent(nullptr);
    }
    platform::ManualLoop loop;
    std::unique_ptr<olbem::GridView> view;
};

void BM_HeaderRightClickSort2000x30(benchmark::State& state) {
    // Declared before the view so that it is destroyed after it.
    Table table("BenchSortTable", 2000);
    Shown w("BenchSortTable");
    // With columns 60 wide, x = 5 * 60 + 30 = 330 is the middle of the sixth. The hit test is
    // given global coordinates, hence the mapping.
    QWidget* header = w.view->List().GetHeaderCtrl();
    // The sixth column's header.
    const QPoint at = header->mapToGlobal(QPoint(5 * 60 + 30, header->height() / 2));
    QImage page(w.view->List().viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        w.view->HeaderHitTest(at);
        // Rendering into an image paints at once, so the timing does not wait for a paint event.
        w.view->List().viewport()->render(&page);
    }
    state.counters["rows"] = w.view->List().GetRowCount();
}
BENCHMARK(BM_HeaderRightClickSort2000x30)->Unit(benchmark::kMillisecond);

void BM_ReferenceTableViewSort2000x30(benchmark::State& state) {
    EnsureGui();
    QStandardItemModel model(2000, kColumns);
    Fill(model, [](int r, int c) {
        // Numbers are stored as doubles so that the sort compares values, not text.
        return c == 0 ? QVariant(QString::number(100000 + r))
                      : QVariant(std::atof(Value(r, c).c_str()));
    });
    QTableView view;
    view.setModel(&model);
    view.resize(1900, 40 * 18 + 30);
    view.show();
    QImage page(view.viewport()->size(), QImage::Format_RGB32);
    bool down = false;
    for (auto _ : state) {
        // Column 5 is the one clicked in the grid. Alternating the direction makes each pass
        // reorder rows instead of meeting them already sorted.
        model.sort(5, down ? Qt::DescendingOrder : Qt::AscendingOrder);
        down = !down;
        view.viewport()->render(&page);
    }
}
BENCHMARK(BM_ReferenceTableViewSort2000x30)->Unit(benchmark::kMillisecond);

void BM_PrintToFile20000x30(benchmark::State& state) {
    Table table("BenchExportTable", 20000);
    Shown w("BenchExportTable");
    const std::string path = (std::filesystem::temp_directory_path() / "grid-export.txt").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.view->Printer().PrintToFile(path, olbem::DelimitedOptions{}));
    // One pass counts 20,000 * 30 = 600,000 cells; kIsRate divides the total by the elapsed time.
    state.counters["cells/s"] = benchmark::Counter(20000.0 * kColumns * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintToFile20000x30)->Unit(benchmark::kMillisecond);

void BM_ReferenceItemModelExport20000x30(benchmark::State& state) {
    EnsureGui();
    QStandardItemModel model(20000, kColumns);
    // Stored as text beforehand, so number formatting stays outside the timed loop.
    Fill(model, [](int r, int c) { return QVariant(QString::fromStdString(Value(r, c))); });
    const QString path = QString::fromStdString(
        (std::filesystem::temp_directory_path() / "model-export.txt").string());
    for (auto _ : state) {
        // File and stream live for one pass: the stream, declared later, is destroyed first and
        // flushes into the still open file, so the writing is timed too. Truncate keeps the passes
        // from adding up.
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QTextStream out(&file);
        for (int r = 0; r < model.rowCount(); ++r) {
            for (int c = 0; c < kColumns; ++c) {
                if (c > 0)
                    out << ',';
                out << model.data(model.index(r, c)).toString().trimmed();
            }
            out << "\r\n";
        }
    }
    state.counters["cells/s"] = benchmark::Counter(20000.0 * kColumns * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferenceItemModelExport20000x30)->Unit(benchmark::kMillisecond);

} // namespace
