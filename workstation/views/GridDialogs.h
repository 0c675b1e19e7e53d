#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/GridDialogTexts.h"

// The grid views' small dialogs: export settings, find, display format, header and insert
// column. They collect input and hand it back; the calling command does the work.
namespace olbem {

// Runs a grid dialog modally (built first); tests put their own runner in, which gets the
// built dialog and answers as EndDialog would. An empty function restores DoModal. Returns
// the previous runner.
using GridDialogRunner = std::function<int(platform::gui::Dialog&)>;
GridDialogRunner SetGridDialogRunner(GridDialogRunner runner);
int RunGridDialog(platform::gui::Dialog& dialog);

// Where the dialogs report a refused answer (text, caption); a themed message box by default.
using GridDialogReporter = std::function<void(const std::string&, const std::string&)>;
GridDialogReporter SetGridDialogReporter(GridDialogReporter reporter);
void ReportGridDialog(const std::string& text, const std::string& caption);

// Help asked in a plain dialog (F1). No control carries a help context of its own, so a
// top-level dialog sends the main window its help command (57670), unless Shift, Ctrl or
// Alt is held. True when it was sent.
bool OnDialogHelp(const platform::gui::Dialog& dialog, Qt::KeyboardModifiers held);
// F1 anywhere in the dialog (its controls included) asks OnDialogHelp.
void EnableDialogHelp(platform::gui::Dialog& dialog);

// Fills a combo or list box with texts, sorted when its style asks for it (ignoring case);
// each item carries the index of its text.
void FillSorted(platform::gui::Dialog& dialog, int id, const std::vector<std::string>& texts);

class ExportDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit ExportDlg(QWidget* parent = nullptr) : Dialog(res::IDD_EXPORT, parent) {}
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;

    std::string path;
    std::string fieldSeparator = "Comma";
    std::string recordSeparator = "CRLF";
    bool fieldNames = false;
};

// Modeless; Close hides it. Find First and Find Next search the view's column.
class FindDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    // The view's search: the row found from the start or after the current one (`next`) whose
    // cell of the column matches the text (mode 0 holds, 1 begins, 2 equals); -1 none.
    using Finder = std::function<int(bool next, int column, const std::string& text, int mode)>;

    explicit FindDlg(Finder find) : Dialog(res::IDD_FIND, nullptr), m_find(std::move(find)) {}
    bool OnInitDialog() override;
    void OnOK() override { hide(); }
    void OnCancel() override { hide(); }
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    void SetColumn(int column) { m_column = column; }
    int Column() const { return m_column; }
    void SetCaption(const std::string& label, platform::Language language);
    // The row found, -1 none.
    int Search(bool next);

private:
    Finder m_find;
    int m_column = -1;
};

class FormatDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit FormatDlg(const FormatChooser& chooser, QWidget* parent = nullptr)
        : Dialog(res::IDD_FORMAT, parent), m_chooser(chooser) {}
    bool OnInitDialog() override;
    void OnOK() override;
    const std::string& Format() const { return m_format; }

private:
    const FormatChooser& m_chooser;
    std::string m_format;
};

// The display-format chooser: kind 'n' numbers, 'd' dates, 's' text. True and the new
// format on OK.
bool RunFormatChooser(char kind, const std::string& format, std::string& result,
                      QWidget* parent = nullptr);
// The chooser's kind for a column's type (ColumnDef::m_type).
char FormatKindOfType(int type);

class HeadEditDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    static constexpr int kMaxHeader = 30;

    explicit HeadEditDlg(QWidget* parent = nullptr) : Dialog(res::IDD_HEADER, parent) {}
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;

    std::string header;
    std::string formula;
    std::string captionSuffix;
};

class InsertColumnDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit InsertColumnDlg(QWidget* parent = nullptr) : Dialog(res::IDD_INSERT_COLUMN, parent) {}
    bool OnInitDialog() override;
    void OnOK() override;

    std::string table;
    std::vector<std::string> fields;
    // The column library whose labels the list shows, in the interface language.
    std::filesystem::path libraryFile;
    platform::Language language = platform::Language::English;
    const std::string& Result() const { return m_result; }

private:
    std::string m_result;
};

} // namespace olbem
