/*
 * Creates a toolbar under a plain widget, fills it from a resource and checks that refused calls
 * do no harm.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/NToolBar.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;

TEST(NToolBar, LoadsButtonsAndImagesOfTheResource) {
    olbem::test::SetUpThemedWindows();
    QWidget frame;
    NToolBar bar;
    // A bar needs a parent. The refusal leaves the object usable, as the next call creates the
    // same one.
    EXPECT_FALSE(bar.Create(nullptr, CBRS_ALIGN_TOP, 0xE800));
    ASSERT_TRUE(bar.Create(&frame, CBRS_ALIGN_TOP | CBRS_TOOLTIPS, 0xE800));
    EXPECT_EQ(bar.parentWidget(), &frame);
    EXPECT_EQ(bar.GetDlgCtrlID(), 0xE800);
    EXPECT_EQ(bar.GetBarStyle(), CBRS_ALIGN_TOP | CBRS_TOOLTIPS);

    ASSERT_TRUE(bar.LoadToolBar(res::IDR_MAINVIEW));
    EXPECT_GE(bar.CommandToIndex(res::ID_MAINVIEW_COPY), 0);
    EXPECT_EQ(bar.Images().Count(), 6); // the strip of six 16 x 15 cells
    EXPECT_EQ(bar.ImageSize(), QSize(16, 15));

    const int buttons = bar.GetButtonCount();
    // A resource that does not exist is refused, and the buttons already loaded stay.
    EXPECT_FALSE(bar.LoadToolBar(9999));
    EXPECT_EQ(bar.GetButtonCount(), buttons);
}
