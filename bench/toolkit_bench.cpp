// Theme look-ups run on every paint; these measure the paths a widget takes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableView>

#include <memory>
#include <string>

#include "bench/BenchApp.h"
#include "platform/core/Number.h"
#include "platform/gui/DC.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/GdiDraw.h"
#include "workstation/toolkit/Mover.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/toolkit/TD1.h"
#include "workstation/toolkit/THeme.h"
#include "workstation/toolkit/TList.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/XThemeBase.h"

namespace {

// Theme node whose parent is handed in by the caller, so a look-up can climb to a chosen object
// without building real nested widgets.
struct Child : olbem::XThemeBase {
    explicit Child(olbem::XThemeBase* parent) : XThemeBase(nullptr, 0), parent(parent) {}
    olbem::XThemeBase* GetParentTheme() const override { return parent; }
    // Borrowed, not owned: the parent has to outlive this object, which is why the dialog is
    // declared before the button below.
    olbem::XThemeBase* parent;
};

// Palettes sit in a registry shared by the whole process, and several benchmarks call this in
// whatever order they are selected. Slot registration runs on each call, but the default palette
// is added and made current only while the registry is empty, so a palette that is already there
// stays current.
void SetUpPalette() {
    olbem::RegisterThemeSlots();
    if (olbem::ThemePaletteCount() == 0) {
        auto p = olbem::MakeDefaultPalette();
        olbem::RegisterPalette("Theme 1", p);
        olbem::SetCurrentPalette(olbem::FindPalette("Theme 1"));
    }
}

void BM_ColorFromPaletteThroughParent(benchmark::State& state) {
    SetUpPalette();
    olbem::XThemeBase dialog(nullptr, 14);
    // The button sets no value of its own for slot 5, and its parent is the dialog built with 14.
    Child button(&dialog);
    int out = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(button.GetColorBySlot(5, out));
}
BENCHMARK(BM_ColorFromPaletteThroughParent);

void BM_NumberFromOwnOverride(benchmark::State& state) {
    SetUpPalette();
    olbem::XThemeBase w(nullptr, 2);
    // Set before the loop, so the timed part is the read alone, on an object that already holds 22
    // for slot 2001.
    w.SetIntBySlot(2001, 22);
    int out = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.GetIntBySlot(2001, out));
}
BENCHMARK(BM_NumberFromOwnOverride);

// Measures a name that takes two hops to resolve: section "Menu" and "BgCol" match "Menu.BgCol",
// which refers to "@Mid", which refers to "@Base", which holds the literal 00c0c0c0.
void BM_StyleLookupThroughReferences(benchmark::State& state) {
    olbem::THeme style;
    style.Properties().Add(olbem::PropDef::FromString("Base", 0, "00c0c0c0", 0));
    style.Properties().Add(olbem::PropDef::FromString("Mid", 0, "@Base", 0));
    style.Properties().Add(olbem::PropDef::FromString("Menu.BgCol", 0, "@Mid", 0));
    olbem::Theme binding;
    binding.SetSection("Menu");
    binding.SetTheme(&style);
    int out = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(binding.Lookup("BgCol", out));
}
BENCHMARK(BM_StyleLookupThroughReferences);

void BM_FormatNumber(benchmark::State& state) {
    double x = 1234.5;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::FormatNumber(x, false));
}
BENCHMARK(BM_FormatNumber);

void BM_MirroredGradient200x20(benchmark::State& state) {
    // The DC paints into this image, so the image is declared first and destroyed last. Each
    // iteration fills the same full 200 x 20 area.
    QImage image(200, 20, QImage::Format_RGB32);
    platform::gui::DC dc(&image);
    for (auto _ : state)
        olbem::FillGradientRect(dc, QRect(0, 0, 200, 20), 0xE6E6E6, 0x96FFFF, true, false);
}
BENCHMARK(BM_MirroredGradient200x20);

} // namespace

// ---- themed dialogs against plain Qt widgets ----

namespace gui = platform::gui;

// A 480 x 360 dialog of 40 controls: 10 rows of a label, an edit, a check box and a button.
void SetUpDialogs() {
    // Runs ahead of the once-only guard because setStyle and the widgets made later need the
    // application object.
    bench::EnsureOffscreenApp();
    // The style and template 9400 belong to the whole process, so later callers return here
    // instead of adding the template again.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The style is set application-wide, so the themed dialog and the plain one are both painted
    // under Fusion. QApplication takes ownership of it.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    SetUpPalette();
    std::string text = "LANGUAGE english LTR\nDIALOG 9400 0 0 320 220 FONT 8 \"MS Shell Dlg\" "
                       "CAPTION \"Forty controls\"\n";
    for (int row = 0; row < 10; ++row) {
        // Rows are 21 units apart: row 0 starts at 6 and row 9 at 195, where its 14-unit button
        // ends at 209, inside the dialog's 220.
        const int y = 6 + row * 21;
        // Steps of 10 keep ids unique: row 3 has edit 1031, check box 1032 and button 1033. The
        // labels all share -1.
        const int id = 1000 + row * 10;
        text += "CONTROL -1 Static 0 6 " + std::to_string(y + 2) + " 50 10 \"Field " +
                std::to_string(row) + ":\"\n";
        text += "CONTROL " + std::to_string(id + 1) + " Edit 0x80 60 " + std::to_string(y) +
                " 90 12 \"value\"\n";
        text += "CONTROL " + std::to_string(id + 2) + " Button 3 160 " + std::to_string(y) +
                " 70 12 \"Option\"\n";
        text += "CONTROL " + std::to_string(id + 3) + " Button 0 240 " + std::to_string(y) +
                " 70 14 \"Action\"\n";
    }
    text += "END\n";
    std::string error;
    gui::Resources::AddModule(gui::ResourceModule::Parse(text, nullptr, &error));
}

