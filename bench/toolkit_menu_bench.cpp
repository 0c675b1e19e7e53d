// A 60-item context menu measured and painted: owner-drawn in the palette's colours, against
// the same items in a plain Qt menu (the reference), in one run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QStyleFactory>

#include <string>

#include "bench/BenchApp.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/View.h"
#include "platform/gui/Window.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/TPalette.h"

namespace {

namespace gui = platform::gui;

constexpr int kItems = 60;

void SetUpMenus() {
    bench::EnsureThemedApp();
}

std::string ItemText(int i) {
    return (i % 7 == 3) ? std::string() : "Symbol list " + std::to_string(i);
}

// One round: the menu forgets its item sizes (as on a font or style change), measures every
// item again and paints the whole popup.
void MeasureAndPaint(QMenu& menu, QImage& target) {
    QEvent change(QEvent::FontChange);
    QCoreApplication::sendEvent(&menu, &change);
    const QSize size = menu.sizeHint();
    menu.resize(size);
    if (target.size() != size)
        target = QImage(size, QImage::Format_ARGB32_Premultiplied);
    menu.render(&target);
}

void BM_GMenuPopup60MeasureAndPaint(benchmark::State& state) {
    SetUpMenus();
    gui::Window owner;
    olbem::GMenu menu;
    menu.CreatePopupMenu();
    for (int i = 0; i < kItems; ++i) {
        const std::string text = ItemText(i);
        menu.AppendMenu(text.empty() ? gui::MF_SEPARATOR : 0, 1000 + i, text);
    }
    olbem::GMenu::MakeOwnerDraw(&menu);
    gui::OwnerDrawMenu popup(menu.m_hMenu, &owner, {});
    popup.PrepareNow();
    QImage target;
    for (auto _ : state)
        MeasureAndPaint(popup, target);
    state.counters["items"] = kItems;
}
BENCHMARK(BM_GMenuPopup60MeasureAndPaint)->Unit(benchmark::kMicrosecond);

// The same popup opened as a context menu is: each item's state asked of the owner's command
// route (a view in a child frame in the main frame) before the items are built and painted.
void BM_GMenuPopup60RoutedStatesMeasureAndPaint(benchmark::State& state) {
    SetUpMenus();
    gui::FrameWnd frame;
    gui::FrameWnd* child = new gui::FrameWnd(&frame);
    gui::View* view = new gui::View(child);
    child->SetActiveView(view);
    frame.SetActiveView(view);
    olbem::GMenu menu;
    menu.CreatePopupMenu();
    for (int i = 0; i < kItems; ++i) {
        const std::string text = ItemText(i);
        const std::uint32_t id = 1000 + std::uint32_t(i);
        menu.AppendMenu(text.empty() ? gui::MF_SEPARATOR : 0, id, text);
        // A third each: the view's, the frame's with an update rule, nobody's.
        if (i % 3 == 0)
            view->AddCommand(id, [] {});
        else if (i % 3 == 1)
            frame.AddUpdate(id, [](gui::CmdUI& ui) { ui.Enable(true); });
    }
    olbem::GMenu::MakeOwnerDraw(&menu);
    gui::OwnerDrawMenu popup(menu.m_hMenu, view, {}, nullptr, 0, true, true);
    QImage target;
    for (auto _ : state) {
        popup.PrepareNow();
        MeasureAndPaint(popup, target);
    }
    state.counters["items"] = kItems;
}
BENCHMARK(BM_GMenuPopup60RoutedStatesMeasureAndPaint)->Unit(benchmark::kMicrosecond);

// The reference: the same items as a plain Qt menu in the Fusion style.
void BM_PlainQMenuPopup60MeasureAndPaint(benchmark::State& state) {
    SetUpMenus();
    QMenu popup;
    for (int i = 0; i < kItems; ++i) {
        const std::string text = ItemText(i);
        if (text.empty())
            popup.addSeparator();
        else
            popup.addAction(QString::fromStdString(text));
    }
    QImage target;
    for (auto _ : state)
        MeasureAndPaint(popup, target);
    state.counters["items"] = kItems;
}
BENCHMARK(BM_PlainQMenuPopup60MeasureAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace
