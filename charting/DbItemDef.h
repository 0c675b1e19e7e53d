#pragma once

#include <string>

#include "platform/gui/Dialog.h"

namespace vantrel {

class DBsItem;

// "Database Template": the name of a template and, kind by kind, its table or query and the
// column expression of each data item. The kind list switches the kind shown; the shown
// kind's fields go back into the template on a switch and on OK. Remove ends with OK and
// m_Remove set, leaving the template as it was.
class DbItemDef : public platform::gui::Dialog {
    Q_OBJECT
public:
    enum {
        kTemplate = 3026,
        kKinds = 3054,
        kName = 3071,
        kQueryName = 3072,
        kRemove = 3086,
    };
    // The control of each data item, in item order.
    static constexpr int kItemIds[12] = {3077, 3074, 3076, 3079, 3080, 3082,
                                         3078, 3089, 3091, 3083, 3085, 3081};

    explicit DbItemDef(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    // Stores the shown kind and shows another (the kind list's selection).
    void ShowKind(int kind);

    int m_Current = -1;
    DBsItem* m_Item = nullptr; // edited, not owned
    int m_Remove = 0;

private:
    void StoreKind();
};

} // namespace vantrel
