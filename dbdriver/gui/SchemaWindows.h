#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QPointer>

#include "dbdriver/OObj.h"
#include "dbdriver/SchemaDialogs.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Language.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ListCtrl.h"

namespace platform {
class SharedLibrary;
}

// The driver's dialogs as windows, from the driver's own resource files (Sorbix.rsc, or
// Sorbix-ar.rsc for Arabic, beside the program), over the dialog state of the core. The
// program installs them in the loaded driver with InstallSchemaWindows.
namespace sorbix::gui {

// A report list with optional check boxes in the first column (the state image bits: 1 is
// unchecked, 2 checked), reporting item changes and double clicks to its owner.
class SchemaList : public platform::gui::ListCtrl {
    Q_OBJECT

public:
    static constexpr std::uint32_t kStateImageMask = 0xF000;
    static constexpr std::uint32_t kUnchecked = 0x1000, kChecked = 0x2000;

    explicit SchemaList(QWidget* parent = nullptr);

    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const { return m_checkBoxes; }
    bool GetCheck(int item) const;
    void SetCheck(int item, bool checked);
    // The box of an item in viewport coordinates (empty without check boxes).
    QRect CheckBoxRect(int item) const;

    std::function<void(int item, std::uint32_t oldState, std::uint32_t newState)> onItemChanged;
    std::function<void(int item)> onDoubleClick;

protected:
    void DrawItem(platform::gui::DC& dc, const platform::gui::ListDrawItem& item) override;
    void OnItemChanged(int item, std::uint32_t oldState, std::uint32_t newState) override;
    void OnClick(const QPoint& p) override;
    void OnDblClick(const QPoint& p) override;

private:
    bool m_checkBoxes = false;
};

// Fetch's object selection (template 131).
class SelectionWindow : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit SelectionWindow(Selection& selection);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Selection& m_selection;
};

// MakeState's choices (template 153).
class SelStateWindow : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit SelStateWindow(SelState& state);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    SelState& m_state;
};

// The copy-table column mapping (template 1000). The lists mirror the dialog's rows; every
// user action goes through the dialog's operations and the lists are refreshed from it.
class CopyTableWindow : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit CopyTableWindow(CopyTableDlg& dialog);
    bool OnInitDialog() override;
    void OnOK() override;
    platform::gui::LRESULT DefWindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                         platform::gui::LPARAM lParam) override;

    SchemaList* List(int id) const;

protected:
    QWidget* CreateControl(const platform::gui::ControlTemplate& item) override;

private:
    void Refresh();
    void MapSelected();

    CopyTableDlg& m_dialog;
    bool m_refreshing = false;
};

// The hook the driver calls: each dialog modal, errors in a message box, progress by
// dispatching the pending events once.
class SchemaWindows : public SchemaUi {
public:
    std::int32_t ShowSelection(Selection& selection) override;
    std::int32_t ShowSelState(SelState& state) override;
    std::int32_t RunCopyTable(CopyTableDlg& dialog) override;
    void ReportError(const std::string& text) override;
    void PumpMessages() override;
};

// The message target Fetch posts its progress to: each message goes on to the window, held
// weakly, so a window closed meanwhile receives nothing.
class FetchProgress : public platform::MessageTarget {
public:
    explicit FetchProgress(platform::gui::Window* window) : m_window(window) {}
    void OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    QPointer<platform::gui::Window> m_window;
};

// Which of the two resource files the windows are built from.
void SetSchemaWindowsLanguage(platform::Language language);
platform::Language SchemaWindowsLanguage();
// Registers the windows with a loaded driver (its extra export); false when it has none.
bool InstallSchemaWindows(platform::SharedLibrary& driver);
void UninstallSchemaWindows(platform::SharedLibrary& driver);

// AddToList's rows into a report list.
class ListSink : public SchemaListSink {
public:
    explicit ListSink(platform::gui::ListCtrl& list) : m_list(list) {}
    int ColumnCount() const override;
    std::string HeaderText(int column) const override;
    int AppendRow(const std::string& text, OObj* data) override;
    void SetCell(int row, int column, const std::string& text) override;

private:
    platform::gui::ListCtrl& m_list;
};

} // namespace sorbix::gui
