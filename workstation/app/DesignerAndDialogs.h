#pragma once

// What the application and the main frame take from the views that are built apart from them:
// the designer's objects (user tool bars, their buttons and views), its hidden document, the
// reports dialog and the column definitions dialog.
namespace olbem {

class COlbemApp;

void InstallDesignerAndDialogs(COlbemApp& app);
// Takes the factories out again (the application goes).
void UninstallDesignerAndDialogs();

} // namespace olbem
