/*
 * Shows the spreadsheet dialog over a grid view without blocking and turns it into the view's live
 * link if the user chose one. Open creates the dialog; its OK and Cancel handlers report back, and
 * the report is queued to Ended. Ended takes the dialog out of m_dialog and either drops it or
 * moves it into a DialogSheetLink handed to the core. Open does nothing while there is a dialog in
 * m_dialog or a link in the core.
 */
#include "workstation/views/GridSheetDialog.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/core/Text.h"
#include "platform/gui/Resources.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {

// A live link: the dialog's link, fed with every changed cell while the view lives.
class DialogSheetLink : public GridLink {
public:
    explicit DialogSheetLink(std::unique_ptr<SheetLinkDialog> dialog)
        : m_dialog(std::move(dialog)) {}
    bool WriteCell(int row, int column, const std::string& text) override {
        return m_dialog->SetCell(row, column, text);
    }
    void SetExtent(int rows, int columns) override { m_dialog->ResizeArea(rows, columns); }
    void RewriteHeader() override {
        if (m_dialog->header)
            m_dialog->WriteHeaderRow(0);
    }

private:
    // The closed dialog lives on here because it does the writing; it is destroyed together with
    // the link.
    std::unique_ptr<SheetLinkDialog> m_dialog;
};

} // namespace

// SheetGridHolder has to stay the first base: bases are built in order, and Elink is given a
// reference to `grid`.
SheetLinkDialog::SheetLinkDialog(GridSheetLink::Source source, std::function<void(bool)> ended)
    : SheetGridHolder(std::move(source)), Elink(grid, nullptr), m_ended(std::move(ended)) {}

void SheetLinkDialog::OnOK() {
    Elink::OnOK();
    // Called last, so that the base class has finished closing before the view hears of it.
    if (m_ended)
        m_ended(true);
}

void SheetLinkDialog::OnCancel() {
    Elink::OnCancel();
    if (m_ended)
        m_ended(false);
}

GridSheetDialog::GridSheetDialog(Host host) : m_host(std::move(host)) {}

GridSheetDialog::~GridSheetDialog() = default;

void GridSheetDialog::Open() {
    if (m_host.source.core.Link() != nullptr || m_dialog)
        return;
    // The queue matters because Ended may destroy the dialog, whose handler would still be running
    // in a direct call. Qt drops queued calls of a destroyed context object, so `context` must not
    // outlive this object.
    auto dialog = std::make_unique<SheetLinkDialog>(m_host.source, [this](bool ok) {
        // After the dialog's own handler has returned.
        QMetaObject::invokeMethod(
            m_host.context, [this, ok] { Ended(ok); }, Qt::QueuedConnection);
    });
    const ViewDefinition& def = m_host.source.core.Definition();
    dialog->allowedTypes = Elink::AllowLiveLink;
    // 0x0C covers the flags 0x08 and 0x04, the price and serial columns of the query; either one
    // rules out linking data.
    if (m_host.hasSymbolColumn() && !(def.viewFlags & 0x0C))
        dialog->allowedTypes |= Elink::AllowLinkData;
    if (!dialog->Create())
        return;
    dialog->show();
    m_dialog = std::move(dialog);
}

void GridSheetDialog::Ended(bool ok) {
    // Moved out first, so every return below releases the dialog and leaves Open free to show a
    // new one.
    std::unique_ptr<SheetLinkDialog> dialog = std::move(m_dialog);
    if (!dialog || !ok)
        return;
    if (dialog->IsExcelUnavailable()) {
        // Queued on the application, so the message box runs after this call has returned and does
        // not depend on the view.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                ThemedMessageBoxCaption(Elink::kUnavailable, "Error",
                                        platform::gui::MB_OK | platform::gui::MB_ICONHAND);
            },
            Qt::QueuedConnection);
        return;
    }
    if (dialog->IsWorkbookUnopened()) {
        // The workbook is there all the same: the user may open it by hand.
        std::string text = platform::gui::Resources::LoadStringOr(
            res::IDS_WORKBOOK_UNOPENED, "The workbook %s was written, but no program opened it.");
        platform::ReplaceAll(text, "%s", dialog->WorkbookFile().string());
        const std::string caption = dialog->GetWindowText();
        // The texts are copied because the dialog may be gone by the time the box is shown. There
        // is no return here: an unopened workbook can still become a live link.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [text, caption] { ReportGridDialog(text, caption); },
            Qt::QueuedConnection);
    }
    // With any other link type the dialog is destroyed as this method returns.
    if (dialog->linkType == ExcelLink::LiveLink)
        m_host.source.core.SetLink(std::make_unique<DialogSheetLink>(std::move(dialog)));
}

} // namespace olbem
