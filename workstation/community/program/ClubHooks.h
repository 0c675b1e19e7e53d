#pragma once

namespace olbem {

class COlbemApp;

// The program's clubs: the club types registered at start-up, the club commands' dialogs,
// the clubs window of the main frame's Clubs command, and the grid views' upload.
void InstallClubHooks(COlbemApp& app);

} // namespace olbem
