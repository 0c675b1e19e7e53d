#include "charting/ChartDialogs.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "charting/ResSwitch.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;

namespace {

TEST(FuncParamsDialog, OneParameterIndicatorHidesTheSecondEdit) {
    platform::gui::EnsureApplication();
    ASSERT_TRUE(InstallLibraryResources());
    FuncParams d;
    d.m_FuncName = "Rate of Change";
    d.m_Label1 = "Period";
    d.m_Param1 = 10;
    ASSERT_TRUE(d.CreateFromLibrary());
    EXPECT_EQ(d.windowTitle().toStdString(), "Rate of Change Parameters");
    ASSERT_NE(d.GetDlgItem(3047), nullptr);
    EXPECT_FALSE(d.GetDlgItem(3047)->isHidden());
    EXPECT_TRUE(d.GetDlgItem(3048)->isHidden());
    EXPECT_TRUE(d.GetDlgItem(3156)->isHidden());
    EXPECT_EQ(d.GetDlgItemText(3047), "10");
    std::filesystem::create_directories("charting-png");
    EXPECT_TRUE(platform::gui::GrabToPng(&d, "charting-png/func-params.png"));

    d.SetDlgItemText(3047, "12x"); // refused: nothing taken
    d.OnOK();
    EXPECT_EQ(d.m_Param1, 10);
    d.SetDlgItemText(3047, " 14 ");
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
    EXPECT_EQ(limits.GetDlgItemText(3051), "5");
    EXPECT_EQ(limits.IsDlgButtonChecked(3053), 1);
    limits.SetDlgItemText(3050, "75.5");
    limits.CheckDlgButton(3052, 1);
    limits.OnOK();
    EXPECT_EQ(limits.m_Max, 75.5);
    EXPECT_EQ(limits.m_MinFixed, 1);

    Angle angle;
    angle.m_Angle = 90;
    ASSERT_TRUE(angle.CreateFromLibrary());
    EXPECT_EQ(angle.GetDlgItemText(3046), "90");
    angle.SetDlgItemText(3046, "-5");
    angle.OnOK();
    EXPECT_EQ(angle.m_Angle, 90u);
    angle.SetDlgItemText(3046, "270");
    angle.OnOK();
    EXPECT_EQ(angle.m_Angle, 270u);
}

} // namespace
