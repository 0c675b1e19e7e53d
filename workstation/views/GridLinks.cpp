/*
 * Keeps a view's followers and masters as window handles and handles the messages that change them
 * on both sides. LinkFollower sets up a link, UnlinkAll takes every link down, and TellFollowers
 * passes a symbol on. Handles are looked up again at each send, so a window that can no longer be
 * found is skipped.
 */
#include "workstation/views/GridLinks.h"

#include <algorithm>
#include <string>

#include "platform/gui/Document.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/GridActions.h"

namespace olbem {

namespace {

// Linking the same view twice keeps one entry, so the symbol reaches it once; handle 0 is ignored.
void AddOnce(std::vector<std::uint32_t>& handles, std::uint32_t handle) {
    if (handle != 0 && std::find(handles.begin(), handles.end(), handle) == handles.end())
        handles.push_back(handle);
}

void Remove(std::vector<std::uint32_t>& handles, std::uint32_t handle) {
    handles.erase(std::remove(handles.begin(), handles.end(), handle), handles.end());
}

std::string Described(const platform::gui::View& view) {
    const platform::gui::Document* doc = view.GetDocument();
    return doc ? doc->GetPathName() : std::string();
}

} // namespace

// For both messages wParam 0 adds a link, 1 removes it and 3 appends the view's document path; 2
// goes to a master and builds the whole chain. lParam is a handle for 0 and 1 but a std::string
// pointer for 2 and 3, so the sender must be in the same process. The result is 1 when the request
// was carried out and 0 when it was refused.
std::optional<platform::gui::LRESULT> GridLinks::OnMessage(std::uint32_t msg,
                                                           platform::gui::WPARAM wParam,
                                                           platform::gui::LPARAM lParam) {
    switch (msg) {
    case res::MsgLinkFollower:
        // Links are one level deep: a view with followers follows nobody.
        if (!m_followers.empty())
            return 0;
        // A view's own handle is refused, so it can't follow itself.
        if (wParam == 0 && static_cast<std::uint32_t>(lParam) != m_view.Handle())
            AddOnce(m_masters, static_cast<std::uint32_t>(lParam));
        else if (wParam == 1)
            Remove(m_masters, static_cast<std::uint32_t>(lParam));
        else if (wParam == 3 && lParam != 0)
            *reinterpret_cast<std::string*>(lParam) += Described(m_view);
        else
            return 0;
        return 1;
    case res::MsgLinkMaster:
        // The mirror of the rule above: a view that follows others accepts no followers.
        if (!m_masters.empty())
            return 0;
        if (wParam == 0 && static_cast<std::uint32_t>(lParam) != m_view.Handle()) {
            AddOnce(m_followers, static_cast<std::uint32_t>(lParam));
        } else if (wParam == 1) {
            Remove(m_followers, static_cast<std::uint32_t>(lParam));
        } else if (wParam == 2 && lParam != 0) {
            // A master with path A and followers B and C appends "A>B>C>": each follower adds its
            // own path through code 3, and the separator is added here.
            auto* chain = reinterpret_cast<std::string*>(lParam);
            if (m_followers.empty())
                return 0;
            *chain += Described(m_view) + ">";
            for (std::uint32_t h : m_followers)
                if (platform::gui::Window* w = platform::gui::Window::FromHandle(h)) {
                    w->SendMessage(res::MsgLinkFollower, 3, lParam);
                    *chain += ">";
                }
        } else if (wParam == 3 && lParam != 0) {
            *reinterpret_cast<std::string*>(lParam) += Described(m_view);
        } else {
            return 0;
        }
        return 1;
    default:
        return std::nullopt;
    }
}

void GridLinks::UnlinkAll() {
    // The other side of every link forgets this view before it goes.
    const std::vector<std::uint32_t> followers = std::move(m_followers);
    const std::vector<std::uint32_t> masters = std::move(m_masters);
    m_followers.clear();
    m_masters.clear();
    for (std::uint32_t h : followers)
        if (platform::gui::Window* w = platform::gui::Window::FromHandle(h))
            w->SendMessage(res::MsgLinkFollower, 1, m_view.Handle());
    for (std::uint32_t h : masters)
        if (platform::gui::Window* w = platform::gui::Window::FromHandle(h))
            w->SendMessage(res::MsgLinkMaster, 1, m_view.Handle());
}

void GridLinks::LinkFollower(platform::gui::View& follower) {
    // A view with masters would refuse the second message below, which would leave the link on the
    // follower's side only.
    if (&follower == &m_view || !m_masters.empty())
        return;
    // The follower is asked first because it may refuse; this view records the link only after a
    // 1.
    if (follower.SendMessage(res::MsgLinkFollower, 0, m_view.Handle()) != 1)
        return; // it has followers of its own
    m_view.SendMessage(res::MsgLinkMaster, 0, follower.Handle());
}

void GridLinks::TellFollowers(const std::string& symbol) {
    // A copy is walked because a follower's handler may link or unlink views while the loop runs.
    const std::vector<std::uint32_t> followers = m_followers;
    for (std::uint32_t h : followers)
        if (platform::gui::Window* w = platform::gui::Window::FromHandle(h)) {
            // The handler gets a pointer it can write through, so every follower gets a fresh
            // copy; SendMessage returns before the copy goes out of scope.
            std::string copy = symbol;
            w->SendMessage(res::MsgSymbolSelected, kSelectedCode,
                           reinterpret_cast<platform::gui::LPARAM>(&copy));
        }
}

} // namespace olbem
