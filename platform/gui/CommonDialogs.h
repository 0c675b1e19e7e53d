#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QPointer>

#include "platform/gui/Window.h"

class QLineEdit;
class QRadioButton;
class QPushButton;

// The platform's common dialogs in the shape callers expect: open and save file dialogs with
// "Text|*.ext||" filters, the font dialog and the modeless find dialog. Each modal one goes
// through a chooser that tests replace; the default is Qt's dialog. UI thread only.
namespace platform::gui {

// ---- file dialogs ----
constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
constexpr std::uint32_t OFN_HIDEREADONLY = 0x00000004;
constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x00001000;

struct FileDialogRequest {
    bool open = true;
    std::string filter;           // "Text|*.ext|Other|*.x;*.y||"
    std::string defaultExtension; // without the dot; added to a name that has none
    std::string fileName;         // initial name
    std::uint32_t flags = 0;
    QWidget* parent = nullptr;
};

// The pairs of a "Text|pattern|...||" filter, in order; a trailing unpaired text is dropped.
std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter);

// A chooser answers the host path picked, or nothing when cancelled. The default shows
// QFileDialog; an empty function restores it. Returns the previous chooser.
using FileChooser = std::function<std::optional<std::string>(const FileDialogRequest&)>;
FileChooser SetFileChooser(FileChooser chooser);

// Asks through the chooser, then applies what the flags promise: the default extension to a
// name without one, "must exist" refusing a missing file, and the overwrite prompt (a yes/no
// message box) for an existing one on save. Nothing when cancelled or refused. The answer is
// a host path; a logical name ("c:\qeb\...") given by the chooser is resolved through
// PathMap.
std::optional<std::string> GetFileName(const FileDialogRequest& request);

// ---- font dialog ----
// Answers the chosen font, or nothing when cancelled. The default shows QFontDialog.
using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;
FontChooser SetFontChooser(FontChooser chooser);
std::optional<QFont> ChooseFont(const QFont& initial, QWidget* parent);

// ---- registered window messages ----
// The same name gives the same number in the process (the atom table clipboard formats use).
std::uint32_t RegisterWindowMessage(const std::string& name);

// ---- find dialog ----
constexpr std::uint32_t FR_DOWN = 0x00000001;
constexpr std::uint32_t FR_WHOLEWORD = 0x00000002;
constexpr std::uint32_t FR_MATCHCASE = 0x00000004;
constexpr std::uint32_t FR_FINDNEXT = 0x00000008;
constexpr std::uint32_t FR_DIALOGTERM = 0x00000040;
constexpr char kFindMsgString[] = "commdlg_FindReplace";

// What the find dialog reports: lParam of the registered message points to it.
struct FindReplace {
    std::uint32_t flags = 0;
    std::string findWhat;
};

// The modeless find dialog (find only): a text, the direction and Find Next. It sends the
// registered "commdlg_FindReplace" message to its owner with the request at each Find Next
// (FR_FINDNEXT) and once when it closes (FR_DIALOGTERM), after which it deletes itself. It
// stands over `parent` (the owner when none is given).
class FindDialog : public Window {
    Q_OBJECT

public:
    FindDialog(Window* owner, const std::string& findWhat, std::uint32_t flags,
               QWidget* parent = nullptr);
    ~FindDialog() override;

    std::string GetFindString() const;
    bool SearchDown() const;
    // As the buttons do.
    void FindNext();
    void Close();
    void SetFindString(const std::string& text);
    void SetSearchDown(bool down);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Report(std::uint32_t flags);
    QPointer<Window> m_owner;
    QLineEdit* m_text = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_next = nullptr;
    bool m_closing = false;
};

} // namespace platform::gui
