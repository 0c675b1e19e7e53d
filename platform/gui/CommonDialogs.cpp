/*
 * Asks the user for a file name, a font or a text to find. File and font requests go to a
 * replaceable chooser or, when none is set, to Qt's dialogs; a picked file name then gets the same
 * path mapping, extension and prompts whichever chooser gave it. The find dialog searches nothing
 * itself: it sends its owner a registered window message with the flags and the text, for a search
 * and when the dialog ends.
 */
#include "platform/gui/CommonDialogs.h"

#include <filesystem>

#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"

namespace platform::gui {

std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::vector<std::string> parts = SplitKeepingEmpty(filter, '|');
    // Texts and patterns alternate: "Text|*.txt|All|*.*||" gives (Text, *.txt) and (All, *.*), and
    // the empty pair after them ends the loop. A last text without a pattern is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty())
            break; // the closing "||"
        out.emplace_back(parts[i], parts[i + 1]);
    }
    return out;
}

namespace {

FileChooser& FileChooserSlot() {
    static FileChooser chooser;
    return chooser;
}

FontChooser& FontChooserSlot() {
    static FontChooser chooser;
    return chooser;
}

std::optional<std::string> QtFileChooser(const FileDialogRequest& r) {
    QStringList filters;
    for (const auto& [text, pattern] : ParseFileFilter(r.filter)) {
        QString p = QString::fromStdString(pattern);
        // Qt separates patterns by spaces: Data with *.csv;*.txt becomes "Data (*.csv *.txt)".
        p.replace(';', ' ');
        filters << QString::fromStdString(text) + " (" + p + ")";
    }
    QFileDialog dialog(r.parent);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(r.open && (r.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
    // The prompt is ours, so it is asked once and the same way under every chooser.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!r.fileName.empty())
        dialog.selectFile(QString::fromStdString(r.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace

FileChooser SetFileChooser(FileChooser chooser) {
    // Moving out leaves the slot unspecified, so it is assigned right after. An empty chooser
    // brings Qt's dialog back, and the returned one lets the caller restore what was set.
    FileChooser previous = std::move(FileChooserSlot());
    FileChooserSlot() = std::move(chooser);
    return previous;
}

std::optional<std::string> GetFileName(const FileDialogRequest& request) {
    const FileChooser& chooser = FileChooserSlot();
    std::optional<std::string> picked = chooser ? chooser(request) : QtFileChooser(request);
    if (!picked || picked->empty())
        return std::nullopt;
    std::optional<std::filesystem::path> path = PathMap::ResolveOrHost(*picked);
    if (!path)
        return std::nullopt;
    // Done before the existence checks, so they look at the final name: with txt as the default,
    // report becomes report.txt, while notes.v2 counts as having an extension and stays.
    if (!request.defaultExtension.empty() && !path->has_extension())
        *path += "." + request.defaultExtension;
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    const bool exists = std::filesystem::exists(*path, ec);
    if (request.open && (request.flags & OFN_FILEMUSTEXIST) && !exists) {
        MessageBox(request.parent, path->filename().string() + "\nFile not found.", "Open",
                   MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    if (!request.open && (request.flags & OFN_OVERWRITEPROMPT) && exists &&
        MessageBox(request.parent,
                   path->filename().string() + " already exists.\nDo you want to replace it?",
                   "Save As", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return std::nullopt;
    return path->string();
}

FontChooser SetFontChooser(FontChooser chooser) {
    FontChooser previous = std::move(FontChooserSlot());
    FontChooserSlot() = std::move(chooser);
    return previous;
}

std::optional<QFont> ChooseFont(const QFont& initial, QWidget* parent) {
    // A set chooser's answer is final, even when it gives no font; Qt's dialog is not tried after
    // it.
    if (const FontChooser& chooser = FontChooserSlot())
        return chooser(initial, parent);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return f;
}

// Messages and clipboard formats share one table, so a name gives the same number in both, or 0
// when it cannot be registered.
std::uint32_t RegisterWindowMessage(const std::string& name) {
    return RegisterClipboardFormat(name);
}

// ---- find dialog ----

FindDialog::FindDialog(Window* owner, const std::string& findWhat, std::uint32_t flags,
                       QWidget* parent)
    : Window(parent ? parent : owner, Qt::Tool), m_owner(owner) {
    // The dialog deletes itself when closed, so it must be created with new and not used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    SetWindowText("Find");
    auto* label = new QLabel(QStringLiteral("Find what:"), this);
    m_text = new QLineEdit(QString::fromStdString(findWhat), this);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    // Both buttons share the group box as parent, which makes them exclusive: checking one clears
    // the other.
    m_up = new QRadioButton(QStringLiteral("Up"), direction);
    m_down = new QRadioButton(QStringLiteral("Down"), direction);
    (flags & FR_DOWN ? m_down : m_up)->setChecked(true);
    auto* dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(m_up);
    dirLayout->addWidget(m_down);
    m_next = new QPushButton(QStringLiteral("Find Next"), this);
    m_next->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_text);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_next);
    buttons->addWidget(cancel);
    auto* left = new QVBoxLayout;
    left->addLayout(row);
    left->addWidget(direction);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addLayout(buttons);
    // Set by hand because the first text went in before textChanged was connected; later changes,
    // SetFindString included, arrive through the signal.
    m_next->setEnabled(!findWhat.empty());
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_next->setEnabled(!t.isEmpty()); });
    connect(m_next, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Close(); });
}

FindDialog::~FindDialog() {
    // An owner that is still there hears of the end once, whatever ended the dialog.
    if (!m_closing)
        Report(FR_DIALOGTERM);
}

std::string FindDialog::GetFindString() const {
    return m_text->text().toStdString();
}

bool FindDialog::SearchDown() const {
    return m_down->isChecked();
}

void FindDialog::SetFindString(const std::string& text) {
    m_text->setText(QString::fromStdString(text));
}

void FindDialog::SetSearchDown(bool down) {
    (down ? m_down : m_up)->setChecked(true);
}

void FindDialog::FindNext() {
    // An empty text sends nothing. Searching up sends FR_FINDNEXT alone, so the owner reads a
    // missing FR_DOWN as up.
    if (!m_text->text().isEmpty())
        Report(FR_FINDNEXT | (SearchDown() ? FR_DOWN : 0));
}

void FindDialog::Close() {
    close();
}

void FindDialog::closeEvent(QCloseEvent* e) {
    if (!m_closing) {
        // Set before the report, so neither a close from inside the owner's handler nor the
        // destructor that follows can report the end again.
        m_closing = true;
        Report(FR_DIALOGTERM);
    }
    Window::closeEvent(e);
}

void FindDialog::Report(std::uint32_t flags) {
    Window* owner = m_owner.data();
    if (!owner)
        return;
    // The request lives on this stack frame and travels as a pointer in the LPARAM, so the handler
    // must copy what it keeps.
    FindReplace request{flags, GetFindString()};
    owner->SendMessage(RegisterWindowMessage(kFindMsgString), 0,
                       reinterpret_cast<LPARAM>(&request));
}

} // namespace platform::gui
