// The form button menu's popup and where its commands go. Its own file: filling the resource
// symbol table is for good, and the table's own test looks at it before it is filled.
#include <memory>
#include <vector>

#include <QPushButton>

#include <gtest/gtest.h>

#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/FormButtons.h"
#include "workstation/toolkit/PopupTracker.h"
#include "workstation/toolkit/ResourceSymbols.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

namespace {

// A form button menu over File of the main menu: who owns each popup, what reaches the view.
TEST(FormButtonMenu, WithoutPmThePopupBelongsToTheActiveView) {
    test::SetUpThemedWindows();
    PrepareResourceIdLookup();
    ASSERT_NE(LookupResourceId("IDR_MAINFRAME"), 0);
    platform::gui::MDIFrameWnd main;
    main.resize(500, 400);
    main.show();
    platform::gui::SetMainWnd(&main);
    main.AddCommand(500, [] {});
    std::vector<QWidget*> owners;
    PopupTrackFn previous =
        SetPopupTracker([&](const platform::gui::Menu&, const QPoint&, QWidget* owner, bool) {
            owners.push_back(owner);
            return std::uint32_t(res::ID_FILE_NEW);
        });
    QWidget form;
    std::vector<std::unique_ptr<TButton>> buttons;
    auto add = [&](const char* text) {
        auto* b = new QPushButton(text, &form);
        platform::gui::SetControlId(b, 500);
        b->setGeometry(0, 0, 80, 24);
        buttons.push_back(TButton::CreateForControl(b));
        EXPECT_EQ(buttons.back()->UpdateState(&main), 0);
        EXPECT_EQ(buttons.back()->Routing(), 0);
        return buttons.back().get();
    };
    TButton* toView = add("File|t=m;p=IDR_MAINFRAME;");
    TButton* toMain = add("File|t=m;p=IDR_MAINFRAME;pm=1;");

    // No frame open: the view's menu shows nothing, the main window's still shows.
    toView->Fire();
    EXPECT_TRUE(owners.empty());
    toMain->Fire();
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners.back(), &main);

    auto* child = new platform::gui::MDIChildWnd;
    auto* view = new platform::gui::View(child);
    std::vector<WPARAM> viewCommands;
    view->OnMessage(platform::gui::WM_COMMAND, [&](WPARAM w, LPARAM) {
        viewCommands.push_back(w);
        return LRESULT(1);
    });
    child->SetActiveView(view);
    main.AddChild(child);
    main.MDIActivate(child);
    ASSERT_EQ(main.MDIGetActive(), child);
    toView->Fire();
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners.back(), view);
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return !viewCommands.empty(); }));
    EXPECT_EQ(viewCommands.front(), WPARAM(res::ID_FILE_NEW));
    toMain->Fire();
    ASSERT_EQ(owners.size(), 3u);
    EXPECT_EQ(owners.back(), &main);

    SetPopupTracker(previous);
    platform::gui::SetMainWnd(nullptr);
}

} // namespace
