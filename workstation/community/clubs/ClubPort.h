#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the club commands ask of the windows: dialogs, message boxes, the chat and the vote
// window. The commands hold no window code; the program installs a port over its dialogs and
// tests install one with scripted answers. Without a port every command does nothing.
namespace platform {
class MessageTarget;
}

namespace olbem::clubs {

class ClubObj;

struct Upload2Fields {
    int linkMode = 0; // enables the extra field
    std::string name;
    std::string extra;
};

struct ComposedText {
    std::string title;
    std::string text;      // as the dialog gives it (rich)
    std::string plainText; // the same without markup
};

// The vote window's content: form lines, and the statement whose last "%s" the window
// replaces with the chosen option number.
struct VoteWindow {
    long itemId = 0;
    int optionCount = 0;
    std::vector<std::string> lines;
    std::string statement;
    std::string caption;
};

class ClubDialogPort {
public:
    virtual ~ClubDialogPort() = default;
    // An existing file chosen with the filter; false when cancelled.
    virtual bool OpenFile(const std::string& filter, std::string& path) = 0;
    virtual bool RunUpload2(Upload2Fields& fields) = 0;
    // The user id dialog; an empty caption keeps the dialog's own.
    virtual bool RunUserId(const std::string& caption, std::string& userId) = 0;
    virtual bool ComposeText(ComposedText& text) = 0;
    // A stop-icon message box.
    virtual void ShowStop(const std::string& text) = 0;
    // Asks the main window to open a chat with the user.
    virtual void OpenChat(const std::string& userName) = 0;
    // The notes dialog: two texts, edited in place.
    virtual bool RunNotes(std::string& english, std::string& arabic) {
        (void)english;
        (void)arabic;
        return false;
    }
    // The HTML form of a new vote: its lines in, the collected values out.
    virtual bool RunVoteForm(const std::vector<std::string>& lines,
                             std::map<std::string, std::string>& values) {
        (void)lines;
        (void)values;
        return false;
    }
    // The modeless vote window; it keeps its own reference to the item.
    virtual void OpenVoteWindow(const VoteWindow& window, ClubObj& item) {
        (void)window;
        (void)item;
    }
    // Where completed downloads of items go (the main window); null sends none.
    virtual platform::MessageTarget* MainWindow() { return nullptr; }
};

// Installed by the owner while it lives; null removes it.
void SetClubDialogPort(ClubDialogPort* port);
ClubDialogPort* GetClubDialogPort();

} // namespace olbem::clubs
