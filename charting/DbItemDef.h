#pragma once

#include <string>

#include "charting/resources/ResourceIds.h"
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
    // The control of each data item, in item order.
    static constexpr int kItemIds[12] = {
        res::IDC_DB_ITEM_VOLUME,    res::IDC_DB_ITEM_CLOSE,       res::IDC_DB_ITEM_OPEN,
        res::IDC_DB_ITEM_HIGH,      res::IDC_DB_ITEM_LOW,         res::IDC_DB_ITEM_ID,
        res::IDC_DB_ITEM_DATE,      res::IDC_DB_ITEM_STOCK_NAME,  res::IDC_DB_ITEM_SYMBOL,
        res::IDC_DB_ITEM_SECTOR_ID, res::IDC_DB_ITEM_SECTOR_NAME, res::IDC_DB_ITEM_UPDATE_REF};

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
