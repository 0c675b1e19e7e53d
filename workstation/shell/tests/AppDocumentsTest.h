#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/tests/ShownMainFrame.h"

namespace olbem::test {

// The application's documents over a plain shown frame, on the program's resources; a test
// opens them from its SetUp and they go in TearDown.
class AppDocumentsTest : public ::testing::Test {
protected:
    void OpenDocuments(int width, int height) {
        platform::gui::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
        m_frame = ShownMainFrame(m_app, width, height);
        m_docs = AppDocuments::Install(m_app);
    }
    void TearDown() override {
        m_frame.reset();
        AppDocuments::Uninstall();
    }

    COlbemApp m_app;
    std::unique_ptr<platform::gui::MDIFrameWnd> m_frame;
    AppDocuments* m_docs = nullptr;
};

} // namespace olbem::test
