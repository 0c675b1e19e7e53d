#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/View.h"

namespace olbem {

// A grid view's links to other views, by window handle, one level deep: the followers take
// its selected symbol; a view that follows others has no followers of its own.
class GridLinks {
public:
    // Of the view it links: its handle, messages and document are all a link needs.
    explicit GridLinks(platform::gui::View& view) : m_view(view) {}

    const std::vector<std::uint32_t>& Followers() const { return m_followers; }
    const std::vector<std::uint32_t>& Masters() const { return m_masters; }
    // Makes `follower` follow the view's selection.
    void LinkFollower(platform::gui::View& follower);
    // Both sides of every link forget it; the view is going.
    void UnlinkAll();
    // The link messages between views; nullopt for any other message.
    std::optional<platform::gui::LRESULT> OnMessage(std::uint32_t msg, platform::gui::WPARAM wParam,
                                                    platform::gui::LPARAM lParam);
    void TellFollowers(const std::string& symbol);

private:
    platform::gui::View& m_view;
    std::vector<std::uint32_t> m_followers, m_masters;
};

} // namespace olbem
