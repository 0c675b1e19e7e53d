// The shared text helpers have one home each: a second definition somewhere in the program,
// under any name, fails here with the place and the helper to use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A helper's home and the shapes its copies take.
struct Helper {
    const char* use;
    const char* home; // the one place (a path or its beginning) that may hold the shape
    std::vector<const char*> shapes;
};

const Helper kHelpers[] = {
    {"platform::DoubleQuotes",
     "platform/core/Text.",
     {R"(==\s*'\\''\)\s*\n\s*\w+\s*\+=\s*'\\'')", R"(ReplaceAll\(\s*\w+,\s*"'",\s*"''"\))"}},
    {"platform::IsAllDigits",
     "platform/core/Text.",
     {R"(all_of\([^;]*(isdigit|IsDigit))", R"(\bbool\s+\w*(AllDigits|DigitsOnly)\s*\()"}},
    {"platform::SplitKeepingEmpty",
     "platform/core/Text.",
     {R"(find\('.',\s*\w+\);\s*\n\s*\w+\.push_back\(\w+\.substr\(\w+,\s*\w+ == std::string(_view)?::npos)",
      R"(Split\w*\([^)]*\)\s*\{\s*return\s+(platform::)?SplitKeepingEmpty)"}},
    {"olbem::FormatCatalogue", "workstation/views/FormatCatalogue.cpp", {R"("Decimal Fixed")"}},
};

// The test peers (tools/) keep small copies of their own, as they answer in their peers' forms.
// Tests, fuzzers and generated code are not the program.
bool IsProgramSource(const std::string& relative) {
    for (const char* part : {"/tests/", "/fuzz/", "/gen/"})
        if (relative.find(part) != std::string::npos)
            return false;
    const std::string ext = fs::path(relative).extension().string();
    return ext == ".cpp" || ext == ".h";
}

std::vector<std::string> Copies(const Helper& helper, const std::string& relative,
                                const std::string& text) {
    std::vector<std::string> out;
    if (relative.rfind(helper.home, 0) == 0)
        return out;
    for (const char* shape : helper.shapes) {
        const std::regex re(shape);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re);
             it != std::sregex_iterator(); ++it) {
            const auto line = std::count(text.begin(), text.begin() + it->position(), '\n') + 1;
            out.push_back(relative + ":" + std::to_string(line) + " copies " + helper.use);
        }
    }
    return out;
}

TEST(HelperHomes, NoHelperIsDefinedASecondTime) {
    const fs::path top = QEB_SOURCE_DIR;
    std::vector<std::string> copies;
    int scanned = 0;
    for (const char* folder :
         {"platform", "workstation", "dbdriver", "installer", "recordsets", "series", "charting"}) {
        for (const auto& e : fs::recursive_directory_iterator(top / folder)) {
            const std::string relative = fs::relative(e.path(), top).generic_string();
            if (!e.is_regular_file() || !IsProgramSource(relative))
                continue;
            ++scanned;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string text(std::istreambuf_iterator<char>(in), {});
            for (const Helper& h : kHelpers)
                for (std::string& c : Copies(h, relative, text))
                    copies.push_back(std::move(c));
        }
    }
    EXPECT_GT(scanned, 100) << "the sources were not found under " << top;
    std::string listed;
    for (const std::string& c : copies)
        listed += "\n  " + c;
    EXPECT_TRUE(copies.empty()) << copies.size() << " copies:" << listed;
}

// The shapes catch the copies as they were written, under other names too.
TEST(HelperHomes, TheShapesCatchCopiesUnderAnyName) {
    const std::pair<std::string, const char*> cases[] = {
        {"std::string Esc(const std::string& s) {\n    std::string q;\n    for (char c : s) {\n"
         "        q += c;\n        if (c == '\\'')\n            q += '\\'';\n",
         "platform::DoubleQuotes"},
        {"    platform::ReplaceAll(text, \"'\", \"''\");\n", "platform::DoubleQuotes"},
        {"bool OnlyNumbers(const std::string& s) {\n    return std::all_of(s.begin(), s.end(), "
         "[](unsigned char c) { return std::isdigit(c); });\n",
         "platform::IsAllDigits"},
        {"static bool DigitsOnly(std::string_view s);\n", "platform::IsAllDigits"},
        {"        std::size_t bar = s.find('|', start);\n        parts.push_back(s.substr(start, "
         "bar == std::string::npos ? bar : bar - start));\n",
         "platform::SplitKeepingEmpty"},
        {"std::vector<std::string> SplitRow(std::string_view r) {\n    return "
         "platform::SplitKeepingEmpty(r, ',');\n}\n",
         "platform::SplitKeepingEmpty"},
        {"        {110, \"Decimal Fixed\", \"%.2lf\"},\n", "olbem::FormatCatalogue"},
    };
    for (const auto& [text, use] : cases) {
        std::vector<std::string> found;
        for (const Helper& h : kHelpers)
            for (const std::string& c : Copies(h, "workstation/x/Copy.cpp", text))
                found.push_back(c);
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_NE(found[0].find(use), std::string::npos) << found[0];
        // The home itself may hold the shape.
        for (const Helper& h : kHelpers)
            if (std::string_view(h.use) == use) {
                EXPECT_TRUE(Copies(h, h.home, text).empty());
            }
    }
}

} // namespace
