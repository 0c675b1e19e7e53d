#pragma once

namespace olbem {

class COlbemApp;

// The interactive help monitor of the main frame and its help window over the help pages;
// the application's help requests go to it.
void InstallHelpHooks(COlbemApp& app);

} // namespace olbem
