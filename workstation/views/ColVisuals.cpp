/*
 * A tool window that shows the visual settings of one column of the bound view and turns clicks
 * into messages to that view. It does not change the column itself: commands, edited texts and
 * dropped colours go out through Send, and Refresh then reads the column back into the controls.
 * Only the column's id is kept, and Column looks the definition up through the view each time.
 */
#include "workstation/views/ColVisuals.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "platform/gui/Messages.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDialogs.h"

namespace olbem {

namespace {

using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

} // namespace

ColVisuals::ColVisuals()
    : VisualsWindow(res::IDD_COL_VISUALS, ColumnVisualsHandles(),
                    {{res::IDC_COL_VISUALS_BACK_SWATCH, res::ID_COLUMNS_BACKGROUND},
                     {res::IDC_COL_VISUALS_TEXT_SWATCH, res::ID_COLUMNS_FOREGROUND}}) {}

// A button's id in its group is its index in kTypeButtons or kAlignButtons. Refresh finds the
// button to check by that id, so the groups must exist before a column is shown.
bool ColVisuals::OnInitDialog() {
    VisualsWindow::OnInitDialog();
    m_types = new QButtonGroup(this);
    m_aligns = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(kTypeButtons[i])))
            m_types->addButton(b, i);
        if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(kAlignButtons[i])))
            m_aligns->addButton(b, i);
    }
    // Hidden until Refresh meets a computed column.
    for (int id : {res::IDC_COL_VISUALS_FORMULA, res::IDC_COL_VISUALS_FORMULA_LABEL})
        if (QWidget* c = GetDlgItem(id))
            c->hide();
    return true;
}

// Looked up anew on each call, so a column the view no longer knows comes back as null instead of
// a stale pointer. Null also means no view is bound.
const ColumnDef* ColVisuals::Column() const {
    VisualsTarget* view = Bound();
    return view != nullptr ? view->TargetColumn(m_column) : nullptr;
}

// The window is created before Refresh touches its controls. A null column stores -1.
void ColVisuals::BindColumn(VisualsTarget* view, const ColumnDef* column) {
    Create();
    Bind(view);
    m_column = column != nullptr ? column->m_id : -1;
    Refresh();
}

// Acts only for the view that is bound now; a call for another one returns false and leaves the
// binding alone.
bool ColVisuals::DetachView(VisualsTarget* view) {
    if (view == nullptr || Bound() != view)
        return false;
    Bind(nullptr);
    m_column = -1;
    Refresh();
    return true;
}

void ColVisuals::Refresh() {
    const ColumnDef* def = Column();
    EnableControls(def != nullptr);
    if (def != nullptr) {
        // An id without a button gives null, and the check marks are then left as they were.
        if (QAbstractButton* b = m_types->button(def->GetNumberKind()))
            b->setChecked(true);
        if (QAbstractButton* b = m_aligns->button(def->m_alignment))
            b->setChecked(true);
        CheckDlgButton(res::IDC_COL_VISUALS_TICK, def->m_tick ? 1 : 0);
        CheckDlgButton(res::IDC_COL_VISUALS_NO_TRANSLATE, def->m_noTranslate ? 1 : 0);
        CheckDlgButton(res::IDC_COL_VISUALS_USE_MONO, def->m_useMono ? 1 : 0);
        SetDlgItemText(res::IDC_COL_VISUALS_HEADER, def->GetLabel(-1));
        // A field starting with '&' is a formula: it is shown in its own edit box, and the caption
        // then carries no field name. The flag is kept for the update button.
        m_computed = !def->m_field.empty() && def->m_field.front() == '&';
        std::string suffix;
        if (m_computed)
            SetDlgItemText(res::IDC_COL_VISUALS_FORMULA, def->m_field);
        else
            suffix = "(" + def->m_field + ")";
        for (int id : {res::IDC_COL_VISUALS_FORMULA, res::IDC_COL_VISUALS_FORMULA_LABEL})
            if (QWidget* c = GetDlgItem(id))
                c->setVisible(m_computed);
        const std::string caption = GetWindowText();
        // The caption is kept up to its first '-', so the previous field's name is replaced:
        // "Column-(A)" with field B becomes "Column-(B)".
        const std::size_t dash = caption.find('-');
        SetWindowText((dash == std::string::npos ? caption : caption.substr(0, dash + 1)) + suffix);
    }
    RepaintSwatches();
}

bool ColVisuals::SwatchColour(int control, std::uint32_t& colour) const {
    const ColumnDef* def = Column();
    if (def == nullptr)
        return false;
    colour = control == res::IDC_COL_VISUALS_BACK_SWATCH ? def->m_backColor : def->m_textColor;
    return true;
}

