#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// User messages through the market server. Texts are UTF-8 here.
//   sent      "<Panic|Alert|Msg>:<user id>|3=<title>|4=<text>|"
//   received  numbered fields, each "<n>=<value>|": 0 level, 1 sender, 2 time sent,
//             3 header, 4 text
// '|' ends a field, so a typed '|' could add or override fields: it is refused.
namespace olbem {

enum UserMessageLevel { LevelPanic = 0, LevelAlert = 1, LevelNormal = 2 };

// "" and the line, or the error the user sees ("Missing User ID", "Missing Title",
// "Missing Message", "Data too long", "Character not allowed |"), checked in that order.
std::string BuildUserMessageLine(int level, const std::string& userId, const std::string& title,
                                 const std::string& text, std::string& line);

struct Tone {
    int hz;
    int ms;
    bool operator==(const Tone&) const = default;
};
// 1200/200, 800/200; unless normal also 1200/200; unless alert or normal also 1600/600.
std::vector<Tone> MessageTones(int level);

struct ReceivedMessage {
    std::string payload; // as received
    std::string sender, timeSent, header, text;
    int level = 0;
};

// The model behind the messages dialog: the session's received messages, newest first, and
// the checks and line of a message to send.
class UserMessages {
public:
    using SendFunction = std::function<int(const std::string& line)>;
    using ToneFunction = std::function<void(const Tone&)>;
    using ShowFunction = std::function<void()>;

    // Without a send function lines go to the hub's "Main" link.
    void SetSend(SendFunction send) { m_send = std::move(send); }
    void SetTones(ToneFunction tones) { m_tones = std::move(tones); }
    void SetShow(ShowFunction show) { m_show = std::move(show); }

    // "" when sent, else the error shown (nothing sent then).
    std::string Send(int level, const std::string& userId, const std::string& title,
                     const std::string& text);
    // Takes one "Msg" payload; false (and no sound) without a sender.
    bool OnServerMessage(const std::string& payload);

    const std::vector<ReceivedMessage>& Received() const { return m_received; }
    // The text of the row at the index, "" outside the list.
    std::string TextAt(int index) const;

private:
    std::vector<ReceivedMessage> m_received; // index 0 = the top row
    SendFunction m_send;
    ToneFunction m_tones;
    ShowFunction m_show;
};

} // namespace olbem
