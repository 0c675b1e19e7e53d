#include "charting/ChartDialogs.h"

#include "charting/ResSwitch.h"
#include "platform/core/Number.h"
#include "platform/gui/Resources.h"

namespace vantrel {

namespace {

bool ExchangeDouble(platform::gui::Dialog& d, int id, double& value, bool save) {
    if (!save)
        return d.SetDlgItemText(id, platform::FormatDouble(value));
    const auto parsed = platform::ParseWholeNumber(d.GetDlgItemText(id));
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

bool CreateSwitched(platform::gui::Dialog& d) {
    ResSwitch s;
    s.Switch();
    return d.Create();
}

} // namespace

FuncParams::FuncParams(QWidget* parent) : Dialog(3006, parent) {}

bool FuncParams::CreateFromLibrary() {
    return CreateSwitched(*this);
}

bool FuncParams::OnInitDialog() {
    SetDlgItemText(3155, m_Label1);
    if (!m_Label2.empty()) {
        SetDlgItemText(3156, m_Label2);
    } else {
        for (int id : {3156, 3048})
            if (QWidget* w = GetDlgItem(id))
                w->hide();
    }
    // "%s Parameters", word order as the language has it.
    ResSwitch rs;
    rs.Switch();
    std::string title = platform::gui::Resources::LoadStringOr(3216, "%s Parameters");
    if (const std::size_t at = title.find("%s"); at != std::string::npos)
        title.replace(at, 2, m_FuncName);
    else
        title = m_FuncName + " " + title;
    setWindowTitle(QString::fromStdString(title));
    DoDataExchange(false);
    return true;
}

bool FuncParams::DoDataExchange(bool save) {
    return ExchangeDouble(*this, 3047, m_Param1, save) &&
           ExchangeDouble(*this, 3048, m_Param2, save);
}

void FuncParams::OnOK() {
    if (DoDataExchange(true))
        EndDialog(platform::gui::IDOK);
}

MinMax::MinMax(QWidget* parent) : Dialog(3007, parent) {}

bool MinMax::CreateFromLibrary() {
    if (!CreateSwitched(*this))
        return false;
    DoDataExchange(false);
    return true;
}

bool MinMax::DoDataExchange(bool save) {
    if (!save) {
        CheckDlgButton(3052, m_MinFixed);
        CheckDlgButton(3053, m_MaxFixed);
    }
    if (!ExchangeDouble(*this, 3051, m_Min, save) || !ExchangeDouble(*this, 3050, m_Max, save))
        return false;
    if (save) {
        m_MinFixed = IsDlgButtonChecked(3052);
        m_MaxFixed = IsDlgButtonChecked(3053);
    }
    return true;
}

void MinMax::OnOK() {
    if (DoDataExchange(true))
        EndDialog(platform::gui::IDOK);
}

Angle::Angle(QWidget* parent) : Dialog(3005, parent) {}

bool Angle::CreateFromLibrary() {
    if (!CreateSwitched(*this))
        return false;
    DoDataExchange(false);
    return true;
}

bool Angle::DoDataExchange(bool save) {
    if (!save)
        return SetDlgItemText(3046, std::to_string(m_Angle));
    const auto parsed = platform::ParseWholeNumber(GetDlgItemText(3046));
    if (!parsed || *parsed < 0 || *parsed > 4294967295.0 ||
        *parsed != static_cast<double>(static_cast<unsigned long>(*parsed)))
        return false;
    m_Angle = static_cast<unsigned>(*parsed);
    return true;
}

void Angle::OnOK() {
    if (DoDataExchange(true))
        EndDialog(platform::gui::IDOK);
}

} // namespace vantrel
