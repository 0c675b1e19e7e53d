#pragma once

#include <cstdint>
#include <string>

#include "workstation/resources/ResourceIds.h"
#include "workstation/views/VisualsWindow.h"

class QButtonGroup;

namespace olbem {

class ColumnDef;

class ColVisuals : public VisualsWindow {
    Q_OBJECT

public:
    static constexpr int kTypeButtons[4] = {res::IDC_COL_VISUALS_TEXT, res::IDC_COL_VISUALS_INTEGER,
                                            res::IDC_COL_VISUALS_DOUBLE, res::IDC_COL_VISUALS_DATE};
    static constexpr int kAlignButtons[4] = {res::IDC_COL_VISUALS_DEFAULT,
                                             res::IDC_COL_VISUALS_LEFT, res::IDC_COL_VISUALS_CENTER,
                                             res::IDC_COL_VISUALS_RIGHT};

    ColVisuals();
    bool OnInitDialog() override;
    void OnOK() override { hide(); }
    void OnCancel() override { hide(); }
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    // Binds the column of the view (kept by id, so a changed column list cannot leave it
    // pointing at a freed definition) and shows it.
    void BindColumn(VisualsTarget* view, const ColumnDef* column);
    // True when it was bound to that view, which is then forgotten.
    bool DetachView(VisualsTarget* view);
    void Refresh();
    int BoundColumn() const { return m_column; }
    bool SwatchColour(int control, std::uint32_t& colour) const override;

protected:
    void OnColourDropped(const Swatch& swatch, std::uint32_t colour) override;
    HandleDrag DragData(const DragHandle& handle) override;

private:
    const ColumnDef* Column() const;
    void SendCommand(std::uint32_t command);
    void SendEdit(int part, const std::string& text);

    int m_column = -1;
    bool m_computed = false;
    QButtonGroup* m_types = nullptr;
    QButtonGroup* m_aligns = nullptr;
};

} // namespace olbem
