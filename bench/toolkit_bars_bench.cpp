// Repainting a themed tool bar: masks kept per bitmap against masks made per item and paint.
#include <benchmark/benchmark.h>

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <memory>

#include "platform/gui/Color.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/ToolBar.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/XToolbar.h"

namespace {

namespace gui = platform::gui;

constexpr int kButtons = 30;

// The references: the same bar and drawing, but each item's mask made anew at every paint.
// MaskPerPaintBar makes it as a monochrome mask (the pixels of the top-left colour) applied
// to a pixmap of the bitmap, as a mask is made and used on this toolkit; AlphaPerPaintBar
// makes the masked image the cached bar keeps, only at every paint.
template <class MakeImage> class PerPaintBar : public olbem::XToolbar {
protected:
    bool OnReflectedNotify(gui::NMHDR& hdr, gui::LPARAM l, gui::LRESULT& result) override {
        auto& cd = *reinterpret_cast<gui::NMTBCUSTOMDRAW*>(l);
        if (hdr.code != gui::NM_CUSTOMDRAW || cd.dwDrawStage != gui::CDDS_ITEMPREPAINT)
            return XToolbar::OnReflectedNotify(hdr, l, result);
        QPainter& p = cd.dc->Painter();
        p.fillRect(cd.rc, gui::ToQColor(Background()));
        const QImage& bitmap = Bitmap(0, GetButton(CommandToIndex(cd.dwItemSpec))->iBitmap);
        MakeImage()(p, bitmap,
                    QPoint(cd.rc.x() + (cd.rc.width() - bitmap.width()) / 2,
                           cd.rc.y() + (cd.rc.height() - bitmap.height()) / 2));
        result = gui::CDRF_SKIPDEFAULT;
        return true;
    }
};

struct MonochromeMask {
    void operator()(QPainter& p, const QImage& bitmap, QPoint at) const {
        QPixmap picture = QPixmap::fromImage(bitmap);
        picture.setMask(QBitmap::fromImage(bitmap.createMaskFromColor(bitmap.pixel(0, 0))));
        p.drawPixmap(at, picture);
    }
};
struct AlphaImage {
    void operator()(QPainter& p, const QImage& bitmap, QPoint at) const {
        p.drawImage(at, gui::MaskedByTopLeft(bitmap));
    }
};
using MaskPerPaintBar = PerPaintBar<MonochromeMask>;
using AlphaPerPaintBar = PerPaintBar<AlphaImage>;

template <class Bar> std::unique_ptr<Bar> MakeBar() {
    gui::EnsureApplication();
    olbem::RegisterThemeSlots();
    auto bar = std::make_unique<Bar>();
    bar->SetSizes(24, 24, 16, 15);
    std::vector<gui::TBBUTTON> buttons;
    for (int i = 0; i < kButtons; ++i) {
        gui::TBBUTTON b;
        b.iBitmap = i;
        b.idCommand = std::uint32_t(1000 + i);
        buttons.push_back(b);
    }
    bar->AddButtons(buttons);
    for (int i = 0; i < kButtons; ++i) {
        QImage cell(16, 15, QImage::Format_RGB32);
        cell.fill(qRgb(192, 192, 192));
        QPainter p(&cell);
        p.fillRect(3 + i % 5, 2, 8, 10, QColor::fromHsv((i * 12) % 360, 200, 200));
        p.end();
        bar->SetButtonBitmap(std::uint32_t(1000 + i), 0, cell);
    }
    bar->resize(bar->sizeHint());
    return bar;
}

template <class Bar> void Repaint(benchmark::State& state) {
    auto bar = MakeBar<Bar>();
    QImage target(bar->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bar->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_ToolBar30RepaintMasksCached(benchmark::State& state) {
    Repaint<olbem::XToolbar>(state);
}
BENCHMARK(BM_ToolBar30RepaintMasksCached)->Unit(benchmark::kMicrosecond);

void BM_ToolBar30RepaintMaskPerItemAndPaint(benchmark::State& state) {
    Repaint<MaskPerPaintBar>(state);
}
BENCHMARK(BM_ToolBar30RepaintMaskPerItemAndPaint)->Unit(benchmark::kMicrosecond);

void BM_ToolBar30RepaintMaskedImagePerItemAndPaint(benchmark::State& state) {
    Repaint<AlphaPerPaintBar>(state);
}
BENCHMARK(BM_ToolBar30RepaintMaskedImagePerItemAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace
