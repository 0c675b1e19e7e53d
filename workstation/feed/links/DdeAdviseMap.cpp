/*
 * Counts, per DDE topic, the conversations open on it and the advise loops running on its items.
 * Conversation handles are turned into a topic key through the injected query, and adding,
 * releasing and removing find their topic that way, while Find goes by the two parts of the name.
 * A topic exists from its first conversation to its last, so AddConversation has to come before
 * AddItem. The first conversation also puts the topic in the shared pending set.
 */
#include "workstation/feed/links/DdeAdviseMap.h"

#include <algorithm>

#include "platform/core/Dde.h"
#include "platform/core/Text.h"

namespace olbem {

bool DdeAdviseMap::Topic::HasItem(const std::string& item) const {
    return m_items.count(NameOf(item)) != 0;
}

int DdeAdviseMap::Topic::Count(const std::string& item) const {
    auto it = m_items.find(NameOf(item));
    return it == m_items.end() ? 0 : it->second;
}

DdeAdviseMap::DdeAdviseMap(ConvInfoQuery query, PendingTopics& pending)
    : m_query(std::move(query)), m_pending(pending) {}

DdeAdviseMap::~DdeAdviseMap() = default;

std::string DdeAdviseMap::KeyOf(const std::string& sPart, const std::string& cPart) {
    return sPart + "|" + cPart;
}

std::string DdeAdviseMap::NameOf(const std::string& name) {
    // Items that differ only in case or after character 28 fall together here and share one count.
    return platform::ToUpper(platform::CharLeft(name, kNameChars));
}

std::optional<std::string> DdeAdviseMap::TopicKey(platform::dde::Conv conv, std::string* sPart,
                                                  std::string* cPart) const {
    auto info = m_query ? m_query(conv) : std::nullopt;
    if (!info)
        return std::nullopt;
    std::string s, c;
    if (!platform::dde::ParseTopic(platform::CharLeft(info->topic, kNameChars), s, c))
        return std::nullopt;
    // The out parts are written on success only, so the caller's strings keep their values when
    // the topic does not parse.
    if (sPart)
        *sPart = s;
    if (cPart)
        *cPart = c;
    return KeyOf(s, c);
}

int DdeAdviseMap::AddConversation(platform::dde::Conv conv) {
    std::string s, c;
    auto key = TopicKey(conv, &s, &c);
    if (!key)
        return 1;
    // operator[] leaves a null pointer under a new key, and that null marks the topic's first
    // conversation. A second one on the same topic finds the pointer set and does not enter
    // m_pending again.
    auto& topic = m_topics[*key];
    if (!topic) {
        topic = std::make_unique<Topic>();
        m_changed = 1;
        m_pending.emplace(s, c);
    }
    topic->m_convs.push_back(conv);
    return 1;
}

std::map<std::string, std::unique_ptr<DdeAdviseMap::Topic>>::iterator
DdeAdviseMap::TopicOf(platform::dde::Conv conv) {
    auto key = TopicKey(conv, nullptr, nullptr);
    return key ? m_topics.find(*key) : m_topics.end();
}

int DdeAdviseMap::AddItem(platform::dde::Conv conv, const std::string& item) {
    auto it = TopicOf(conv);
    if (it == m_topics.end())
        return 0;
    ++it->second->m_items[NameOf(item)];
    return 1;
}

int DdeAdviseMap::ReleaseItem(platform::dde::Conv conv, const std::string& item) {
    auto it = TopicOf(conv);
    if (it == m_topics.end())
        return 0;
    auto& items = it->second->m_items;
    auto entry = items.find(NameOf(item));
    // Two loops on one item count 2: the first release leaves 1, the second reaches 0 and erases
    // the entry, so HasItem turns false.
    if (entry != items.end() && --entry->second <= 0)
        items.erase(entry);
    return 1;
}

int DdeAdviseMap::RemoveConversation(platform::dde::Conv conv) {
    // The topic is found through the query again, so the conversation's information must still be
    // available at this point; without it nothing is removed and the result is 0.
    auto it = TopicOf(conv);
    if (it == m_topics.end())
        return 0;
    auto& convs = it->second->m_convs;
    auto found = std::find(convs.begin(), convs.end(), conv);
    if (found == convs.end())
        return 0;
    convs.erase(found);
    if (convs.empty()) {
        m_topics.erase(it);
        m_changed = 1;
    }
    return 1;
}

DdeAdviseMap::Topic* DdeAdviseMap::Find(const std::string& sPart, const std::string& cPart) const {
    if (m_topics.empty())
        return nullptr;
    auto it = m_topics.find(
        KeyOf(std::string(platform::TrimBlanks(sPart)), std::string(platform::TrimBlanks(cPart))));
    return it == m_topics.end() ? nullptr : it->second.get();
}

void DdeAdviseMap::RemoveAll() {
    m_topics.clear();
}

} // namespace olbem
