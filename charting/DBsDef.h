#pragma once

#include <string>
#include <vector>

#include "platform/gui/Dialog.h"

namespace vantrel {

class DBs;

// "Database Definition": name, location, logon, template, type, weekend and holidays of a
// definition. The password shows only masked. Add and Del run their holiday statements at
// once and relist; OK stores the rest. Remove ends with OK and m_Remove set.
class DBsDef : public platform::gui::Dialog {
    Q_OBJECT
public:
    enum {
        kTemplate = 3027,
        kTemplateCombo = 3070,
        kName = 3071,
        kBrowse = 3073,
        kUser = 3075,
        kPassword = 3084,
        kRemove = 3086,
        kLocation = 3095,
        kNewHoliday = 3144,
        kAddHoliday = 3145,
        kDelHoliday = 3146,
        kHolidays = 3147,
        kType = 3148,
    };
    // Sunday .. Saturday: weekend bit 1 << i.
    static constexpr int kDayIds[7] = {3153, 3152, 3151, 3150, 3154, 3045, 3149};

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
