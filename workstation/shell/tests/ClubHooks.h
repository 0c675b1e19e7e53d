#pragma once

#include "workstation/community/clubs/ClubPort.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/PosView.h"
#include "workstation/views/TView.h"

namespace olbem::test {

// The hooks `InstallClubs` sets, taken out again: they hold the application, and none may
// outlive the test that installed them.
inline void RemoveClubHooks() {
    PosView::SetUploader(nullptr);
    TView::SetUploadPrompt(nullptr);
    GraphView2::GetServices().uploadDialog = nullptr;
    GraphView2::GetServices().mayUpload = nullptr;
    GetGridWindowServices().upload = nullptr;
    CMainFrame::GetFrameServices().clubs = nullptr;
    clubs::SetClubDialogPort(nullptr);
}

} // namespace olbem::test