// Works for any dialog class built from a template id, so both benchmarks run identical steps on
// template 9400 and differ only in the class. Creation, sizing and a first grab come before the
// loop and are not timed.
template <class D> void PaintDialog(benchmark::State& state) {
    SetUpDialogs();
    D d(9400);
    d.Create();
    d.SetClientSize(QSize(480, 360));
    gui::GrabWindow(&d);
    // Sized from the dialog after SetClientSize, so the image matches the final window.
    QImage image(d.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The non-client redraw is part of the timed work, along with the render.
        d.RedrawNonClient();
        d.render(&image);
    }
    // The search is recursive, so widgets nested inside controls are counted too. The template
    // keyword is needed because d's type depends on D.
    state.counters["controls"] = double(d.template findChildren<QWidget*>().size());
}
void BM_PaintThemedDialog480x360(benchmark::State& state) {
    PaintDialog<olbem::TD1>(state);
}
BENCHMARK(BM_PaintThemedDialog480x360)->Unit(benchmark::kMicrosecond);
// The reference: the same template as plain Qt widgets in the Fusion style.
void BM_PaintPlainQtDialog480x360(benchmark::State& state) {
    PaintDialog<gui::Dialog>(state);
}
BENCHMARK(BM_PaintPlainQtDialog480x360)->Unit(benchmark::kMicrosecond);

// One shimmer frame of a 300 x 24 caption: rendered as the worker does, composed as the UI
// thread does.
void BM_ShimmerFrame300x24(benchmark::State& state) {
    SetUpDialogs();
    gui::Window w;
    w.EnableNonClient();
    w.resize(320, 200);
    QImage title(300, 24, QImage::Format_RGB32);
    title.fill(Qt::black);
    {
        // The inner braces end the painter before title is passed on; an image should not be
        // handed over while a painter is still active on it.
        QPainter p(&title);
        p.setPen(QColor(255, 255, 0));
        p.drawText(title.rect(), Qt::AlignCenter, "Welcome to the market");
    }
    olbem::MoverBit item(w.Handle(), QRect(10, 0, 300, 24), title, 50);
    for (auto _ : state) {
        QImage frame = item.RenderFrame();
        // The window DC is fetched anew for each frame, so its cost is part of the result.
        auto dc = w.GetWindowDC();
        dc->Painter().drawImage(item.Rect().topLeft(), frame);
    }
}
BENCHMARK(BM_ShimmerFrame300x24)->Unit(benchmark::kMicrosecond);

// ---- the grid views' list: 40 x 30 cells from a view, beside a table view ----

