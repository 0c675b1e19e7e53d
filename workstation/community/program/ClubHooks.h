#pragma once

namespace platform::gui {
class Document;
}

namespace olbem {

class AppDocuments;
class COlbemApp;

// The clubs window as the data folder's "Clubx.sel" lays it out; null when the file is
// missing or does not open.
platform::gui::Document* OpenClubsDocument(AppDocuments& docs);

// The program's clubs: the club types registered at start-up, the club commands' dialogs,
// the clubs window of the main frame's Clubs command, and the grid views' upload.
void InstallClubHooks(COlbemApp& app);

} // namespace olbem
