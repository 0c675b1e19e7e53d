#pragma once

#include "workstation/resources/ResourceIds.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/Dialog.h"
#include "platform/gui/Window.h"
#include "workstation/toolkit/FormButtons.h"

// The ribbon: a row of tab headers over one page per tab; a page lines its panels up side by
// side; a panel is a form of form buttons with a title strip. The ribbon relays the main
// frame's refresh of the buttons' states and its values for buttons of one command id.
// Nothing in the program builds one; a creator fills the headers and pages.
namespace olbem {

constexpr std::uint32_t WmTabSelected = res::WmTabSelected;
constexpr std::uint32_t WmPanelSized = res::WmPanelSized;

// A form built from a dialog template: a tab header when it has a tab caption, else a panel.
// Its "button" controls become form buttons at the first initial update.
class RForm : public platform::gui::Dialog {
    Q_OBJECT

public:
    static constexpr int kGroupTitleControl = 1018;
    RForm(int templateId, QWidget* parent);

    void OnInitialUpdate();
    int RefreshButtons();
    int SetButtonState(int id, const std::string& value);
    void SetSelected(int selected);
    bool IsSelected() const { return m_selected; }
    bool IsTabHeader() const { return !m_tabCaption.empty(); }
    // English "|" Arabic.
    void SetTabCaption(const std::string& caption, int index) {
        m_tabCaption = caption;
        m_tabIndex = index;
    }
    const std::vector<std::unique_ptr<TButton>>& Buttons() const { return m_buttons; }
    const std::string& GroupTitle() const { return m_groupTitle; }
    // The tip of the form button over `control`: its "x" text by language, at most 79
    // characters; nothing for a control that is no form button or has no tip.
    std::optional<std::string> TooltipFor(const QWidget* control) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    // Tool tips of the form buttons (what the tip control asks with TTN_NEEDTEXTA).
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::string Language(const std::string& englishBarArabic) const;
    void DrawTab(platform::gui::DC& dc);
    void DrawPanel(platform::gui::DC& dc);

    int m_hover = 0;
    std::vector<std::unique_ptr<TButton>> m_buttons;
    std::map<std::string, QRect> m_groups;
    bool m_initialised = false;
    std::string m_tabCaption;
    int m_selected = 0;
    int m_tabIndex = -1;
    std::string m_groupTitle;
};

// A ribbon page: panels placed left to right in control-id order as each reports its size.
class Category : public platform::gui::Window {
    Q_OBJECT

public:
    explicit Category(QWidget* parent = nullptr);
    int RefreshButtons();
    int SetButtonState(int id, const std::string& value);
    void DrawFrame(platform::gui::DC& dc, const QRect& r);

    int m_nextPanelId = 1000;
    platform::gui::COLORREF m_background = 0xA0A0A0;
    platform::gui::COLORREF m_border = 0xFF0000;
    int m_drawFrame = 0;
    int m_gap = 4;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void PlacePanel(int id);
};

class Ribb : public platform::gui::Window {
    Q_OBJECT

public:
    static constexpr int kMaxTabs = 10;
    explicit Ribb(QWidget* parent = nullptr);
    void SelectTab(int index);
    int RefreshButtons();
    int SetButtonState(int id, const std::string& value);
    void OnInitialUpdate();
    int CurrentTab() const { return m_current; }

    std::array<RForm*, kMaxTabs> m_tabs{};     // children; entry i goes with page i
    std::array<Category*, kMaxTabs> m_pages{}; // a null page ends the list
    int m_initialTab = 0;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_current = -1;
};

} // namespace olbem
