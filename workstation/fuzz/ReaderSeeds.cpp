// Seeds for the window readers' fuzzers, written by the program's own writers:
// window-reader-seeds DIR (chart/, template/, graph/ and styles/ below it).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "charting/GGraph.h"
#include "charting/GraphView.h"
#include "platform/core/Archive.h"
#include "series/PGraph.h"
#include "workstation/fuzz/FuzzApp.h"
#include "workstation/toolkit/THeme.h"

namespace {

// Makes the parent directories first because opening the stream would fail without them.
void Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void Charts(const std::filesystem::path& dir) {
    // The same two views are saved once per mode: 0 goes to chart/, 1 to template/. The mode is
    // set before Serialize, so the view is already in it when its bytes are written.
    for (int templ : {0, 1}) {
        vantrel::GraphView plain;
        plain.m_TemplateMode = templ;
        platform::Archive a;
        plain.Serialize(a);
        vantrel::GraphView shifted;
        shifted.m_XShift = -37;
        shifted.m_HRez = 3;
        shifted.m_FrameRect = {10, 20, 300, 200};
        shifted.NewGraphID();
        shifted.m_TemplateMode = templ;
        platform::Archive b;
        shifted.Serialize(b);
        const std::filesystem::path to = dir / (templ ? "template" : "chart");
        Write(to / "plain", a.Buffer());
        Write(to / "shifted", b.Buffer());
    }
    // A running view's own template, panes laid out.
    vantrel::GraphView running;
    // Create and OnInitialUpdate come before the save, in the order the template fuzzer starts its
    // own view. The template directory exists by now, since the loop's second pass wrote into it.
    running.Create(nullptr, QRect(0, 0, 320, 200), 1);
    running.OnInitialUpdate();
    running.SaveTemplate(dir / "template" / "running.tlt");
}

void Graphs(const std::filesystem::path& dir) {
    vantrel::GGraph empty;
    platform::Archive a;
    empty.Serialize(a);
    Write(dir / "graph" / "empty", a.Buffer());

    auto* bars = new plintar::PGraph;
    bars->SetType(plintar::PointDatedBar);
    bars->SetTimeUnit(plintar::UnitDays, 1);
    platform::OleDate day(2024, 5, 12);
    // Five points on consecutive days. The first holds 10, 0, 9, 11, 8 and the last 14, 400, 13,
    // 15, 12; the day moves on after each point is added, so the first keeps the starting date.
    for (int i = 0; i < 5; ++i) {
        bars->AddPoint(10 + i, day, 100 * i, 9 + i, 11 + i, 8 + i, 0);
        day = day + platform::OleDateSpan(1.0);
    }
    vantrel::GGraph full;
    full.SetHRez(2);
    full.SetStyle(16);
    full.SetColor(0x123456);
    full.AddGraphWatch(bars);
    platform::Archive b;
    full.Serialize(b);
    Write(dir / "graph" / "bars", b.Buffer());
}

void Styles(const std::filesystem::path& dir) {
    olbem::THemes styles;
    // The set is new and holds no style added here, so Find is passed true, and its result is used
    // at once.
    olbem::THeme* dark = styles.Find("Dark", true);
    dark->Properties().Add(olbem::PropDef::FromColor("Grid.BgCol", 0, 0x202020, 0));
    // The text is an @ followed by the name of the colour added just above.
    dark->Properties().Add(olbem::PropDef::FromString("Grid.FgCol", 0, "@Grid.BgCol", 0));
    olbem::THeme* light = styles.Find("Light", true);
    light->Properties().Add(olbem::PropDef::FromInt("Chart.Width", 0, 2, 0));
    // Chosen before Serialize, and naming a style already added.
    styles.SetCurrentName("Dark");
    platform::Archive a;
    styles.Serialize(a);
    Write(dir / "styles" / "Themes.thm", a.Buffer());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    // Qt widgets need an application object before the first one is constructed, and Charts builds
    // views straight away.
    olbem::fuzz::StartApplication();
    const std::filesystem::path dir = argv[1];
    Charts(dir);
    Graphs(dir);
    Styles(dir);
    return 0;
}
