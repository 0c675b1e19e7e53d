/*
 * Checks, builds and sends user messages, and keeps the received ones for display. Send passes its
 * input through BuildUserMessageLine and hands the line to the send function or, without one, to
 * the hub. OnServerMessage works the other way: it parses the numbered fields, plays the tones for
 * the level and puts the message at the top of the list that TextAt reads.
 */
#include "workstation/feed/requests/UserMessages.h"

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "workstation/feed/requests/ProgLink.h"

namespace olbem {

// `line` is written only when all checks pass. Level 1, user "u7", title "Hi" and text "Call" give
// "Alert:u7|3=Hi|4=Call|".
std::string BuildUserMessageLine(int level, const std::string& userId, const std::string& title,
                                 const std::string& text, std::string& line) {
    if (userId.empty())
        return "Missing User ID";
    if (title.empty())
        return "Missing Title";
    if (text.empty())
        return "Missing Message";
    if (platform::CharLength(userId) > 30 || platform::CharLength(title) > 200 ||
        platform::CharLength(text) > 2000)
        return "Data too long";
    if (userId.find('|') != std::string::npos || title.find('|') != std::string::npos ||
        text.find('|') != std::string::npos)
        return "Character not allowed |";
    // A level other than panic or alert goes out as "Msg".
    const char* word = level == LevelPanic ? "Panic" : level == LevelAlert ? "Alert" : "Msg";
    line = std::string(word) + ":" + userId + "|3=" + title + "|4=" + text + "|";
    return {};
}

std::vector<Tone> MessageTones(int level) {
    std::vector<Tone> tones{{1200, 200}, {800, 200}};
    if (level != LevelNormal)
        tones.push_back({1200, 200});
    // Normal has 2 tones, alert 3 and panic 4. An unknown level such as 5 also gets all 4.
    if (level != LevelAlert && level != LevelNormal)
        tones.push_back({1600, 600});
    return tones;
}

std::string UserMessages::Send(int level, const std::string& userId, const std::string& title,
                               const std::string& text) {
    std::string line;
    std::string error = BuildUserMessageLine(level, userId, title, text, line);
    if (!error.empty())
        return error;
    int queued = 0;
    // A send function gets the line in UTF-8; only the hub path converts it to code page 1256.
    // With neither one, queued stays 0 and the error below is returned.
    if (m_send)
        queued = m_send(line);
    else if (ProgLink* hub = GetProgLink())
        queued = hub->Send("Main", platform::ToCp1256(line));
    if (queued == 0)
        return "Not connected: the message was not sent";
    return {};
}

bool UserMessages::OnServerMessage(const std::string& payload) {
    std::map<int, std::string> f = platform::ParseAllNumberedFields(payload, '|');
    auto sender = f.find(1);
    // The field must be present, but its value may be empty.
    if (sender == f.end())
        return false;
    ReceivedMessage m;
    m.payload = payload;
    m.sender = sender->second;
    m.timeSent = f.count(2) ? f[2] : "";
    m.header = f.count(3) ? f[3] : "";
    m.text = f.count(4) ? f[4] : "";
    m.level = f.count(0) ? static_cast<int>(platform::ReadLong(f[0])) : 0;
    if (m_tones)
        for (const Tone& t : MessageTones(m.level))
            m_tones(t);
    if (m.level != LevelAlert && m.level != LevelNormal && m_show)
        m_show();
    // Inserting at the front moves older rows down by one, so an index is good only until the next
    // message.
    m_received.insert(m_received.begin(), std::move(m));
    return true;
}

std::string UserMessages::TextAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_received.size()))
        return {};
    return m_received[static_cast<std::size_t>(index)].text;
}

} // namespace olbem
