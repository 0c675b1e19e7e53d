// The grid view's commands that run its dialogs.
#include <filesystem>
#include <system_error>

#include <QLineEdit>
#include <QMdiSubWindow>

#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/WindowStyle.h"
#include "recordsets/records/WRset.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

void GridView::EditHeader() {
    ColumnDef* def = CurrentDef();
    if (def == nullptr)
        return;
    HeadEditDlg dialog(this);
    const std::string header = def->GetLabel(-1);
    const bool computed = !def->m_field.empty() && def->m_field.front() == '&';
    dialog.header = header;
    if (computed)
        dialog.formula = def->m_field;
    else
        dialog.captionSuffix = "(" + def->m_field + ")";
    if (RunGridDialog(dialog) != platform::gui::IDOK)
        return;
    bool changed = false;
    if (dialog.header != header) {
        def->SetHeaderText(dialog.header);
        changed = true;
    }
    if (computed && dialog.formula != def->m_field) {
        def->m_field = dialog.formula;
        changed = true;
    }
    if (!changed)
        return;
    RebuildAndRequery();
    // Closing must ask, as after every other column command.
    MarkModified();
}

void GridView::ChooseFormat() {
    ColumnDef* def = CurrentDef();
    if (def == nullptr)
        return;
    const char kind = FormatKindOfType(def->m_type);
    std::string format;
    if (RunFormatChooser(kind, def->m_format, format, this))
        SetColumnFormat(def->m_id, format);
    MarkModified();
}

void GridView::ShowFind() {
    ColumnDef* def = CurrentDef();
    if (def == nullptr)
        return;
    const int part = platform::StoredLanguage(m_language);
    std::unique_ptr<FindDlg>& dialog = m_find[part];
    if (!dialog) {
        dialog = std::make_unique<FindDlg>(this);
        if (!dialog->Create()) {
            dialog.reset();
            return;
        }
    }
    dialog->SetColumn(def->m_id);
    dialog->SetCaption(def->GetLabel(part), m_language);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    if (QWidget* text = dialog->GetDlgItem(FindDlg::kText))
        text->setFocus();
}

FindDlg* GridView::FindDialog(platform::Language language) const {
    return m_find[platform::StoredLanguage(language)].get();
}

std::vector<std::string> GridView::FieldsNotShown() const {
    std::vector<std::string> fields;
    const kelmora::WRset* set = kelmora::WRset::GetEntity(m_core.Definition().table);
    if (set == nullptr)
        return fields;
    for (int i = 0; i < set->GetColumnCount(); ++i)
        if (const kelmora::ColDef* col = set->GetColumnDef(i);
            col != nullptr && FindColumn(m_core.Definition().columns, col->name) < 0)
            fields.push_back(col->name);
    return fields;
}

void GridView::InsertColumnCommand() {
    if (CurrentDef() == nullptr)
        return;
    InsertColumnDlg dialog(this);
    dialog.table = m_core.Definition().table;
    dialog.fields = FieldsNotShown();
    if (const auto file = platform::PathMap::Resolve(kColumnLibraryFile))
        dialog.libraryFile = *file;
    dialog.language = m_language;
    if (RunGridDialog(dialog) == platform::gui::IDOK)
        InsertColumns(dialog.Result());
}

void GridView::ChooseAlarmSound() {
    ViewDefinition& def = m_core.Definition();
    platform::gui::FileDialogRequest request;
    request.open = true;
    request.filter = "Sound Files (*.wav)|*.wav||";
    request.defaultExtension = "wav";
    request.flags = platform::gui::OFN_FILEMUSTEXIST | platform::gui::OFN_HIDEREADONLY;
    request.parent = this;
    if (const auto current =
            platform::PathMap::Resolve(def.alarmSound, platform::PathMap::Origin::Outside);
        current && !def.alarmSound.empty())
        request.fileName = current->string();
    const std::optional<std::string> chosen = platform::gui::GetFileName(request);
    if (!chosen)
        return;
    // Stored relative to the data root, so that the view file names no host folder.
    std::error_code error;
    const std::filesystem::path root =
        std::filesystem::weakly_canonical(platform::PathMap::Root(), error);
    const std::filesystem::path file = std::filesystem::weakly_canonical(*chosen, error);
    const std::filesystem::path relative = file.lexically_relative(root);
    const std::string name = relative.generic_string();
    if (error || relative.empty() || name.rfind("..", 0) == 0 || relative.is_absolute() ||
        !platform::PathMap::IsUnderRoot(name)) {
        ReportGridDialog("The sound file must lie in the program's data folder:\n" + root.string(),
                         "Alarm Sound");
        return;
    }
    def.alarmSound = name;
    m_alarm.ForgetInterval();
    MarkModified();
}

void GridView::ApplyFixedFrame(bool fixed) {
    constexpr std::uint32_t kFrameBits = 0x21440000; // minimised, maximised, caption part, border
    // The state bits come back through the frame's own state, not as stored bits.
    constexpr std::uint32_t kBorderBits = 0x00440000;
    platform::gui::MDIChildWnd* frame = ParentFrame();
    if (frame == nullptr || parentWidget() != frame)
        return;
    const bool changed = fixed ? platform::gui::ModifyWindowStyle(*frame, kFrameBits, 0)
                               : platform::gui::ModifyWindowStyle(*frame, 0, kBorderBits);
    if (!changed || frame->SubWindow() == nullptr || !frame->isVisible())
        return;
    const int shown =
        frame->IsZoomed() ? platform::gui::SW_SHOWMAXIMIZED : platform::gui::SW_RESTORE;
    frame->ShowWindow(platform::gui::SW_MINIMIZE);
    frame->ShowWindow(shown);
}

void GridView::PlaceWallpaperFrame() {
    platform::gui::MDIChildWnd* frame = ParentFrame();
    QMdiSubWindow* sub = frame != nullptr ? frame->SubWindow() : nullptr;
    if (sub == nullptr || sub->parentWidget() == nullptr || parentWidget() != frame)
        return;
    sub->setGeometry(QRect(QPoint(0, 0), sub->parentWidget()->size()));
    sub->lower();
}

} // namespace olbem
