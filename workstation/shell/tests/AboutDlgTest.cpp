#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/tests/Restore.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/AboutDlg.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

TEST(AboutDlgTest, VersionInBothLanguages) {
    const qebtest::AtScopeEnd undoLanguage(
        [] { SwitchResourceLanguage(platform::Language::English); });
    ASSERT_NO_FATAL_FAILURE(test::SetUpProgramWindows(QEB_SHOTS_DIR));
    struct Case {
        platform::Language language;
        const char* text;
        const char* shot;
    };
    const Case cases[] = {
        {platform::Language::English, "Zorvan Internet Version 6.50", "about-en.png"},
        {platform::Language::Arabic, "زورفان إنترنت الإصدار 6.50", "about-ar.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        ASSERT_TRUE(SwitchResourceLanguage(c.language));
        CAboutDlg about(650 / 100.0);
        ASSERT_TRUE(about.Create());
        EXPECT_EQ(about.GetDlgItemText(res::IDC_ABOUTBOX_VERSION_TEXT), c.text);
        EXPECT_DOUBLE_EQ(about.DialogFont().pointSizeF(), 9.0);
        about.show();
        platform::gui::PumpPending();
        // Arabic mirrors the box: the OK button moves to the left half.
        const int okX = about.GetDlgItem(1)->x();
        EXPECT_EQ(okX < about.width() / 2, IsArabic(c.language));
        EXPECT_TRUE(platform::gui::GrabToPng(&about, std::string(QEB_SHOTS_DIR) + "/" + c.shot));
    }
}

} // namespace
} // namespace olbem
