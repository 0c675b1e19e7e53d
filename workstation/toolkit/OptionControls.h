#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/gui/Window.h"
#include "workstation/toolkit/ColorPickers.h"

class QEventLoop;

// A drop-down picker of named values: the list shows the current name; a release opens a
// group over it with one box per name, the current one on top; a box's click reports its
// index to the list, which reports (property id, value) to its owner with WmPickerValue.
namespace olbem {

class OptionGroup;

// One owner-painted choice.
class OptionBox : public platform::gui::Window {
    Q_OBJECT

public:
    explicit OptionBox(QWidget* parent = nullptr);
    // On a change the flag is stored and the box redrawn; with notify the parent group hears
    // of the click.
    void Select(bool selected, bool notify);
    bool IsSelected() const { return m_selected; }
    bool IsHot() const { return m_hot; }

    COLORREF m_selectedColor = 0x64FF64;
    COLORREF m_normalColor = 0xC0C0C0;
    COLORREF m_textColor = 0xFF0000;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool m_pressed = false;
    bool m_hot = false;
    bool m_selected = false;
};

// The pop-up of boxes, item height apart, the selected box on top.
class OptionGroup : public platform::gui::Window {
    Q_OBJECT

public:
    // The notification a box sends its group: wParam the box's control id, lParam the box.
    static constexpr std::uint32_t kBoxClicked = 0x004E; // WM_NOTIFY

    OptionGroup();
    ~OptionGroup() override;
    OptionBox* AddItem(const std::string& name, bool selected);
    void SetSelected(OptionBox* box);
    void SetReportWindow(platform::gui::Window* w) { m_report = w; }
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return m_expanded; }
    // The boxes in the order they were added.
    const std::vector<OptionBox*>& Boxes() const { return m_boxes; }
    OptionBox* Selected() const { return m_selected; }
    void RunModal();
    void EndModal();

    int m_itemHeight = 30;
    COLORREF m_boxColor = 0xC0C0C0;
    COLORREF m_textColor = 0xFF0000;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void OnBoxClicked(OptionBox* box);
    void UpdateRegion();

    int m_nextId = 100;
    bool m_expanded = true;
    std::vector<OptionBox*> m_boxes; // children, deleted with the group
    OptionBox* m_selected = nullptr;
    QPointer<platform::gui::Window> m_report;
    PopupLoop m_loop;
};

// The box that shows the current choice.
class OptionList : public platform::gui::Window {
    Q_OBJECT

public:
    explicit OptionList(QWidget* parent = nullptr);
    ~OptionList() override;
    void AddItem(const std::string& name, int value, bool selected);
    void SetPropertyId(int id) { m_propertyId = id; }
    void SetReportWindow(platform::gui::Window* w) { m_report = w; }
    int CurrentIndex() const { return m_current; }
    std::string CurrentName() const;
    OptionGroup* OpenGroup() const { return m_group.get(); }

    int m_itemHeight = 24;
    COLORREF m_textColor = 0xFF0000;
    COLORREF m_color = 0xC0C0C0;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    platform::gui::Window* Report() const;

    bool m_pressed = false;
    bool m_hot = false;
    std::unique_ptr<OptionGroup> m_group;
    std::vector<std::string> m_names;
    std::vector<int> m_values;
    int m_current = -1;
    int m_propertyId = 0;
    QPointer<platform::gui::Window> m_report;
};

} // namespace olbem
