#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"

class QComboBox;

// The small dialogs of uploads and moderation. Callers set the fields, run the dialog
// modally and read the fields after OK; Cancel leaves them as set.
namespace olbem {

// How a dialog tells the user an entry is refused (text, caption): a stop-icon message box
// unless a test installs its own.
using DialogRefusal = std::function<void(const std::string& text, const std::string& caption)>;
void SetDialogRefusal(DialogRefusal refusal);
bool HasDialogRefusal();

// Folder, type, name and extra text of a user object.
class UploadDlg : public platform::gui::Dialog {
    Q_OBJECT
public:
    explicit UploadDlg(QWidget* parent = nullptr);

    std::string folder = "Zorv";
    std::string type, name, extra;
    int linkMode = 0;

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;

    // The folders of the run, filled from the UObj rows the first time any dialog opens.
    static const std::set<std::string>& Folders();
    // Forgets them (tests).
    static void ResetFolders();
    // The characters a name may not hold.
    static constexpr const char* kSpecialCharacters = "|^&%\"~#./\\(){}[]";
};

// Name and extra text of a club upload; checks nothing.
class Upload2Dlg : public platform::gui::Dialog {
    Q_OBJECT
public:
    explicit Upload2Dlg(QWidget* parent = nullptr);
    int linkMode = 0;
    std::string name, extra;
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    // What was typed is taken before the dialog ends.
    void OnOK() override;
};

// One user id; a caption given replaces the title.
class UserIDDlg : public platform::gui::Dialog {
    Q_OBJECT
public:
    explicit UserIDDlg(QWidget* parent = nullptr);
    std::string caption, userId;
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    // What was typed is taken before the dialog ends.
    void OnOK() override;
};

// Hide, show or remove a shared user object.
class CommMan : public platform::gui::Dialog {
    Q_OBJECT
public:
    explicit CommMan(QWidget* parent = nullptr);
    std::string pageName;
    int remove = 0;
    int showOrHide = 0; // 0 Show, 1 Hide
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    // What was typed is taken before the dialog ends.
    void OnOK() override;
};

} // namespace olbem
