#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Language.h"
#include "workstation/feed/wire/Listsener.h"

namespace kelmora {
class GRset;
}

// What the market session needs of the main frame that owns it, and what it tells the frame.
// The frame implements it with its windows; tests implement it with plain fields. Every call
// comes on the user-interface thread. Texts are UTF-8.
namespace olbem {

// The market link as the session sees it; the frame's port makes one per connect.
class MarketLink {
public:
    virtual ~MarketLink() = default;
    // Appends to the link's outgoing list under the lock (wire bytes, Windows-1256).
    virtual void Post(std::string message) = 0;
    // The first message of every later connection; replaced under the lock.
    virtual void SetLoginLine(std::string line) = 0;
    virtual bool IsConnected() const = 0;
    // Ends the link; the object is deleted afterwards.
    virtual void Stop() = 0;
};

// The answer of the login dialog.
struct LoginAnswer {
    std::string userId;
    std::string password;
    bool changePassword = false;
};

// "File", "FileImg", "DataImg" and "Sink" (any case): replies whose payload is binary, which
// SessionPort::RouteReply passes as the wire bytes.
bool IsBinaryReply(std::string_view command);

enum class MessageIcon { Information, Exclamation, Error, Question };

class SessionPort {
public:
    virtual ~SessionPort() = default;

    // The market link: a link thread over the frame's incoming list and lock (see
    // MakeListsenerLink); null when no link can be made.
    virtual std::unique_ptr<MarketLink> MakeLink(const LinkConfig& config) = 0;
    // Moves at most `max` messages from the incoming list, under the lock, into `out`;
    // gives how many are left.
    virtual int TakeIncoming(int max, std::function<void(std::string&&)> out) = 0;

    // Settings table and application parameters; false when absent.
    virtual bool GetSetting(const std::string& name, std::string& value) = 0;
    virtual bool SetSetting(const std::string& name, const std::string& value) = 0;
    virtual bool GetParam(int number, std::string& value) = 0;
    // The program's version number (M*100 + B*10 + R); only the application knows it.
    virtual int GetVersionNumber() = 0;
    virtual std::string GetLoginCapabilities() { return {}; }
    // Secrets kept in the settings (the remembered password), sealed for the current user.
    // Seal: empty when it cannot be sealed (the secret is then not kept). Open: nothing for a
    // text that is not in the sealed form (one kept only scrambled), empty for a sealed text
    // that does not open. Without a store nothing is kept.
    virtual std::string SealSecret(const std::string& /*plain*/) { return {}; }
    virtual std::optional<std::string> OpenSecret(const std::string& /*stored*/) {
        return std::nullopt;
    }
    // The highest UpdateRef of the local symbol table read at start-up.
    virtual long GetSymbolUpdateRef() { return 0; }

    // Dialogs are asynchronous: the feed keeps flowing while they are open, and the answer
    // runs the rest of the step.
    virtual void ShowMessage(const std::string& text, const std::string& caption,
                             MessageIcon icon) = 0;
    virtual void AskLogin(std::function<void(bool ok, LoginAnswer answer)> done) = 0;
    // Old password as the known one, lengths min..max.
    virtual void AskNewPassword(const std::string& oldPassword, int minLength, int maxLength,
                                std::function<void(bool ok, std::string newPassword)> done) = 0;

    // What the frame shows or does.
    virtual void ShowConnected(bool /*on*/) {}
    virtual void ShowServerTime(const std::string& /*text*/) {}    // item 1018
    virtual void ShowLastTradeTime(const std::string& /*text*/) {} // item 1019; "" clears
    virtual void ShowRepeater(const std::string& /*name*/) {}      // status pane 3
    virtual void ShowUserInfo(const std::string& /*userId*/, int /*kind*/) {}
    virtual void CloseMainWindow() {}
    virtual void OnAllSent(bool /*firstTime*/) {}
    // A new market link was made for `host` (the frame registers it as "Main" in the link hub,
    // installs the upload hook and points the ping thread there), or the link was ended.
    virtual void OnLinkStarted(const std::string& /*host*/) {}
    virtual void OnLinkStopped() {}
    // Commands the session passes on to the services that keep them (chat, user messages,
    // reference data, parameters, pending requests...): the command as received and its
    // payload.
    virtual void OnServiceCommand(const std::string& /*command*/, const std::string& /*payload*/) {}
    // A reply to a pending request: its id and the reply, UTF-8 for "Watch", "Graph" and
    // "G", the wire bytes for the binary "File", "FileImg", "DataImg" and "Sink".
    virtual void RouteReply(long /*id*/, const std::string& /*command*/,
                            const std::string& /*reply*/) {}
    // A server table that another subsystem keeps an eye on was declared.
    virtual void OnTableDeclared(const std::string& /*name*/, int /*id*/) {}
    // The market selector that the market row watch fills: false when the frame has none.
    virtual bool HasMarketCombo() { return false; }
    virtual void AddMarket(int /*id*/, const std::string& /*name*/,
                           const std::string& /*holidays*/) {}
    virtual platform::Language InterfaceLanguage() { return platform::Language::English; }
    // A grouped set the server's tables call for that the application keeps: true when the
    // port took the request, `made` then being the set (null when it could not be grouped).
    // False: the session makes and keeps the set itself.
    virtual bool CreateGroupSet(const std::string& /*name*/, const std::string& /*source*/,
                                const std::string& /*groups*/, const std::string& /*columns*/,
                                const std::string& /*filter*/, kelmora::GRset*& /*made*/) {
        return false;
    }
};

} // namespace olbem
