// The folders' include graph over the source tree: its folders form no circle, nor do its top
// folders (the workstation's parts each count as one), the program's wiring is included by no
// other folder, and the broker and community windows reach the shell
// only through their own interfaces. Tests and fuzzers include what they test and stand apart.
// The grid view's parts reach their view only through the host it gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

bool StandsApart(const fs::path& folder) {
    for (const fs::path& part : folder)
        if (part == "tests" || part == "fuzz" || part == "bench" || part == ".git" ||
            part.string().rfind("build", 0) == 0)
            return true;
    return false;
}

// Each folder to the folders of the files it includes by their path from the root.
Graph ReadGraph(const fs::path& root) {
    Graph graph;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+/[^"/]+)")re");
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path relative = fs::relative(it->path(), root);
        if (it->is_directory()) {
            if (StandsApart(relative))
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = relative.extension().string();
        if (ext != ".h" && ext != ".cpp")
            continue;
        const std::string folder = relative.parent_path().generic_string();
        std::ifstream in(it->path());
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            if (!std::regex_search(line, m, include))
                continue;
            const fs::path target = fs::path(m[1].str()).parent_path();
            if (target != folder && fs::is_directory(root / target))
                graph[folder].insert(target.generic_string());
        }
    }
    return graph;
}

// A circle through the graph as its folders in order, empty when there is none.
std::vector<std::string> FindCircle(const Graph& graph) {
    enum Mark { Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> circle;
    auto visit = [&](auto&& self, const std::string& node) -> bool {
        marks[node] = Open;
        path.push_back(node);
        if (auto found = graph.find(node); found != graph.end())
            for (const std::string& next : found->second) {
                auto mark = marks.find(next);
                if (mark == marks.end()) {
                    if (self(self, next))
                        return true;
                } else if (mark->second == Open) {
                    circle.assign(std::find(path.begin(), path.end(), next), path.end());
                    circle.push_back(next);
                    return true;
                }
            }
        marks[node] = Done;
        path.pop_back();
        return false;
    };
    for (const auto& [node, edges] : graph)
        if (!marks.count(node) && visit(visit, node))
            break;
    return circle;
}

std::string Joined(const std::vector<std::string>& folders) {
    std::string text;
    for (const std::string& f : folders)
        text += (text.empty() ? "" : " -> ") + f;
    return text;
}

bool Within(const std::string& folder, const std::string& top) {
    return folder == top || folder.rfind(top + "/", 0) == 0;
}

// The top folder a folder belongs to: its first part, or its first two under workstation/.
std::string TopOf(const std::string& folder) {
    std::size_t end = folder.find('/');
    if (end != std::string::npos && folder.compare(0, end, "workstation") == 0)
        end = folder.find('/', end + 1);
    return folder.substr(0, end);
}

// The graph between top folders; what a top folder includes of itself is no edge.
Graph TopFolders(const Graph& graph) {
    Graph tops;
    for (const auto& [folder, targets] : graph)
        for (const std::string& target : targets)
            if (TopOf(folder) != TopOf(target))
                tops[TopOf(folder)].insert(TopOf(target));
    return tops;
}

TEST(FolderIncludesTest, FindsACircleAndNoneWhereThereIsNone) {
    const Graph circle = {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    EXPECT_EQ(Joined(FindCircle(circle)), "a -> b -> c -> a");
    const Graph tree = {{"a", {"b", "c"}}, {"b", {"c"}}, {"d", {"a", "c"}}};
    EXPECT_TRUE(FindCircle(tree).empty());
}

// Two parts can lean on each other through different subfolders: no circle among the folders
// themselves, one between the parts they belong to.
TEST(FolderIncludesTest, FindsACircleBetweenTopFoldersThroughTheirSubfolders) {
    const Graph graph = {{"workstation/views", {"workstation/community/clubs", "platform/core"}},
                         {"workstation/community", {"workstation/views"}},
                         {"workstation/community/clubs", {"platform/core"}},
                         {"tools/seed", {"workstation/views"}}};
    EXPECT_TRUE(FindCircle(graph).empty());
    const Graph tops = TopFolders(graph);
    EXPECT_EQ(Joined(FindCircle(tops)),
              "workstation/views -> workstation/community -> workstation/views");
    EXPECT_EQ(tops.at("tools"), std::set<std::string>{"workstation/views"});
    EXPECT_EQ(tops.count("platform"), 0u);
}

TEST(FolderIncludesTest, TheSourceTreeHasNoCircleAndItsWiringStandsAbove) {
    const Graph graph = ReadGraph(QEB_SOURCE_DIR);
    ASSERT_GT(graph.size(), 20u);
    EXPECT_EQ(Joined(FindCircle(graph)), "");
    EXPECT_EQ(Joined(FindCircle(TopFolders(graph))), "");
    for (const auto& [folder, targets] : graph)
        for (const std::string& target : targets) {
            if (Within(target, "workstation/app"))
                EXPECT_TRUE(Within(folder, "workstation/app")) << folder << " includes " << target;
            if (Within(target, "workstation/shell"))
                EXPECT_FALSE(Within(folder, "workstation/trading") ||
                             Within(folder, "workstation/community"))
                    << folder << " includes " << target;
        }
}

TEST(FolderIncludesTest, TheGridViewsPartsIncludeNotTheView) {
    // Not listed: the symbol actions, which set up the views they open, and the view's own files.
    const char* const parts[] = {
        "ColVisuals",       "GridAlarm",         "GridDialogCommands", "GridDialogs",
        "GridDropTarget",   "GridFrozenColumns", "GridHeaderMenu",     "GridLinks",
        "GridListCommands", "GridLook",          "GridMenus",          "GridPrinter",
        "GridSheetDialog",  "GridSheetLink",     "GridSorting",        "GridTheme",
        "GridToolWindows",  "GridViewCommands",  "GridViewDrops",      "GridVisualsBinding",
        "ListVisuals",      "ViewPrinting",      "VisualsWindow"};
    const std::regex includesView(R"re(^\s*#\s*include\s*"workstation/views/GridView\.h")re");
    for (const char* part : parts)
        for (const char* ext : {".h", ".cpp"}) {
            const fs::path file =
                fs::path(QEB_SOURCE_DIR) / "workstation/views" / (part + std::string(ext));
            std::ifstream in(file);
            ASSERT_TRUE(in) << file;
            for (std::string line; std::getline(in, line);)
                EXPECT_FALSE(std::regex_search(line, includesView)) << file;
        }
}

} // namespace
