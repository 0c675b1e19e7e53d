// The inventory of what the program wires: every slot of the application's, the main frame's,
// the grid windows' and the broker windows' services and the libraries' process-wide setters,
// and whether the program's installers fill it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/TestSupport.h"
#include "workstation/app/ProgramServices.h"
#include "workstation/app/ServiceInventory.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/ProgramObjects.h"
#include "workstation/trading/TradingHost.h"
#include "workstation/views/GridActions.h"

namespace olbem {
namespace {

using Filled = ServiceSlot::Filled;

// A slot added to a registry without a line in the inventory would be missed silently; every
// slot is a std::function, all of one size.
constexpr std::size_t kSlotSize = sizeof(std::function<void()>);
static_assert(sizeof(std::function<int(int, std::string&)>) == kSlotSize);

// The community's installers are part of the program only in a build with the chat.
bool InThisBuild([[maybe_unused]] const std::string& filledBy) {
#ifdef QEB_CHAT
    return true;
#else
    for (const char* installer : {"InstallChat", "InstallBrowserWindows", "InstallClubs"})
        if (filledBy.rfind(installer, 0) == 0)
            return false;
    return true;
#endif
}

// The class-level setters a header declares ("static ... SetX(" as a member), each as
// "Class::SetX". A member's class is the last class head one indent level out.
std::set<std::string> DeclaredStaticSetters(const std::string& header) {
    // An export word may stand before the name; "final" after it is not the name.
    static const std::regex head(R"(^( *)(?:class|struct) +(?:\w+ +)?(?!final\b)(\w+)\b[^;]*$)");
    static const std::regex setter(R"(^( *)static +[^;()=]*?\b(Set\w*) *\()");
    std::set<std::string> found;
    std::map<std::size_t, std::string> classAt;
    std::istringstream in(header);
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, m, head))
            classAt[m[1].length()] = m[2];
        else if (std::regex_search(line, m, setter) && m[1].length() >= 4 &&
                 classAt.count(m[1].length() - 4))
            found.insert(classAt[m[1].length() - 4] + "::" + m[2].str());
    }
    return found;
}

// The namespace-level setters a header declares at its left margin ("... SetX(").
std::set<std::string> DeclaredFreeSetters(const std::string& header) {
    static const std::regex setter(R"(^(?:[\w:]+(?:<[^;]*>)?[*&]* +)+(Set\w+) *\()");
    std::set<std::string> found;
    std::istringstream in(header);
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, setter))
            found.insert(m[1]);
    return found;
}

class ServiceInventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&m_loop);
    }
    void TearDown() override {
        UninstallDesignerAndDialogs();
        CMainFrame::GetFrameServices() = {};
        GetGridWindowServices() = {};
        GraphView2::GetServices() = {};
        GetTradingHost() = {};
        platform::EventLoop::SetCurrent(nullptr);
    }

    platform::gui::QtEventLoop m_loop;
    ProgramObjects m_objects;
};

TEST_F(ServiceInventoryTest, ListsEverySlotOfTheRegistriesOnce) {
    COlbemApp app;
    const std::vector<ServiceSlot> inventory = ListServices(app);
    std::map<std::string, std::size_t> counts;
    std::set<std::string> names;
    for (const ServiceSlot& s : inventory) {
        const std::string registry = s.registry;
        counts[registry]++;
        EXPECT_TRUE(names.insert(registry + "." + s.name).second) << s.name;
    }
    EXPECT_EQ(counts["application"] * kSlotSize, sizeof(COlbemApp::Services));
    EXPECT_EQ(counts["frame"] * kSlotSize, sizeof(CMainFrame::FrameServices));
    EXPECT_EQ(counts["grid window"] * kSlotSize, sizeof(GridWindowServices));
    EXPECT_EQ(counts["chart window"] * kSlotSize, sizeof(GraphView2::Services));
    EXPECT_EQ(counts["trading"] * kSlotSize, sizeof(TradingHost));
    EXPECT_EQ(counts.size(), 5u);
    // The libraries' setters, each of them once.
    names.clear();
    for (const ServiceSlot& s : ListProcessSetters())
        EXPECT_TRUE(names.insert(std::string(s.registry) + "." + s.name).second) << s.name;
    for (const char* setter :
         {"TView::SetServices", "ZorvView::SetServices", "GraphData::SetGraphOpener",
          "GraphData::SetExporter", "SetToolkitServices", "SetGridActionServices",
          "GridAlarm::SetPlayer", "GridVisualsBinding::SetRelay", "SelListView::SetNameAsker",
          "WRset::SetFormulaMaker", "GridOpenerPort::Set", "TView::SetUploadPrompt",
          "SelListView::SetRowSource", "SelListView::SetReporter", "GridView::SetErrorReporter"})
        EXPECT_TRUE(names.count(std::string("process.") + setter)) << setter;
}

