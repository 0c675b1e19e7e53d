/*
 * Checks that three dialogs carry values both ways: members set beforehand appear in the controls
 * after CreateFromLibrary, and OnOK copies edited text back into the members. Each test first sets
 * up the GUI application and the library resources, which the dialogs are built from.
 */
#include "charting/ChartDialogs.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;

namespace {

TEST(FuncParamsDialog, OneParameterIndicatorHidesTheSecondEdit) {
    platform::gui::EnsureApplication();
    ASSERT_TRUE(InstallLibraryResources());
    FuncParams d;
    d.m_FuncName = "Rate of Change";
    // No second label or value is set, and the hidden checks below rely on that.
    d.m_Label1 = "Period";
    d.m_Param1 = 10;
    ASSERT_TRUE(d.CreateFromLibrary());
    EXPECT_EQ(d.windowTitle().toStdString(), "Rate of Change Parameters");
    ASSERT_NE(d.GetDlgItem(res::IDC_FUNC_PARAMS_VALUE_1), nullptr);
    // isHidden reads the widget's own hide flag, so it works although the dialog is never shown;
    // isVisible would be false for both edits.
    EXPECT_FALSE(d.GetDlgItem(res::IDC_FUNC_PARAMS_VALUE_1)->isHidden());
    EXPECT_TRUE(d.GetDlgItem(res::IDC_FUNC_PARAMS_VALUE_2)->isHidden());
    EXPECT_TRUE(d.GetDlgItem(res::IDC_FUNC_PARAMS_LABEL_2)->isHidden());
    EXPECT_EQ(d.GetDlgItemText(res::IDC_FUNC_PARAMS_VALUE_1), "10");
    std::filesystem::create_directories("charting-png");
    EXPECT_TRUE(platform::gui::GrabToPng(&d, "charting-png/func-params.png"));

    d.SetDlgItemText(res::IDC_FUNC_PARAMS_VALUE_1, "12x"); // refused: nothing taken
    d.OnOK();
    EXPECT_EQ(d.m_Param1, 10);
    // Surrounding blanks are accepted, and the earlier refusal does not block this OnOK.
    d.SetDlgItemText(res::IDC_FUNC_PARAMS_VALUE_1, " 14 ");
    d.OnOK();
    EXPECT_EQ(d.m_Param1, 14);
}

TEST(LimitsAndAngleDialogs, ExchangeTheirValues) {
    platform::gui::EnsureApplication();
    ASSERT_TRUE(InstallLibraryResources());
    MinMax limits;
    limits.m_Min = 5;
    limits.m_Max = 50;
    limits.m_MaxFixed = 1;
    ASSERT_TRUE(limits.CreateFromLibrary());
    EXPECT_EQ(limits.GetDlgItemText(res::IDC_MIN_MAX_MIN), "5");
    EXPECT_EQ(limits.IsDlgButtonChecked(res::IDC_MIN_MAX_MAX_FIXED), 1);
    // 75.5 is exact in binary, so the equality check below needs no tolerance.
    limits.SetDlgItemText(res::IDC_MIN_MAX_MAX, "75.5");
    limits.CheckDlgButton(res::IDC_MIN_MAX_MIN_FIXED, 1);
    limits.OnOK();
    EXPECT_EQ(limits.m_Max, 75.5);
    EXPECT_EQ(limits.m_MinFixed, 1);

    Angle angle;
    angle.m_Angle = 90;
    ASSERT_TRUE(angle.CreateFromLibrary());
    EXPECT_EQ(angle.GetDlgItemText(res::IDC_ANGLE_VALUE), "90");
    // A negative entry leaves 90 in place.
    angle.SetDlgItemText(res::IDC_ANGLE_VALUE, "-5");
    angle.OnOK();
    EXPECT_EQ(angle.m_Angle, 90u);
    angle.SetDlgItemText(res::IDC_ANGLE_VALUE, "270");
    angle.OnOK();
    EXPECT_EQ(angle.m_Angle, 270u);
}

} // namespace
