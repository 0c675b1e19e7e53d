/*
 * Gives a session in-memory partners: FakePort answers its questions from maps and logs what it is
 * told as strings, and each connect yields a FakeLink that writes to a RecordedLink. Port and link
 * share that record, so a test can still read it after the session has replaced or destroyed the
 * link. Text for the link comes in the code page and is kept as UTF-8, to compare with plain
 * literals. Dialogs do not answer by themselves: the port stores the callback and the test calls
 * it when it chooses.
 */
#pragma once

// A port without windows for session tests: settings and parameters in maps, the incoming
// list as a deque, dialogs answered by the test, and a link that records what is posted.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"
#include "workstation/feed/session/MarketSession.h"

namespace feedtest {

// What a fake port keeps under the key, as its getters answer: false, the value untouched,
// when it keeps nothing there.
template <class Map>
bool FindValue(const Map& values, const typename Map::key_type& key, std::string& value) {
    auto it = values.find(key);
    if (it == values.end())
        return false;
    // A key stored with an empty string counts as found: the answer is true and the value "".
    value = it->second;
    return true;
}

struct RecordedLink {
    std::vector<std::string> posted; // UTF-8
    std::string loginLine;           // UTF-8
    // Set by the test and read afresh by IsConnected(); the session has to be woken or tick to
    // notice a change.
    bool connected = false;
    bool stopped = false;
    olbem::LinkConfig config;
};

class FakeLink : public olbem::MarketLink {
public:
    explicit FakeLink(std::shared_ptr<RecordedLink> r) : m_r(std::move(r)) {}
    void Post(std::string message) override {
        m_r->posted.push_back(platform::FromCp1256(message));
    }
    void SetLoginLine(std::string line) override { m_r->loginLine = platform::FromCp1256(line); }
    bool IsConnected() const override { return m_r->connected; }
    void Stop() override { m_r->stopped = true; }

private:
    std::shared_ptr<RecordedLink> m_r;
};

class FakePort : public olbem::SessionPort {
public:
    std::map<std::string, std::string> settings;
    std::map<int, std::string> params;
    std::deque<std::string> incoming;
    // Taken by tests that append to `incoming` as the link thread would, and handed on by
    // TakeIncoming.
    std::mutex incomingLock;
    std::vector<std::shared_ptr<RecordedLink>> links; // one per connect
    std::vector<std::string> shown;                   // "caption: text"
    std::vector<std::string> services;                // "command|payload"
    std::vector<std::string> replies;                 // "id|command|reply"
    std::vector<bool> indicator;
    std::string lastTradeTime;
    // Empty until the session asks; a later question replaces the callback.
    std::function<void(bool, olbem::LoginAnswer)> loginAnswer;
    std::function<void(bool, std::string)> passwordAnswer;
    int closed = 0;
    int loginQuestions = 0;
    // Copied into each new link, so it must be set before the session connects.
    bool connectedOnMake = false;
    std::string capabilities;

    // The newest link; needs at least one connect before it. A reference taken earlier keeps
    // pointing at the older record, which `links` holds on to.
    RecordedLink& Link() { return *links.back(); }

    std::unique_ptr<olbem::MarketLink> MakeLink(const olbem::LinkConfig& config) override {
        auto r = std::make_shared<RecordedLink>();
        r->config = config;
        // The first login line comes with the configuration and not through SetLoginLine, so it is
        // recorded here.
        r->loginLine = platform::FromCp1256(config.loginLine);
        r->connected = connectedOnMake;
        links.push_back(r);
        return std::make_unique<FakeLink>(r);
    }
    // The session's own hand-over, so that the pump tests check it and not a copy.
    int TakeIncoming(int max, std::function<void(std::string&&)> out) override {
        return olbem::TakeIncomingFrom(incoming, incomingLock, max, out);
    }
    bool GetSetting(const std::string& name, std::string& value) override {
        return FindValue(settings, name, value);
    }
    bool SetSetting(const std::string& name, const std::string& value) override {
        settings[name] = value;
        return true;
    }
    bool GetParam(int number, std::string& value) override {
        return FindValue(params, number, value);
    }
    // Appears in the login line as [6.50].
    int GetVersionNumber() override { return 650; }
    // A stand-in for the user's sealing store: reversible, and never the clear text.
    std::string SealSecret(const std::string& plain) override {
        // XOR with the same byte undoes itself, so OpenSecret gets the text back with the same
        // step. An empty secret stays empty, without the prefix.
        std::string out = "sealed:";
        for (char c : plain)
            out += char(c ^ 0x5A);
        return plain.empty() ? std::string() : out;
    }
    std::optional<std::string> OpenSecret(const std::string& stored) override {
        // No prefix means not sealed here, which is how a password in the older scrambled form is
        // told apart. "sealed:" alone opens to an empty string.
        if (stored.rfind("sealed:", 0) != 0)
            return std::nullopt;
        std::string out;
        // 7 is the length of "sealed:".
        for (char c : stored.substr(7))
            out += char(c ^ 0x5A);
        return out;
    }
    std::string GetLoginCapabilities() override { return capabilities; }
    long GetSymbolUpdateRef() override { return 4321; }
    void ShowMessage(const std::string& text, const std::string& caption,
                     olbem::MessageIcon icon) override {
        // Indexed by the icon's value, so the order must follow MessageIcon. An entry reads "error
        // Error: Refused": icon, caption, text.
        static const char* const icons[] = {"info", "!", "error", "?"};
        shown.push_back(std::string(icons[static_cast<int>(icon)]) + " " + caption + ": " + text);
    }
    void AskLogin(std::function<void(bool, olbem::LoginAnswer)> done) override {
        ++loginQuestions;
        loginAnswer = std::move(done);
    }
    void AskNewPassword(const std::string&, int, int,
                        std::function<void(bool, std::string)> done) override {
        passwordAnswer = std::move(done);
    }
    // Each call is kept, so a test can see repeats as well as the last state.
    void ShowConnected(bool on) override { indicator.push_back(on); }
    void ShowLastTradeTime(const std::string& text) override { lastTradeTime = text; }
    void CloseMainWindow() override { ++closed; }
    void OnServiceCommand(const std::string& command, const std::string& payload) override {
        services.push_back(command + "|" + payload);
    }
    void RouteReply(long id, const std::string& command, const std::string& reply) override {
        replies.push_back(std::to_string(id) + "|" + command + "|" + reply);
    }
};

} // namespace feedtest
