#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QTemporaryDir>

#include <fstream>
#include <optional>

#include "workstation/community/HDia.h"
#include "workstation/community/WebWindows.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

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
        if (c.told) {
            EXPECT_NE(m_told[0].find(*c.told), std::string::npos) << m_told[0];
        }
    }
}

// The program starts without the shared graphics context (it is the costliest part of the
// start); the web engine finds it as its library loads, or it draws without the graphics card.
TEST_F(WebWindowsTest, TheSharedGraphicsContextIsThereWhenTheModuleLoads) {
    // This test program's application object made one, the linked web engine asking for it.
    QOpenGLContext* const atStart = QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
    const std::string probe =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/libolbem-web-probe.so"))
            .toStdString();
    qunsetenv("OLBEM_WEB_PROBE_SHARED");
    SetWebModulePath(probe);
    EXPECT_EQ(Web(), nullptr);
    EXPECT_EQ(qgetenv("OLBEM_WEB_PROBE_SHARED"), "yes");
    QOpenGLContext* const made = QOpenGLContext::globalShareContext();
    EXPECT_NE(made, nullptr);
    // Made once: the next attempt keeps it.
    EXPECT_EQ(Web(), nullptr);
    EXPECT_EQ(QOpenGLContext::globalShareContext(), made);
    EXPECT_EQ(m_told.size(), 2u);
    qt_gl_set_global_share_context(atStart);
}

TEST_F(WebWindowsTest, AnHtmlDialogWithoutTheModuleOpensEmptyAndAnswersNothing) {
    SetWebModulePath(m_dir.filePath(QStringLiteral("missing.so")).toStdString());
    HDia dialog;
    dialog.pageId = res::IDR_CONFIRM;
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