// The libraries' setters that main's installers fill are filled once they ran, and those the
// program leaves to their own default are not, each with its reason. Setters of a start-up
// step wait for InitInstance.
TEST_F(ServiceInventoryTest, TheInstallersFillTheProcessSettersTheyName) {
    COlbemApp app;
    InstallProgramServices(app, m_loop);
    for (const ServiceSlot& s : ListProcessSetters()) {
        SCOPED_TRACE(std::string(s.name) + " by " + s.filledBy);
        const bool byDesign = std::string(s.filledBy) == "nothing";
        if (byDesign) {
            EXPECT_EQ(s.State(), Filled::No);
            EXPECT_TRUE(s.emptyBecause && *s.emptyBecause);
        } else if (!s.atStartUp && InThisBuild(s.filledBy) &&
                   std::string(s.filledBy).rfind("Install", 0) == 0) {
            EXPECT_EQ(s.State(), Filled::Yes);
        }
    }
}

// A setter renamed or moved leaves its line naming something nobody can find: each name is one
// the program's sources define (a header's inline setter too).
TEST_F(ServiceInventoryTest, EachProcessSetterIsNamedAsTheSourcesDefineIt) {
    namespace fs = std::filesystem;
    std::set<std::string> missing;
    for (const ServiceSlot& s : ListProcessSetters())
        missing.insert(std::string(s.name) + "(");
    for (const char* folder :
         {"workstation", "recordsets", "charting", "series", "platform", "dbdriver"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(QEB_SOURCE_DIR) / folder)) {
            const std::string path = e.path().generic_string();
            const bool header = e.path().extension() == ".h";
            if (!e.is_regular_file() || (!header && e.path().extension() != ".cpp") ||
                path.find("/tests/") != std::string::npos)
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string text(std::istreambuf_iterator<char>(in), {});
            const std::set<std::string> declared =
                header ? DeclaredStaticSetters(text) : std::set<std::string>{};
            std::erase_if(missing, [&](const std::string& n) {
                return header ? declared.count(n.substr(0, n.size() - 1)) > 0
                              : text.find(n) != std::string::npos;
            });
        }
    std::string names;
    for (const std::string& n : missing)
        names += n + " ";
    EXPECT_EQ(names, "");
}

TEST(ProcessSetterScanTest, FindsTheSettersAHeaderDeclares) {
    const std::string header = "class Ticker : public Base {\n"
                               "public:\n"
                               "    struct Services {\n"
                               "        static void SetInner(int);\n"
                               "    };\n"
                               "    static void SetServices(Services services);\n"
                               "    static Reporter SetReporter(Reporter reporter);\n"
                               "    void SetText(const std::string& text);\n"
                               "    static int Count();\n"
                               "};\n"
                               "class Forward;\n"
                               "struct GridOpenerPort {\n"
                               "    static void Set(GridOpenerPort* port);\n"
                               "};\n"
                               "class Binding final : public Base {\n"
                               "    static void SetHost(Host* host);\n"
                               "};\n";
    EXPECT_EQ(
        DeclaredStaticSetters(header),
        (std::set<std::string>{"Services::SetInner", "Ticker::SetServices", "Ticker::SetReporter",
                               "GridOpenerPort::Set", "Binding::SetHost"}));
    EXPECT_TRUE(DeclaredFreeSetters(header).empty());
    const std::string freeOnes = "namespace olbem {\n"
                                 "void SetToolkitServices(ToolkitServices* services);\n"
                                 "TPalette* SetCurrentPalette(TPalette* palette);\n"
                                 "std::function<void()> SetHook(std::function<void()> hook);\n"
                                 "// SetNothing(x) in a comment\n"
                                 "ToolkitServices* GetToolkitServices();\n"
                                 "}\n";
    EXPECT_EQ(DeclaredFreeSetters(freeOnes),
              (std::set<std::string>{"SetToolkitServices", "SetCurrentPalette", "SetHook"}));
}

