/*
 * Runs the palette tool as a separate process on an emptied folder, then loads the `_Main.thm` it
 * wrote and inspects the result in this process. One test compares the file with
 * MakeDefaultPalette and runs the tool again over an existing file; the other steps through the
 * three themes. Loaded palettes are shared by the whole process, so LoadAlone clears them first
 * and the tests delete them when done.
 */
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/tests/ShellQuote.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/Fixture.h"

namespace {

// Empties `root` and gives the command that runs the tool on it.
std::string ToolCommandOnEmptyRoot(const std::filesystem::path& root) {
    // This happens once, when the command is built. Running the same command again therefore meets
    // the files of the first run, which the first test relies on.
    std::filesystem::remove_all(root);
    // Both paths are quoted for the shell, so spaces in them do no harm. Only standard output is
    // dropped; error text still reaches the test log.
    return qebtest::ShellQuoted(QEB_PALETTE_TOOL) + " --root " +
           qebtest::ShellQuoted(root.string()) + " > /dev/null";
}

// Loads the file as the only palettes.
bool LoadAlone(const std::filesystem::path& file) {
    olbem::RegisterThemeSlots();
    // Removes what earlier tests registered, so that the count and the current palette come from
    // this file alone.
    olbem::DeleteThemePalettes();
    return olbem::LoadThemeFile(file.string());
}

TEST(DefaultPaletteTool, WritesAFileThatLoadsAsTheDefaultAndKeepsAnExistingOne) {
    const auto root = olbem::test::TestRoot() / "tool-root";
    const std::string command = ToolCommandOnEmptyRoot(root);
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto file = root / "_Main.thm";
    ASSERT_TRUE(std::filesystem::exists(file));

    ASSERT_TRUE(LoadAlone(file));
    auto expected = olbem::MakeDefaultPalette();
    olbem::TPalette* loaded = olbem::GetCurrentPalette();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->EntryCount(), expected->EntryCount());
    for (int n = 0; n < expected->EntryCount(); ++n)
        EXPECT_EQ(loaded->GetEntryColor(n), expected->GetEntryColor(n)) << n;
    int size = 0;
    // The return value 1 says the slot was found; the number itself arrives in `size`.
    EXPECT_EQ(loaded->GetIntBySlot(2006, size), 1);
    EXPECT_EQ(size, 80);
    olbem::DeleteThemePalettes();

    // Two arbitrary bytes differ from anything the first run wrote, so an overwrite would show.
    // The tool must also still exit with 0.
    olbem::test::WriteAll(file, {9, 9});
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(olbem::test::ReadAll(file), (olbem::test::Bytes{9, 9})); // left as it was
    std::filesystem::remove_all(root);
}

TEST(DefaultPaletteTool, EachNextThemeStepChangesWhatTheWindowsShowAndComesBackToTheFirst) {
    const auto root = olbem::test::TestRoot() / "tool-root-themes";
    ASSERT_EQ(std::system(ToolCommandOnEmptyRoot(root).c_str()), 0);
    ASSERT_TRUE(LoadAlone(root / "_Main.thm"));
    ASSERT_EQ(olbem::ThemePaletteCount(), 3);
    // The document area, a frame's caption, a grid, a menu, a dialog and the tool bars.
    const int shown[] = {17, 10, 18, 24, 0, 23};
    std::vector<std::vector<std::uint32_t>> seen;
    for (int step = 0; step < 3; ++step) {
        olbem::TPalette* current = olbem::GetCurrentPalette();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(olbem::GetCurrentThemeIndex(), step);
        std::vector<std::uint32_t> colours;
        for (int slot : shown)
            colours.push_back(current->GetEntryColor(slot));
        // Compares slot by slot with every earlier theme, so the last step makes 2 * 6 = 12
        // comparisons.
        for (const auto& earlier : seen)
            for (std::size_t i = 0; i < colours.size(); ++i)
                EXPECT_NE(colours[i], earlier[i]) << "step " << step << " slot " << shown[i];
        seen.push_back(colours);
        int size = 0;
        EXPECT_EQ(current->GetIntBySlot(2006, size), 1);
        EXPECT_EQ(size, 80);
        olbem::SelectNextTheme();
    }
    // Three steps from index 0 go to 1, to 2 and back to 0.
    EXPECT_EQ(olbem::GetCurrentThemeIndex(), 0);
    olbem::DeleteThemePalettes();
    std::filesystem::remove_all(root);
}

} // namespace
