#pragma once

#include <cstdint>

#include "platform/gui/ToolBar.h"

// The plain tool bar of the news, browser and chart frames: the platform bar with the
// frame-bar calls those frames make, and no behaviour of its own.
namespace olbem {

// Bar styles the frames pass (the class library's CBRS_ values).
constexpr std::uint32_t CBRS_ALIGN_TOP = 0x1000;
constexpr std::uint32_t CBRS_TOOLTIPS = 0x0010;
constexpr std::uint32_t CBRS_FLYBY = 0x0800;
constexpr std::uint32_t CBRS_SIZE_DYNAMIC = 0x0400;
constexpr std::uint32_t CBRS_ALIGN_ANY = 0xF000;

class NToolBar : public platform::gui::ToolBarCtrl {
public:
    explicit NToolBar(QWidget* parent = nullptr);
    ~NToolBar() override;

    // Puts the bar in `parent` with the style and control id; false without a parent.
    bool Create(QWidget* parent, std::uint32_t style, int id);
    // The buttons of the tool-bar resource and their images, cut from the bitmap of the same
    // id; false when the resource is missing (the bar keeps what it had).
    bool LoadToolBar(int resourceId);
    void SetBarStyle(std::uint32_t style) { m_barStyle = style; }
    std::uint32_t GetBarStyle() const { return m_barStyle; }
    // The sides the bar may dock to; the frames keep it docked at the top.
    void EnableDocking(std::uint32_t sides) { m_docking = sides; }
    std::uint32_t DockingSides() const { return m_docking; }
    const platform::gui::ImageList& Images() const { return m_images; }

private:
    platform::gui::ImageList m_images;
    std::uint32_t m_barStyle = 0;
    std::uint32_t m_docking = 0;
};

} // namespace olbem
