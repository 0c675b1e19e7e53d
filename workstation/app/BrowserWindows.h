#pragma once

namespace olbem {

class COlbemApp;

// The program's browser and news windows: the "Surfer", "CrView" and "NexView" templates get
// their frames and views, and the main frame's web pages open in the browser.
void InstallBrowserWindows(COlbemApp& app);

} // namespace olbem
