// The frame's context menu with 1,000 user objects (10 groups of 10 sub-groups of 10) built
// and its popup owner-drawn, against the same tree as plain Qt menus (the reference); the
// colour palette dialog repainted after a brightness change, against a repaint without one
// (the reference). Each pair runs in one program.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QSlider>
#include <QStyleFactory>

#include <map>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/SetColorDlg.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/TPalette.h"

namespace {

namespace gui = platform::gui;
using olbem::CMainFrame;

void SetUp() {
    bench::EnsureThemedApp();
    static const bool installed = [] {
        olbem::InstallProgramResources();
        return true;
    }();
    static_cast<void>(installed);
}

std::vector<CMainFrame::UserObjectRow> Rows() {
    std::vector<CMainFrame::UserObjectRow> rows;
    for (int g = 0; g < 10; ++g)
        for (int s = 0; s < 10; ++s)
            for (int i = 0; i < 10; ++i)
                rows.push_back({std::to_string(rows.size()),
                                "Group " + std::to_string(g) + ".Sub " + std::to_string(s) +
                                    ".Object " + std::to_string(i),
                                "tgr", 0});
    return rows;
}

void MakeAllOwnerDraw(gui::HMENU menu) {
    olbem::GMenu::MakeOwnerDraw(menu);
    for (int i = 0; i < gui::GetMenuItemCount(menu); ++i)
        if (gui::HMENU sub = gui::GetSubMenu(menu, i))
            MakeAllOwnerDraw(sub);
}

// The menu sized to its hint and painted into target, which grows to that size when it must.
void PaintAtHint(QWidget& menu, QImage& target) {
    const QSize size = menu.sizeHint();
    menu.resize(size);
    if (target.size() != size)
        target = QImage(size, QImage::Format_ARGB32_Premultiplied);
    menu.render(&target);
    benchmark::DoNotOptimize(target.bits());
}

void BM_ContextMenu1000UserObjectsBuiltAndOwnerDrawn(benchmark::State& state) {
    SetUp();
    const auto rows = Rows();
    gui::Window owner;
    QImage target;
    for (auto _ : state) {
        olbem::GMenu menu;
        menu.CreatePopupMenu();
        std::map<std::uint32_t, std::string> commands;
        CMainFrame::AppendUserObjects(menu.m_hMenu, rows, false, commands);
        MakeAllOwnerDraw(menu.m_hMenu);
        gui::OwnerDrawMenu popup(menu.m_hMenu, &owner, {});
        popup.PrepareNow();
        PaintAtHint(popup, target);
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_ContextMenu1000UserObjectsBuiltAndOwnerDrawn)->Unit(benchmark::kMillisecond);

// The reference: the same tree as plain Qt menus, the top one measured and painted.
void BM_PlainQMenuTree1000Items(benchmark::State& state) {
    SetUp();
    const auto rows = Rows();
    QImage target;
    for (auto _ : state) {
        QMenu top;
        top.addSeparator();
        QMenu *group = nullptr, *sub = nullptr;
        std::string groupName, subName;
        for (const auto& row : rows) {
            const std::size_t a = row.name.find('.'), b = row.name.find('.', a + 1);
            const std::string g = row.name.substr(0, a), s = row.name.substr(a + 1, b - a - 1);
            if (!group || g != groupName) {
                group = top.addMenu(QString::fromStdString(g));
                groupName = g;
                sub = nullptr;
            }
            if (!sub || s != subName) {
                sub = group->addMenu(QString::fromStdString(s));
                subName = s;
            }
            sub->addAction(QString::fromStdString(row.name.substr(b + 1)));
        }
        PaintAtHint(top, target);
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_PlainQMenuTree1000Items)->Unit(benchmark::kMillisecond);

// The palette dialog painted once per round; with `slide` the brightness changes first, so
// the grid is made again.
void PaintColourDialog(benchmark::State& state, bool slide) {
    SetUp();
    olbem::SetColorDlg dialog;
    if (!dialog.Create()) {
        state.SkipWithError("the colour dialog did not open");
        return;
    }
    dialog.show();
    auto* slider = qobject_cast<QSlider*>(dialog.GetDlgItem(olbem::res::IDC_SET_COLOR_SLIDER));
    QImage target(dialog.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        if (slide && slider)
            slider->setValue(slider->minimum() +
                             (step++ % (slider->maximum() - slider->minimum() + 1)));
        dialog.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}

void BM_ColourGridRepaintAfterSliderChange(benchmark::State& state) {
    PaintColourDialog(state, true);
}
BENCHMARK(BM_ColourGridRepaintAfterSliderChange)->Unit(benchmark::kMicrosecond);

void BM_ColourDialogRepaintUnchanged(benchmark::State& state) {
    PaintColourDialog(state, false);
}
BENCHMARK(BM_ColourDialogRepaintUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