namespace {

constexpr int kGridRows = 40, kGridColumns = 30, kGridWidth = 40;

// A data source with no storage: style and text are computed from the row and column, so the
// timings hold the list's own work and hardly any data access.
struct BenchView : olbem::TListView {
    int GetCellStyle(int row, int column, olbem::CellStyle& style) override {
        // Cells on every seventh diagonal are highlighted, such as row 17, column 11 (28 = 4 x 7).
        // Zero elsewhere means no colour of the cell's own; BenchTable reads it that way too.
        style.background = (row + column) % 7 == 0 ? 0xE0F0FF : 0;
        style.textColor = column % 3 == 0 ? 0x0000C0 : 0;
        style.textBackground = style.background;
        style.flags = column == 4 ? 1 : 0;
        return 1;
    }
    int EnsureRowLoaded(int) override { return 1; }
    int GetDisplayText(int row, int column, std::string& out) override {
        out = std::to_string(row * 100 + column) + ".25";
        // Odd rows of column 4 become negative, the same column that gets the flag above: row 1
        // shows -104.25.
        if (column == 4 && row % 2)
            out.insert(out.begin(), '-');
        return 1;
    }
    void BeginDrag(int, const QRect&) override {}
    void OnCellDoubleClick(int, int, const QRect&) override {}
    int ShowHeaderMenu(int, const QPoint&) override { return 0; }
    int MarkColumnSubmenu(gui::Menu&, int) override { return 0; }
    void OnSymbolSelected(int) override {}
    int DoAction(int, int) override { return 0; }
    int OnRowClick(int) override { return 0; }
    int IsFixed() const override { return 0; }
    int ScrollFrozenColumns(int, int) override { return 0; }
    int GetFrozenScrollInfo(olbem::FrozenScrollInfo&) override { return 0; }
    void MoveSelection(int) override {}
    std::string GetColumnField(int) const override { return {}; }
    void OnColumnAction(int, int) override {}
    void OnMenuCommand(std::uint32_t) override {}
    int FrozenColumnCount() const override { return 0; }
    std::string SortText() const override { return {}; }
    int ColumnCount() const override { return kGridColumns; }
    bool DragsDisabled() const override { return false; }
    bool SwallowsButtonUp() const override { return false; }
};

// The list keeps using the view it is given, so view is declared first and is destroyed after the
// list.
struct BenchList {
    BenchView view;
    olbem::TList list;
    BenchList() {
        SetUpPalette();
        list.SetView(&view);
        for (int c = 0; c < kGridColumns; ++c)
            list.InsertColumn(c, {"C" + std::to_string(c), kGridWidth});
        list.SetItemCount(kGridRows);
        // Height follows the list's own item height, with 40 pixels to spare, so that all 40 rows
        // fit and a full repaint covers each cell.
        list.resize(kGridColumns * kGridWidth, 40 + kGridRows * list.GetItemHeight());
        gui::GrabWindow(&list);
    }
};

// The same cells as BenchList, held in a standard model. The table owns neither its model nor its
// delegate, so both are members here.
struct BenchTable {
    QStandardItemModel model{kGridRows, kGridColumns};
    QTableView table;
    QStyledItemDelegate delegate;
    BenchTable() {
        // Needed only while the items are filled: its colours and text are copied into them.
        BenchView view;
        for (int r = 0; r < kGridRows; ++r)
            for (int c = 0; c < kGridColumns; ++c) {
                olbem::CellStyle st;
                view.GetCellStyle(r, c, st);
                std::string text;
                view.GetDisplayText(r, c, text);
                auto* item = new QStandardItem(QString::fromStdString(text));
                item->setBackground(
                    gui::ToQColor(st.background ? st.background : (c % 2 ? 0xC0C0C0 : 0x80FFFF)));
                item->setForeground(gui::ToQColor(st.textColor));
                // The model takes ownership of the item.
                model.setItem(r, c, item);
            }
        table.setModel(&model);
        table.setItemDelegate(&delegate);
        for (int c = 0; c < kGridColumns; ++c)
            table.setColumnWidth(c, kGridWidth);
        // Rows are fixed at 18 pixels, the figure the resize below relies on to fit all 40.
        table.verticalHeader()->setDefaultSectionSize(18);
        table.verticalHeader()->hide();
        table.resize(kGridColumns * kGridWidth, 40 + kGridRows * 18);
        gui::GrabWindow(&table);
    }
};

} // namespace

// Paints the whole viewport each iteration.
void Repaint(benchmark::State& state, QWidget* viewport) {
    // Allocated once, outside the loop, so only painting is timed.
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        viewport->render(&image);
}

// Paints only the cell at rect each iteration.
void Repaint(benchmark::State& state, QWidget* viewport, const QRect& cell) {
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    const QRegion region(cell);
    // The offset is where the region's corner lands in the image, so passing the cell's own corner
    // keeps it at its place in the viewport.
    for (auto _ : state)
        viewport->render(&image, cell.topLeft(), region);
}

// A full repaint of the 40 x 30 cells.
void BM_ListFullRepaint40x30(benchmark::State& state) {
    // Must come before BenchList, as no widget can be built without an application object.
    gui::EnsureApplication();
    BenchList b;
    Repaint(state, b.list.viewport());
}
BENCHMARK(BM_ListFullRepaint40x30)->Unit(benchmark::kMicrosecond);
// The reference: a table view with a styled delegate over the same cells.
void BM_TableViewFullRepaint40x30(benchmark::State& state) {
    gui::EnsureApplication();
    BenchTable b;
    Repaint(state, b.table.viewport());
}
BENCHMARK(BM_TableViewFullRepaint40x30)->Unit(benchmark::kMicrosecond);

// One changed cell repainted (a highlighted update).
void BM_ListOneCellRepaint(benchmark::State& state) {
    gui::EnsureApplication();
    BenchList b;
    QRect cell;
    // Row 17, column 11 is one of the highlighted cells; the table view's benchmark repaints the
    // same one.
    b.list.GetSubItemRect(17, 11, cell);
    Repaint(state, b.list.viewport(), cell);
}
BENCHMARK(BM_ListOneCellRepaint)->Unit(benchmark::kMicrosecond);
void BM_TableViewOneCellRepaint(benchmark::State& state) {
    gui::EnsureApplication();
    BenchTable b;
    // visualRect answers in viewport coordinates, which is what Repaint expects for the cell.
    Repaint(state, b.table.viewport(), b.table.visualRect(b.model.index(17, 11)));
}
BENCHMARK(BM_TableViewOneCellRepaint)->Unit(benchmark::kMicrosecond);
