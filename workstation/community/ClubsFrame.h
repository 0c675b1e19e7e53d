#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Language.h"
#include "workstation/toolkit/TMDIChildWnd.h"

// The clubs window in a plain child frame: the clubs list beside members, item types and
// items, each a ComView, and the frame relaying WmViewLink to every pane.
namespace olbem {

class ComView;

class ClubsFrame : public TMDIChildWnd {
    Q_OBJECT
public:
    explicit ClubsFrame(QWidget* parent = nullptr);
    ~ClubsFrame() override;

    // Builds the four panes from the default definitions and opens their queries.
    void Build(platform::Language language);

    ComView* Clubs() const { return m_panes[0]; }
    ComView* Members() const { return m_panes[1]; }
    ComView* Types() const { return m_panes[2]; }
    ComView* Items() const { return m_panes[3]; }
    const std::array<ComView*, 4>& Panes() const { return m_panes; }

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

    // The view file of each default pane: options, table and the columns shown.
    static std::vector<std::uint8_t> PaneDefinition(int pane);
    // The clubs window's caption, whichever frame holds its panes.
    static std::string Caption(platform::Language language);

private:
    std::array<ComView*, 4> m_panes{};
};

} // namespace olbem
