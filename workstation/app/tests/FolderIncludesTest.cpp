// The folders' include graph over the source tree: its folders form no circle, the program's
// wiring is included by no other folder, and the broker and community windows reach the shell
// only through their own interfaces. Tests and fuzzers include what they test and stand apart.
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

TEST(FolderIncludesTest, FindsACircleAndNoneWhereThereIsNone) {
    const Graph circle = {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    EXPECT_EQ(Joined(FindCircle(circle)), "a -> b -> c -> a");
    const Graph tree = {{"a", {"b", "c"}}, {"b", {"c"}}, {"d", {"a", "c"}}};
    EXPECT_TRUE(FindCircle(tree).empty());
}

TEST(FolderIncludesTest, TheSourceTreeHasNoCircleAndItsWiringStandsAbove) {
    const Graph graph = ReadGraph(QEB_SOURCE_DIR);
    ASSERT_GT(graph.size(), 20u);
    EXPECT_EQ(Joined(FindCircle(graph)), "");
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

} // namespace
