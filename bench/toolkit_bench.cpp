// Theme look-ups run on every paint; these measure the paths a widget takes.
#include <benchmark/benchmark.h>

#include <QImage>

#include "platform/core/Number.h"
#include "platform/gui/DC.h"
#include "workstation/toolkit/GdiDraw.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/toolkit/THeme.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/XThemeBase.h"

namespace {

struct Child : olbem::XThemeBase {
    explicit Child(olbem::XThemeBase* parent) : XThemeBase(nullptr, 0), parent(parent) {}
    olbem::XThemeBase* GetParentTheme() const override { return parent; }
    olbem::XThemeBase* parent;
};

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
    Child button(&dialog);
    int out = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(button.GetColorBySlot(5, out));
}
BENCHMARK(BM_ColorFromPaletteThroughParent);

void BM_NumberFromOwnOverride(benchmark::State& state) {
    SetUpPalette();
    olbem::XThemeBase w(nullptr, 2);
    w.SetIntBySlot(2001, 22);
    int out = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.GetIntBySlot(2001, out));
}
BENCHMARK(BM_NumberFromOwnOverride);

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
    QImage image(200, 20, QImage::Format_RGB32);
    platform::gui::DC dc(&image);
    for (auto _ : state)
        olbem::FillGradientRect(dc, QRect(0, 0, 200, 20), 0xE6E6E6, 0x96FFFF, true, false);
}
BENCHMARK(BM_MirroredGradient200x20);

} // namespace
