#pragma once

#include <string>
#include <vector>

#include "charting/resources/ResourceIds.h"
#include "platform/gui/Dialog.h"

namespace vantrel {

class DBs;

// "Database Definition": name, location, logon, template, type, weekend and holidays of a
// definition. The password shows only masked. Add and Del run their holiday statements at
// once and relist; OK stores the rest. Remove ends with OK and m_Remove set.
class DBsDef : public platform::gui::Dialog {
    Q_OBJECT
public:
    // Sunday .. Saturday: weekend bit 1 << i.
    static constexpr int kDayIds[7] = {
        res::IDC_DBS_SUNDAY,   res::IDC_DBS_MONDAY, res::IDC_DBS_TUESDAY, res::IDC_DBS_WEDNESDAY,
        res::IDC_DBS_THURSDAY, res::IDC_DBS_FRIDAY, res::IDC_DBS_SATURDAY};

    explicit DBsDef(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnAddHoliday();
    void OnDelHoliday();

    int m_Remove = 0;
    DBs* m_Db = nullptr;                  // edited, not owned
    std::vector<std::string> m_Templates; // the choices of the template combo
    std::string m_NewHoliday;
    std::string m_SelectedHoliday;

private:
    void ListHolidays();
    void OnBrowse();
};

} // namespace vantrel
