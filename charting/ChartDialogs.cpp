/*
 * Moves numbers between dialog fields and public members, with one DoDataExchange per dialog
 * serving both directions. OnInitDialog runs it with save false to fill the fields, and OnOK runs
 * it with save true, closing the dialog only when it succeeds. Callers set the members before the
 * dialog is built and read them after OK.
 */
#include "charting/ChartDialogs.h"

#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"
#include "platform/core/Number.h"
#include "platform/gui/Resources.h"

namespace vantrel {

namespace {

bool ExchangeDouble(platform::gui::Dialog& d, int id, double& value, bool save) {
    if (!save)
        return d.SetDlgItemText(id, platform::FormatDouble(value));
    const auto parsed = platform::ParseWholeNumber(d.GetDlgItemText(id));
    // A refused text leaves value as it was.
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

} // namespace

bool LibraryDialog::CreateFromLibrary() {
    ResSwitch s;
    s.Switch();
    return Create();
}

bool LibraryDialog::OnInitDialog() {
    DoDataExchange(false);
    return true;
}

void LibraryDialog::OnOK() {
    if (DoDataExchange(true))
        EndDialog(platform::gui::IDOK);
}

FuncParams::FuncParams(QWidget* parent) : LibraryDialog(res::IDD_FUNC_PARAMS, parent) {}

bool FuncParams::OnInitDialog() {
    SetDlgItemText(res::IDC_FUNC_PARAMS_LABEL_1, m_Label1);
    if (!m_Label2.empty()) {
        // The hidden second edit still takes part in DoDataExchange: m_Param2 is written to it and
        // read back on OK.
        SetDlgItemText(res::IDC_FUNC_PARAMS_LABEL_2, m_Label2);
    } else {
        ShowDlgItems({res::IDC_FUNC_PARAMS_LABEL_2, res::IDC_FUNC_PARAMS_VALUE_2}, false);
    }
    // "%s Parameters", word order as the language has it.
    ResSwitch rs;
    rs.Switch();
    std::string title =
        platform::gui::Resources::LoadStringOr(res::IDS_FUNC_PARAMS_TITLE, "%s Parameters");
    // With m_FuncName "RSI" the title becomes "RSI Parameters"; a text without %s gets the name in
    // front.
    if (const std::size_t at = title.find("%s"); at != std::string::npos)
        title.replace(at, 2, m_FuncName);
    else
        title = m_FuncName + " " + title;
    setWindowTitle(QString::fromStdString(title));
    return LibraryDialog::OnInitDialog();
}

bool FuncParams::DoDataExchange(bool save) {
    // The fields are taken in order, so m_Param1 may already hold its new number when the second
    // field refuses.
    return ExchangeDouble(*this, res::IDC_FUNC_PARAMS_VALUE_1, m_Param1, save) &&
           ExchangeDouble(*this, res::IDC_FUNC_PARAMS_VALUE_2, m_Param2, save);
}

MinMax::MinMax(QWidget* parent) : LibraryDialog(res::IDD_MIN_MAX, parent) {}

bool MinMax::DoDataExchange(bool save) {
    if (!save) {
        CheckDlgButton(res::IDC_MIN_MAX_MIN_FIXED, m_MinFixed);
        CheckDlgButton(res::IDC_MIN_MAX_MAX_FIXED, m_MaxFixed);
    }
    if (!ExchangeDouble(*this, res::IDC_MIN_MAX_MIN, m_Min, save) ||
        !ExchangeDouble(*this, res::IDC_MIN_MAX_MAX, m_Max, save))
        return false;
    // The flags are read only after both limits parse, so a refusal leaves them unchanged.
    if (save) {
        m_MinFixed = IsDlgButtonChecked(res::IDC_MIN_MAX_MIN_FIXED);
        m_MaxFixed = IsDlgButtonChecked(res::IDC_MIN_MAX_MAX_FIXED);
    }
    return true;
}

Angle::Angle(QWidget* parent) : LibraryDialog(res::IDD_ANGLE, parent) {}

bool Angle::DoDataExchange(bool save) {
    if (!save)
        return SetDlgItemText(res::IDC_ANGLE_VALUE, std::to_string(m_Angle));
    const auto parsed = platform::ParseWholeNumber(GetDlgItemText(res::IDC_ANGLE_VALUE));
    // Numbers out of range are refused before the cast; the comparison then refuses fractions, as
    // 12.5 casts to 12.
    if (!parsed || *parsed < 0 || *parsed > 4294967295.0 ||
        *parsed != static_cast<double>(static_cast<unsigned long>(*parsed)))
        return false;
    m_Angle = static_cast<unsigned>(*parsed);
    return true;
}

} // namespace vantrel
