#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"

class QTreeWidget;
class QTreeWidgetItem;

// The modeless picker "Stock Sectors": a tree of the market's sectors and, when asked, the
// companies under each. A double click posts the choice to the window it was shown for
// (MsgSectorChosen with the sector code, or MsgCompanyChosen with the company).
namespace olbem {

class Sectors : public platform::gui::Dialog {
    Q_OBJECT

public:
    struct Entry {
        std::string name;
        std::string text;
        int code = 0;
        int value = 0;
        int sectorCode = -1;
    };

    explicit Sectors(QWidget* parent = nullptr);
    ~Sectors() override;

    int AddSector(const std::string& name, int code);
    int AddCompany(const std::string& name, const std::string& text, int value, int sectorCode);
    // Sectors as sorted root items; companies as sorted children of their sector (a company
    // whose sector is not in the tree is left out).
    void FillSectorTree();
    void FillCompanyTree();
    QTreeWidgetItem* FindSectorItem(int code) const;
    static QTreeWidgetItem* FirstSelectedChild(QTreeWidgetItem* item);
    // The target is a window's handle (Window::Handle): a target gone since is posted nothing.
    void ShowFor(std::uint32_t targetHandle, bool companies);
    // A company's number from its symbol id: all digits (at most 9), else none.
    static std::optional<long> CompanyNumber(const std::string& symbolId);
    // The double click: at most one choice posted; false when nothing was.
    bool OnTreeDoubleClick();

    QTreeWidget* Tree() const;
    bool CompaniesMode() const { return m_companies; }
    std::uint32_t Target() const { return m_target; }
    static const Entry* EntryOf(const QTreeWidgetItem* item);

protected:
    bool OnInitDialog() override;

private:
    std::vector<std::unique_ptr<Entry>> m_sectors;
    std::vector<std::unique_ptr<Entry>> m_companies_;
    bool m_companies = false;
    std::uint32_t m_target = 0;
};

} // namespace olbem
