#pragma once

namespace olbem {

// Makes the toolkit's context menus (lists, titles, bars) owner-drawn pop-ups tracked by
// TrackGMenuPopup; until then they are plain Qt menus. The program calls it once its main
// window exists.
void InstallOwnerDrawnPopups();

} // namespace olbem
