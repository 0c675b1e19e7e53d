#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <fstream>
#include <optional>

#include "workstation/community/HDia.h"
#include "workstation/community/WebWindows.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

// The windows linked into this program are set aside, so each case sees the program as it is
// before its first web window opens.
class WebWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::SetUpThemedWindows();
        m_linked = LoadedWeb();
        ProvideWebWindows(nullptr);
        SetWebFailureReporter([this](const std::string& why) { m_told.push_back(why); });
    }
    void TearDown() override {
        ProvideWebWindows(m_linked);
        SetWebModulePath({});
        SetWebFailureReporter({});
    }

    WebWindows* m_linked = nullptr;
    std::vector<std::string> m_told;
    QTemporaryDir m_dir;
};

TEST_F(WebWindowsTest, AModuleThatCannotServeIsToldAndNothingIsLoaded) {
    ASSERT_NE(m_linked, nullptr);
    const std::string here = QCoreApplication::applicationDirPath().toStdString();
    const std::string notALibrary = m_dir.filePath(QStringLiteral("libolbem-web.so")).toStdString();
    std::ofstream(notALibrary) << "not a library";
    struct Case {
        std::string path;
        std::optional<std::string> told; // a part of the message, when it is known
    } cases[] = {
        {here + "/no-such-folder/libolbem-web.so", "is missing"},
        {notALibrary, std::nullopt},
        // A real library, but not one that gives the web windows.
        {here + "/libplatform-core.so", "is not the web module"},
    };
    for (const Case& c : cases) {
        m_told.clear();
        SetWebModulePath(c.path);
        EXPECT_EQ(Web(), nullptr) << c.path;
        EXPECT_EQ(LoadedWeb(), nullptr) << c.path;
        ASSERT_EQ(m_told.size(), 1u) << c.path;
        EXPECT_EQ(m_told[0].rfind("The web windows cannot be opened: ", 0), 0u) << m_told[0];
        if (c.told)
            EXPECT_NE(m_told[0].find(*c.told), std::string::npos) << m_told[0];
    }
}

TEST_F(WebWindowsTest, AnHtmlDialogWithoutTheModuleOpensEmptyAndAnswersNothing) {
    SetWebModulePath(m_dir.filePath(QStringLiteral("missing.so")).toStdString());
    HDia dialog;
    dialog.pageId = HDia::kConfirmPage;
    dialog.AddLine("Sender ID|bob");
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    EXPECT_EQ(dialog.GetDocument(), nullptr);
    EXPECT_EQ(m_told.size(), 1u);
    // The page operations end at once, with nothing found.
    std::optional<bool> found;
    dialog.GetValue("*.Main", [&](bool f, const std::string&) { found = f; });
    EXPECT_EQ(found, false);
    dialog.SetValue("*.Prompt", "x");
    EXPECT_EQ(m_told.size(), 1u); // told once, at the opening
    dialog.OnCancel();
    EXPECT_EQ(dialog.Result(), platform::gui::IDCANCEL);
}

} // namespace
} // namespace olbem