// Refreshing after the command makes the controls show what the column now holds, whatever the
// click did to the button.
void ColVisuals::SendCommand(std::uint32_t command) {
    Send(platform::gui::WM_COMMAND, command, 0);
    Refresh();
}

// The part and the column share one number, the column in the low byte: column 5 with part 2 gives
// 517. Part 0 is the format, 1 the header and 2 the formula.
void ColVisuals::SendEdit(int part, const std::string& text) {
    // In this process: the view reads the text during the call.
    Send(res::WmColumnDefEdited, WPARAM(m_column + 256 * part), reinterpret_cast<LPARAM>(&text));
}

// Swatch clicks come first because they open the palette even without a column. The other buttons
// handled here need one, and the rest goes to the base class.
LRESULT ColVisuals::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (!Clicked(msg, w))
        return VisualsWindow::WindowProc(msg, w, l);
    const int id = int(w & 0xFFFF);
    if (id == res::IDC_COL_VISUALS_BACK_SWATCH || id == res::IDC_COL_VISUALS_TEXT_SWATCH) {
        ShowColourPalette();
        return 0;
    }
    const ColumnDef* def = Column();
    if (def == nullptr)
        return VisualsWindow::WindowProc(msg, w, l);
    // Both tables follow the order of the button arrays, so one index serves the button and its
    // command.
    static constexpr std::uint32_t types[4] = {res::ID_COLUMNS_TYPE_TEXT, res::CmdVisualsTypeLong,
                                               res::ID_COLUMNS_TYPE_DOUBLE,
                                               res::CmdVisualsTypeDate};
    static constexpr std::uint32_t aligns[4] = {
        res::CmdVisualsAlignDefault, res::ID_COLUMNS_ALIGNMENT_LEFT,
        res::ID_COLUMNS_ALIGNMENT_CENTER, res::ID_COLUMNS_ALIGNMENT_RIGHT};
    for (int i = 0; i < 4; ++i) {
        if (id == kTypeButtons[i]) {
            SendCommand(types[i]);
            return 0;
        }
        if (id == kAlignButtons[i]) {
            SendCommand(aligns[i]);
            return 0;
        }
    }
    switch (id) {
    case res::IDC_COL_VISUALS_TICK:
        SendCommand(res::ID_COLUMNS_TICK);
        return 0;
    case res::IDC_COL_VISUALS_NO_TRANSLATE:
        SendCommand(res::ID_COLUMNS_NOTRANSLATE);
        return 0;
    case res::IDC_COL_VISUALS_USE_MONO:
        SendCommand(res::ID_COLUMNS_USE_MONO);
        return 0;
    case res::IDC_COL_VISUALS_FORMAT: {
        const char kind = FormatKindOfType(def->m_type);
        std::string format;
        // An edit is sent only if the chooser returns true. `def` is not used after this point, as
        // the view may have changed its columns by then.
        if (RunFormatChooser(kind, def->m_format, format, this))
            SendEdit(0, format);
        Refresh();
        return 0;
    }
    case res::IDC_COL_VISUALS_UPDATE: {
        // The texts and the flag are copied before anything is sent, because a Refresh during the
        // first SendEdit would overwrite the controls and m_computed, and the formula typed by the
        // user would be lost.
        const std::string header = GetDlgItemText(res::IDC_COL_VISUALS_HEADER);
        const std::string formula = GetDlgItemText(res::IDC_COL_VISUALS_FORMULA);
        const bool computed = m_computed;
        if (header != def->GetLabel(-1))
            SendEdit(1, header);
        // Looked up again, since the header edit may have led the view to replace or remove the
        // definition.
        def = Column();
        if (def != nullptr && computed && formula != def->m_field)
            SendEdit(2, formula);
        Refresh();
        return 0;
    }
    default:
        return VisualsWindow::WindowProc(msg, w, l);
    }
}

void ColVisuals::OnColourDropped(const Swatch& swatch, std::uint32_t colour) {
    // Packed as in SendEdit, with the swatch's code above the column's low byte.
    Send(res::WmSetVisualAttribute, WPARAM(swatch.code) * 256 + WPARAM(m_column), LPARAM(colour));
}

HandleDrag ColVisuals::DragData(const DragHandle& handle) {
    const ColumnDef* def = Column();
    // Without a column the payload still goes out, with both colours 0.
    if (def == nullptr)
        return HandlePayload(handle, 0, 0);
    // The view puts the column, at its width, into the drag buffer the drop reads.
    if ((handle.groups & 0x0F) != 0)
        Send(res::MsgColumnVisuals, 0, reinterpret_cast<LPARAM>(def));
    return HandlePayload(handle, def->m_backColor, def->m_textColor);
}

} // namespace olbem