// Setters that keep no slot: a switch its callers put back, a write to the control or the
// columns given.
// Setters of one window's or one object's state, not of the process.
const std::set<std::string> kNotProcessSetters = {"Resources::SetCurrent",
                                                  "Dialog::SetControlText",
                                                  "SetColumnType",
                                                  "SetAlternateBackColour",
                                                  "SetCapture",
                                                  "SetClipboardData",
                                                  "SetControlId",
                                                  "SetControlStyle",
                                                  "SetActionCommandId",
                                                  "SetMenuItemInfo",
                                                  "SetFlagsOfAll"};

// A class that keeps what it is given for the whole process is wiring the list must show: every
// static setter a library header declares is one of its lines, and so is each free setter at a
// header's left margin.
TEST_F(ServiceInventoryTest, EveryStaticSetterOfTheSourcesIsListed) {
    namespace fs = std::filesystem;
    std::set<std::string> listed;
    for (const ServiceSlot& s : ListProcessSetters())
        listed.insert(s.name);
    std::string unlisted;
    for (const char* folder :
         {"workstation", "recordsets", "charting", "series", "platform", "dbdriver"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(QEB_SOURCE_DIR) / folder)) {
            const std::string path = e.path().generic_string();
            if (!e.is_regular_file() || e.path().extension() != ".h" ||
                path.find("/tests/") != std::string::npos)
                continue;
#ifndef QEB_CHAT
            // Without the community windows the program has none of their setters.
            if (path.find("/workstation/community/") != std::string::npos)
                continue;
#endif
            std::ifstream in(e.path(), std::ios::binary);
            const std::string text(std::istreambuf_iterator<char>(in), {});
            std::set<std::string> declared = DeclaredStaticSetters(text);
            declared.merge(DeclaredFreeSetters(text));
            for (const std::string& name : declared)
                if (!listed.count(name) && !kNotProcessSetters.count(name))
                    unlisted += name + " ";
        }
    EXPECT_EQ(unlisted, "");
}

// What main installs fills each slot the inventory says it fills, leaves for start-up the ones
// a start-up step fills, and fills none that it says nothing fills.
TEST_F(ServiceInventoryTest, TheProgramFillsWhatTheInventoryNames) {
    COlbemApp app;
    InstallProgramServices(app, m_loop);
    int filled = 0;
    for (const ServiceSlot& s : ListServices(app)) {
        SCOPED_TRACE(std::string(s.registry) + " " + s.name + " by " + s.filledBy);
        if (std::string(s.filledBy) == "nothing" || !InThisBuild(s.filledBy))
            EXPECT_EQ(s.State(), Filled::No);
        else
            EXPECT_EQ(s.State(), s.atStartUp ? Filled::AtStartUp : Filled::Yes);
        filled += s.set ? 1 : 0;
    }
    EXPECT_GT(filled, 0);
}

// A slot the program leaves empty is one whose caller has its own way without it, and the list
// says which; a slot left empty without that is a behaviour nobody wired.
TEST_F(ServiceInventoryTest, NoSlotIsEmptyWithoutItsReason) {
    COlbemApp app;
    InstallProgramServices(app, m_loop);
    for (const ServiceSlot& s : ListServices(app)) {
        SCOPED_TRACE(std::string(s.registry) + " " + s.name);
        const bool byDesign = std::string(s.filledBy) == "nothing";
        if (s.State() == Filled::No && InThisBuild(s.filledBy)) {
            EXPECT_TRUE(byDesign && s.emptyBecause && *s.emptyBecause);
        }
        if (!byDesign) {
            EXPECT_EQ(s.emptyBecause, nullptr);
        }
    }
}

TEST_F(ServiceInventoryTest, PrintsEachSlotWithItsStateAndFiller) {
    const std::vector<ServiceSlot> inventory = {
        {"application", "disclaimer", "COlbemApp", nullptr, false, true},
        {"frame", "indexBar", "COlbemApp, main frame step", nullptr, true, false},
        {"frame", "tickerTape", "nothing", "unset, the frame's own tapes", false, false},
        {"frame", "openDocument", "nothing", "unset, the documents open it", false, true},
        {"grid window", "upload", "InstallClubs", nullptr, false, true},
    };
    EXPECT_EQ(
        FormatServices(inventory),
        "application  disclaimer           set          COlbemApp\n"
        "frame        indexBar             at start-up  COlbemApp, main frame step\n"
        "frame        tickerTape           unset        nothing: unset, the frame's own tapes\n"
        "frame        openDocument         set          nothing\n"
        "grid window  upload               set          InstallClubs\n"
        "5 slots: 3 set, 1 at start-up, 1 unset\n");
}

} // namespace
} // namespace olbem
