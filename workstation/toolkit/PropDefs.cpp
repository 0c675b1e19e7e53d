#include "workstation/toolkit/PropDefs.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/core/ArchiveFields.h"
#include "workstation/toolkit/ArchiveRecords.h"
#include "workstation/toolkit/SharedHelpers.h"

namespace olbem {

QEB_IMPLEMENT_SERIAL(PropDef, void, 0)
QEB_IMPLEMENT_SERIAL(PropDefs, void, 0)

std::string ColorText(std::uint32_t color) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08lx", static_cast<unsigned long>(color));
    return buf;
}

std::string IntText(int value) {
    return std::to_string(value);
}

int AtoI(const std::string& text) {
    // atoi: blanks, sign, digits; saturation is left to strtol's long then narrowed as the
    // 32-bit int of the original would be.
    long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(v);
}

std::uint32_t HexValue(const std::string& text) {
    unsigned long v = 0;
    if (std::sscanf(text.c_str(), "%lx", &v) != 1)
        return 0;
    return static_cast<std::uint32_t>(v);
}

std::unique_ptr<PropDef> PropDef::FromString(const std::string& name, int type,
                                             const std::string& text, int flags) {
    auto d = std::make_unique<PropDef>();
    d->m_type = std::int16_t(type);
    d->m_flags = std::int16_t(flags);
    d->m_name = name;
    d->m_default = text;
    d->m_value = text;
    return d;
}

std::unique_ptr<PropDef> PropDef::FromInt(const std::string& name, int type, int value, int flags) {
    return FromString(name, type, IntText(value), flags);
}

std::unique_ptr<PropDef> PropDef::FromColor(const std::string& name, int type, std::uint32_t color,
                                            int flags) {
    return FromString(name, type, ColorText(color), flags);
}

void PropDef::Serialize(platform::Archive& ar) {
    platform::SerializeFields(ar, m_type, m_flags, m_name, m_default, m_value);
}

int PropDefs::Add(std::unique_ptr<PropDef> def) {
    if (!def || m_entries.count(def->m_name))
        return 0;
    std::string name = def->m_name;
    m_entries.emplace(name, std::move(def));
    m_order.push_back(std::move(name));
    return 1;
}

int PropDefs::Remove(const std::string& name) {
    auto it = m_entries.find(name);
    if (it == m_entries.end())
        return 0;
    m_entries.erase(it);
    for (auto o = m_order.begin(); o != m_order.end(); ++o)
        if (*o == name) {
            m_order.erase(o);
            break;
        }
    return 1;
}

void PropDefs::RemoveAll() {
    m_entries.clear();
    m_order.clear();
}

PropDef* PropDefs::Find(const std::string& name) const {
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : it->second.get();
}

int PropDefs::GetString(const std::string& name, std::string& out) const {
    PropDef* d = Find(name);
    if (!d)
        return 0;
    out = d->m_value;
    return 1;
}

PropDef* PropDefs::FindString(const std::string& name, std::string& out) const {
    PropDef* d = Find(name);
    if (d)
        out = d->m_value;
    return d;
}

int PropDefs::GetInt(const std::string& name, int& out) const {
    PropDef* d = Find(name);
    out = d ? AtoI(d->m_value) : 0;
    return d ? 1 : 0;
}

int PropDefs::GetHex(const std::string& name, int& out) const {
    return FindHex(name, out) ? 1 : 0;
}

PropDef* PropDefs::FindHex(const std::string& name, int& out) const {
    PropDef* d = Find(name);
    out = d ? int(HexValue(d->m_value)) : 0;
    return d;
}

int PropDefs::SetString(const std::string& name, const std::string& text) {
    PropDef* d = Find(name);
    if (!d)
        return 0;
    d->m_value = text;
    if (!m_registryPath.empty())
        return WriteRegistryValue(m_registryPath, name, text);
    return 1;
}

int PropDefs::SetInt(const std::string& name, int value) {
    return SetString(name, IntText(value));
}

int PropDefs::SetHex(const std::string& name, std::uint32_t color) {
    return SetString(name, ColorText(color));
}

int PropDefs::LoadFromRegistry(const std::string& path) {
    if (path.empty())
        return 0;
    m_registryPath = path;
    for (const std::string& name : m_order) {
        std::string value;
        if (ReadRegistryValue(path, name, value))
            m_entries[name]->m_value = value;
    }
    return 1;
}

void PropDefs::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteLong(std::int32_t(m_order.size()));
        for (const std::string& name : m_order)
            m_entries[name]->Serialize(ar);
        return;
    }
    // Each record takes at least 7 bytes (two words and three length bytes).
    for (auto& d : ReadRecords<PropDef>(ar, 7, "property"))
        Add(std::move(d)); // a name already present is refused and the record dropped
}

int PropDefs::ToFromString(std::string& blob, int save) {
    if (save) {
        if (IsEmpty())
            return 0;
        platform::Archive ar;
        Serialize(ar);
        blob.assign(reinterpret_cast<const char*>(ar.Buffer().data()), ar.Buffer().size());
        return int(blob.size());
    }
    platform::Archive ar(reinterpret_cast<const std::uint8_t*>(blob.data()), blob.size());
    Serialize(ar); // all or nothing: the records are added only after the whole count read
    return int(blob.size());
}

} // namespace olbem
