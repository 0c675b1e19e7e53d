#pragma once

#include <string>

#include "platform/gui/Dialog.h"

// A dialog member and its control, one way or the other: into the member when `save`, else
// into the control. Header-only, for the dialogs of every folder above the feed.
namespace olbem {

inline void ExchangeText(platform::gui::Dialog& dialog, int id, std::string& member, bool save) {
    if (save)
        member = dialog.GetDlgItemText(id);
    else
        dialog.SetDlgItemText(id, member);
}

inline void ExchangeCheck(platform::gui::Dialog& dialog, int id, int& member, bool save) {
    if (save)
        member = dialog.IsDlgButtonChecked(id);
    else
        dialog.CheckDlgButton(id, member);
}

} // namespace olbem
