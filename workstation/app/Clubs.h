#pragma once

#include "platform/core/Language.h"

namespace platform::gui {
class Document;
}

namespace olbem {

class AppDocuments;
class COlbemApp;

// The clubs window as the data folder's "Clubx.sel" lays it out, captioned as the clubs
// window in the language given; null when the file is missing or does not open.
platform::gui::Document*
OpenClubsDocument(AppDocuments& docs, platform::Language language = platform::Language::English);

// The program's clubs: the club types registered at start-up, the club commands' dialogs,
// the clubs window of the main frame's Clubs command, and the grid views' upload.
void InstallClubs(COlbemApp& app);

} // namespace olbem
