#pragma once

#include "workstation/shell/OlbemDoc.h"
#include "workstation/views/TView.h"

// The navigator template's view, archived through its document, and the application's side of
// what it asks (opening documents, the server's user objects, the document types for Fill).
namespace olbem {

class AppDocuments;

class TreeDocView : public TView, public DocArchiver {
public:
    void SerializeForDocument(platform::Archive& ar) override { Serialize(ar); }
};

// Sets the navigators' services over the application's documents.
void InstallTreeServices(AppDocuments& docs);

} // namespace olbem
