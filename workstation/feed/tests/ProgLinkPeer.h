#pragma once

// A link thread registered in a hub under a name, connected to a LinkPeer, so that tests read
// exactly what the hub queued, frame by frame.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/tests/LinkPeer.h"
#include "workstation/feed/wire/Listsener.h"

namespace feedtest {

// The 32-bit little-endian number at `at` of a frame's bytes.
inline std::uint32_t Little32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

// A hub the stubs reach while it lives.
struct PublishedHub : olbem::ProgLink {
    PublishedHub() { olbem::SetProgLink(this); }
    ~PublishedHub() override { olbem::SetProgLink(nullptr); }
};

class ProgLinkPeer {
public:
    ProgLinkPeer(olbem::ProgLink& hub, const std::string& name) : m_hub(hub), m_name(name) {
        m_link.SetHost("127.0.0.1");
        m_link.SetPort(m_peer.Port());
        m_link.SetRetryPause(std::chrono::milliseconds(10));
        m_link.Start();
        m_accepted = m_peer.Accept() && WaitConnected(1);
        m_hub.Register(m_name, &m_link);
    }
    ~ProgLinkPeer() {
        m_hub.Register(m_name, nullptr);
        m_link.Stop();
    }
    bool Ready() const { return m_accepted; }
    olbem::Listsener& Link() { return m_link; }
    LinkPeer& Peer() { return m_peer; }
    // The next message the hub queued, "" on time-out.
    std::string Next() {
        std::string m;
        return m_peer.Read(m) == 1 ? m : std::string("<none>");
    }
    // Closes the peer's end and takes the link's next connection.
    bool Reconnect() {
        int before = m_link.Connections();
        m_peer.Close();
        return m_peer.Accept() && WaitConnected(before + 1);
    }

private:
    bool WaitConnected(int connections) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (m_link.IsConnected() && m_link.Connections() >= connections)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    olbem::ProgLink& m_hub;
    std::string m_name;
    LinkPeer m_peer;
    olbem::Listsener m_link;
    bool m_accepted = false;
};

} // namespace feedtest
