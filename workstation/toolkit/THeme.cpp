/*
 * Keeps named colour styles in memory, resolves names in them, and moves the whole set to and from
 * one file. Loading and saving go through THemes::Serialize, which works record by record with
 * THeme::Serialize. A Theme puts its section before a name and passes the lookup on to the THeme
 * it points to. THemes holds the styles in a map and their order of arrival in a vector, and the
 * two must name the same styles.
 */
#include "workstation/toolkit/THeme.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/core/ArchiveFields.h"
#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "workstation/toolkit/ArchiveRecords.h"

namespace olbem {

void THeme::Serialize(platform::Archive& ar) {
    platform::SerializeFields(ar, m_name);
    m_properties.Serialize(ar);
}

PropDef* THeme::Lookup(const std::string& name, int& out) const {
    // Iterative, with the names followed, so a loop or a long chain ends without recursion.
    std::set<std::string> seen;
    std::string current = name;
    while (true) {
        if (!seen.insert(current).second)
            return nullptr;
        PropDef* d = m_properties.Find(current);
        if (!d)
            return nullptr;
        // Only an entry of type 0 and flags 0 is a reference: "@Cat.BgCol" goes on with
        // "Cat.BgCol", any other value ends the search.
        if (d->m_type == 0 && d->m_flags == 0 && !d->m_value.empty() && d->m_value[0] == '@') {
            current = d->m_value.substr(1);
            continue;
        }
        out = int(HexValue(d->m_value));
        return d;
    }
}

THeme* THemes::Find(const std::string& name, bool create) {
    auto it = m_styles.find(name);
    if (it != m_styles.end())
        return it->second.get();
    if (!create)
        return nullptr;
    auto style = std::make_unique<THeme>();
    style->SetName(name);
    // Taken before the move; the object stays at this address while the map owns it.
    THeme* raw = style.get();
    m_styles.emplace(name, std::move(style));
    m_order.push_back(name);
    return raw;
}

int THemes::GetNames(std::list<std::string>& list) const {
    for (const std::string& n : m_order)
        list.push_back(n);
    return int(m_order.size());
}

void THemes::RemoveAll() {
    m_styles.clear();
    m_order.clear();
}

void THemes::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_current);
        ar.WriteLong(std::int32_t(m_order.size()));
        for (const std::string& n : m_order)
            m_styles[n]->Serialize(ar);
        return;
    }
    // Held back until ReadRecords returns, so a read that throws leaves the old current name.
    std::string current = ar.ReadString();
    // A style takes at least a name byte and a property count.
    std::vector<std::unique_ptr<THeme>> read = ReadRecords<THeme>(ar, 5, "style");
    m_current = current;
    for (auto& style : read) {
        std::string name = style->Name();
        // A replaced name keeps its place in m_order. Pointers to the old THeme, such as a
        // Theme's, end here and must be set again.
        if (m_styles.count(name))
            m_styles[name] = std::move(style); // replaced; the old style goes with it
        else {
            m_styles.emplace(name, std::move(style));
            m_order.push_back(name);
        }
    }
}

bool LoadStyleFileAtStart(THemes& themes, const std::string& path) {
    std::filesystem::path file =
        platform::PathMap::ResolveOrHost(path).value_or(std::filesystem::path());
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in)
        return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    try {
        platform::Archive ar(std::move(bytes));
        themes.Serialize(ar);
    } catch (const platform::ArchiveError&) {
        // Styles change nothing visible, so a damaged file is passed over in silence.
        themes.RemoveAll();
        themes.SetCurrentName({});
        return false;
    }
    return true;
}

bool SaveStyleFile(THemes& themes, const std::string& path) {
    std::filesystem::path file =
        platform::PathMap::ResolveOrHost(path).value_or(std::filesystem::path());
    if (file.empty())
        return false;
    // Serialised in memory first, so the file is touched only once the whole record is ready.
    platform::Archive ar;
    themes.Serialize(ar);
    return platform::ReplaceFile(file, ar.Buffer());
}

int Theme::Lookup(const std::string& name, int& out) const {
    if (!m_theme)
        return 0;
    // Section "Cat" and name "BgCol" ask for "Cat.BgCol".
    const std::string key = m_section.empty() ? name : m_section + "." + name;
    return m_theme->Lookup(key, out) ? 1 : 0;
}

} // namespace olbem
