#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Dde.h"

// Which DDE conversations advise which topics and items. A topic is a symbol and a number
// ("S<symbol>C<n>"), keyed "<S part>|<C part>". The DDE layer keeps the advise loops of each
// conversation; this registry only tells the poster whether a topic and item are wanted.
// UI thread only.
namespace olbem {

class DdeAdviseMap {
public:
    // Names are read as the DDE instance's conversation information gives them, taken up to
    // this many characters.
    static constexpr std::size_t kNameChars = 28;

    class Topic {
    public:
        // Whether the item (upper-cased, its first 28 characters, as AddItem keeps it) has a
        // count.
        bool HasItem(const std::string& item) const;
        int Count(const std::string& item) const;
        const std::vector<platform::dde::Conv>& Conversations() const { return m_convs; }
        std::size_t ItemCount() const { return m_items.size(); }

    private:
        friend class DdeAdviseMap;
        std::map<std::string, int> m_items; // upper-cased item -> advise loops running
        std::vector<platform::dde::Conv> m_convs;
    };

    // S part and C part of each topic still to serve. A set of pairs, not a map by S part:
    // two numbers of one symbol opened before the next idle both get their first values.
    using PendingTopics = std::set<std::pair<std::string, std::string>>;
    using ConvInfoQuery =
        std::function<std::optional<platform::dde::ConvInfo>(platform::dde::Conv)>;
    // A topic that gets its first conversation is entered in `pending` (the server's topics
    // still to serve), which must outlive the registry.
    DdeAdviseMap(ConvInfoQuery query, PendingTopics& pending);
    ~DdeAdviseMap();
    DdeAdviseMap(const DdeAdviseMap&) = delete;
    DdeAdviseMap& operator=(const DdeAdviseMap&) = delete;

    // 1. A conversation whose topic does not parse registers nothing.
    int AddConversation(platform::dde::Conv conv);
    // 1 when the conversation's topic is registered (the item's count goes up), else 0.
    int AddItem(platform::dde::Conv conv, const std::string& item);
    // 1 when the topic is registered: the count goes down, the item goes at 0; an item
    // without a count is left alone.
    int ReleaseItem(platform::dde::Conv conv, const std::string& item);
    // 1 when the conversation was found in its topic; the last one takes the topic with it.
    int RemoveConversation(platform::dde::Conv conv);
    // Both parts trimmed of blanks first. The topic stays the registry's; it lives until its
    // last conversation is removed.
    Topic* Find(const std::string& sPart, const std::string& cPart) const;
    void RemoveAll();

    bool IsEmpty() const { return m_topics.empty(); }
    std::size_t TopicCount() const { return m_topics.size(); }
    // Set whenever a topic is added or removed.
    int GetChanged() const { return m_changed; }
    void SetChanged(int changed) { m_changed = changed; }

    static std::string KeyOf(const std::string& sPart, const std::string& cPart);
    // The upper-cased first 28 characters: how items and names are kept.
    static std::string NameOf(const std::string& name);

private:
    // The key of the conversation's topic, none when it has no information or no topic.
    std::optional<std::string> TopicKey(platform::dde::Conv conv, std::string* sPart,
                                        std::string* cPart) const;
    // The entry of the conversation's topic; end() when it has none.
    std::map<std::string, std::unique_ptr<Topic>>::iterator TopicOf(platform::dde::Conv conv);

    ConvInfoQuery m_query;
    PendingTopics& m_pending;
    std::map<std::string, std::unique_ptr<Topic>> m_topics;
    int m_changed = 0;
};

} // namespace olbem
