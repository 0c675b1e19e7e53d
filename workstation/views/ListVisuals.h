#pragma once

#include <cstdint>

#include "workstation/views/VisualsWindow.h"

namespace olbem {

class TList;

class ListVisuals : public VisualsWindow {
    Q_OBJECT

public:
    ListVisuals();
    bool OnInitDialog() override;
    void OnOK() override { Release(); }
    void OnCancel() override { Release(); }
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    // The view bound before (the same one too) is told first that it is released.
    void BindList(VisualsTarget* view);
    // True when it was bound to that view (it is not told: it is going away).
    bool ReleaseTarget(VisualsTarget* view);
    void Refresh();
    bool SwatchColour(int control, std::uint32_t& colour) const override;

protected:
    void OnColourDropped(const Swatch& swatch, std::uint32_t colour) override;
    HandleDrag DragData(const DragHandle& handle) override;

private:
    void Release();
    TList* List() const;
    void ChooseFont();

    std::uint32_t m_columnColour[2] = {0, 0};
    int m_spinPosition = 5;
    bool m_refreshing = false;
};

} // namespace olbem
