// A master grid view of 500 symbols with 4 linked followers, each an order list over a
// 20,000-row order table filtered by the followed symbol and sorted by price. One step is an
// arrow key on the master's list, from the key event until the last follower's page is
// painted. The reference does the same with QTableViews over QSortFilterProxyModels of one
// QStandardItemModel, re-filtered on the master's current row. Both report their p99 step.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/gui/Document.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"

namespace {

constexpr int kSymbols = 500, kOrders = 20000, kFollowers = 4;

void EnsureGui() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::gui::EnsureApplication();
}

std::string Symbol(int i) {
    return "S" + std::to_string(1000 + i);
}
double Price(int order) {
    return 10.0 + (order * 7919 % 5000) / 100.0;
}

struct Tables {
    Tables() {
        symbols.name = "LinkBenchSymbols";
        symbols.AddColumn(0, "SymbolID", 0);
        symbols.AddColumn(1, "Close", 1);
        symbols.Register();
        for (int i = 0; i < kSymbols; ++i)
            symbols.WriteRec(Symbol(i), "0=" + Symbol(i) + ";1=" + std::to_string(100 + i) + ";");
        orders.name = "LinkBenchOrders";
        orders.AddColumn(0, "SymbolID", 0);
        orders.AddColumn(1, "Price", 1);
        orders.AddColumn(2, "Volume", 1);
        orders.AddColumn(3, "OrderType", 1);
        orders.Register();
        for (int o = 0; o < kOrders; ++o)
            orders.WriteRec("O" + std::to_string(o), "0=" + Symbol(o % kSymbols) +
                                                         ";1=" + std::to_string(Price(o)) +
                                                         ";2=" + std::to_string(100 + o % 900) +
                                                         ";3=" + std::to_string(o % 2) + ";");
    }
    kelmora::MemTable symbols, orders;
};

std::vector<std::uint8_t> ViewOf(const std::string& table, const std::vector<std::string>& fields,
                                 const std::string& orderBy) {
    olbem::ViewDefinition v;
    v.table = table;
    v.orderBy = orderBy;
    for (const std::string& field : fields) {
        auto def = std::make_unique<olbem::ColumnDef>(static_cast<int>(v.columns.size()),
                                                      field + "|" + field, field);
        def->m_type = field == "SymbolID" ? olbem::ColumnDef::Text : olbem::ColumnDef::Double;
        def->m_format = field == "SymbolID" ? "" : ",%.2lf";
        def->m_width = 80;
        v.columns.push_back(std::move(def));
    }
    v.listState.columns = static_cast<int>(fields.size());
    return olbem::SaveViewFile(v);
}

double P99(std::vector<double> ms) {
    if (ms.empty())
        return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(ms.size() * 0.99))];
}

void Key(QWidget* list, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &press);
    QCoreApplication::sendEvent(list, &release);
}

void BM_MasterArrowKeyToFollowersPainted(benchmark::State& state) {
    EnsureGui();
    platform::ManualLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    {
        Tables tables;
        std::vector<std::unique_ptr<platform::gui::Document>> docs;
        auto make = [&](const std::vector<std::uint8_t>& bytes, const std::string& filter) {
            docs.push_back(std::make_unique<platform::gui::Document>());
            auto view = std::make_unique<olbem::GridView>();
            view->SetDocument(docs.back().get());
            view->resize(400, 300);
            view->show();
            view->LoadDefinition(bytes);
            view->Core().Definition().filter = filter;
            view->OpenQuery();
            return view;
        };
        auto master = make(ViewOf("LinkBenchSymbols", {"SymbolID", "Close"}, "[SymbolID]"), {});
        std::vector<std::unique_ptr<olbem::GridView>> followers;
        for (int f = 0; f < kFollowers; ++f) {
            followers.push_back(
                make(ViewOf("LinkBenchOrders", {"SymbolID", "Price", "Volume"}, "[Price]"),
                     "SymbolID = '" + Symbol(0) + "' And OrderType = " + std::to_string(f % 2)));
            followers.back()->Core().Definition().symbolMode = 1;
            master->Links().LinkFollower(*followers.back());
        }
        master->SelectRecord(0);
        QWidget* list = &master->List();
        QImage page(followers.back()->List().viewport()->size(), QImage::Format_RGB32);
        std::vector<double> ms;
        int row = 0;
        for (auto _ : state) {
            if (row == kSymbols - 1) {
                state.PauseTiming();
                master->SelectRecord(0);
                row = 0;
                state.ResumeTiming();
            }
            const auto start = std::chrono::steady_clock::now();
            Key(list, Qt::Key_Down);
            for (auto& f : followers)
                f->List().viewport()->render(&page);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            ++row;
        }
        state.counters["p99_ms"] = P99(ms);
        state.counters["follower_rows"] = followers.back()->List().GetItemCount();
    }
    platform::EventLoop::SetCurrent(nullptr);
}
BENCHMARK(BM_MasterArrowKeyToFollowersPainted)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_ReferenceProxyFollowersRepainted(benchmark::State& state) {
    EnsureGui();
    QStandardItemModel symbols(kSymbols, 2);
    for (int i = 0; i < kSymbols; ++i) {
        symbols.setData(symbols.index(i, 0), QString::fromStdString(Symbol(i)));
        symbols.setData(symbols.index(i, 1), 100 + i);
    }
    QStandardItemModel orders(kOrders, 4);
    for (int o = 0; o < kOrders; ++o) {
        orders.setData(orders.index(o, 0), QString::fromStdString(Symbol(o % kSymbols)));
        orders.setData(orders.index(o, 1), Price(o));
        orders.setData(orders.index(o, 2), 100 + o % 900);
        orders.setData(orders.index(o, 3), o % 2);
    }
    QTableView master;
    master.setModel(&symbols);
    master.resize(400, 300);
    master.show();
    std::vector<std::unique_ptr<QSortFilterProxyModel>> proxies;
    std::vector<std::unique_ptr<QTableView>> views;
    for (int f = 0; f < kFollowers; ++f) {
        auto proxy = std::make_unique<QSortFilterProxyModel>();
        proxy->setSourceModel(&orders);
        proxy->setFilterKeyColumn(0);
        proxy->sort(1);
        auto view = std::make_unique<QTableView>();
        view->setModel(proxy.get());
        view->resize(400, 300);
        view->show();
        proxies.push_back(std::move(proxy));
        views.push_back(std::move(view));
    }
    QObject::connect(master.selectionModel(), &QItemSelectionModel::currentRowChanged,
                     [&](const QModelIndex& current) {
                         const QString s = symbols.data(symbols.index(current.row(), 0)).toString();
                         for (auto& p : proxies)
                             p->setFilterFixedString(s);
                     });
    master.setCurrentIndex(symbols.index(0, 0));
    QImage page(views.back()->viewport()->size(), QImage::Format_RGB32);
    std::vector<double> ms;
    int row = 0;
    for (auto _ : state) {
        if (row == kSymbols - 1) {
            state.PauseTiming();
            master.setCurrentIndex(symbols.index(0, 0));
            row = 0;
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        Key(&master, Qt::Key_Down);
        for (auto& v : views)
            v->viewport()->render(&page);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        ++row;
    }
    state.counters["p99_ms"] = P99(ms);
    state.counters["follower_rows"] = proxies.back()->rowCount();
}
BENCHMARK(BM_ReferenceProxyFollowersRepainted)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
