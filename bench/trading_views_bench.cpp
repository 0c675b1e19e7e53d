// The orders view over 20,000 order rows: one tick of 100 row updates applied to the local
// table with the view's live query open (what the logon's timer does with 100 "D" lines after
// the link form), and the back colours of one visible page of 40 rows x 16 columns against the
// grid view's own colours of that page.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

#include "platform/gui/TestSupport.h"
#include "recordsets/records/WRset.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/trading/BrokerViews.h"
#include "workstation/views/ViewFile.h"

namespace {

constexpr int kOrders = 20000;

struct AppFirst {
    AppFirst() { platform::gui::EnsureApplication(); }
};

struct OrdersFixture {
    OrdersFixture() {
        const char* names[] = {"OrderID",  "CustomerID",  "AccountID",     "SymbolID",  "OrderType",
                               "Quantity", "PriceLimit",  "OrderStatus",   "Completed", "OrderDate",
                               "Private",  "CustodianID", "StopLossLimit", "DateLimit", "SameDay",
                               "T1Flag",   "ShortFlag"};
        for (int i = 0; i < 17; ++i)
            set.AddColumn(i + 1, names[i],
                          (i == 4 || i == 5 || i == 6 || i == 7 || i >= 10) && i != 13 ? 1 : 0);
        kelmora::WRset::Register(&set, "VeskOrders");
        for (int r = 0; r < kOrders; ++r) {
            const std::string id = std::to_string(100000 + r);
            set.Insert(id, "1=" + id + ";2=1001;3=1001001;4=EGS" + std::to_string(r % 50) +
                               ";5=" + std::to_string(1 + r % 2) + ";6=" + std::to_string(100 + r) +
                               ";7=12.5;8=" + std::to_string(1 + r % 4) +
                               ";9=;10=2027-01-05 10:31:00;11=" + std::to_string(r % 7 == 0) +
                               ";12=1;13=0;14=;15=0;16=0;17=" + std::to_string(r % 5 == 0) + ";");
        }
        view.LoadDefinition(olbem::SaveViewFile(seed::BrokerOrdersView()));
        view.resize(1000, 800);
        view.show();
        view.InitialUpdate();
        view.OpenQuery();
        QCoreApplication::processEvents();
    }
    ~OrdersFixture() { kelmora::WRset::Unregister("VeskOrders"); }
    AppFirst app;
    kelmora::WRset set;
    olbem::VeskOrders view;
};

OrdersFixture& Fixture() {
    static OrdersFixture* f = new OrdersFixture;
    return *f;
}

void OrdersTickOf100(benchmark::State& state) {
    OrdersFixture& f = Fixture();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i, ++n) {
            const std::string id = std::to_string(100000 + (n * 7919) % kOrders);
            f.set.Update(id, "6=" + std::to_string(n % 1000 + 1) +
                                 ";8=" + std::to_string(1 + n % 4) + ";");
        }
        QCoreApplication::processEvents();
    }
    state.counters["ticks/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(OrdersTickOf100)->Unit(benchmark::kMicrosecond);

void OrdersPageColours(benchmark::State& state) {
    OrdersFixture& f = Fixture();
    olbem::CellStyle style;
    for (auto _ : state) {
        f.view.ForgetRowFacts(); // as each paint does
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 16; ++c) {
                f.view.GetCellStyle(r, c, style);
                benchmark::DoNotOptimize(style.background);
            }
    }
}
BENCHMARK(OrdersPageColours)->Unit(benchmark::kMicrosecond);

// The same page through the grid view's own colours alone (column colours and change marks,
// no row facts): what any grid view pays for its page.
void OrdersPageColoursBase_Reference(benchmark::State& state) {
    OrdersFixture& f = Fixture();
    olbem::CellStyle style;
    for (auto _ : state) {
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 16; ++c) {
                f.view.GridView::GetCellStyle(r, c, style);
                benchmark::DoNotOptimize(style.background);
            }
    }
}
BENCHMARK(OrdersPageColoursBase_Reference)->Unit(benchmark::kMicrosecond);

} // namespace
