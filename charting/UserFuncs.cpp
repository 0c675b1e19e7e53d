/*
 * Keeps the user's formula functions: an owning list in stored order and an index by name that
 * points into it. Loading reads the whole list first, then swaps it in and passes each definition
 * to Load, which indexes and parses it.
 */
#include "charting/UserFuncs.h"

#include "platform/core/ArchiveFields.h"

namespace vantrel {

QEB_IMPLEMENT_SERIAL_NAMED(FuncDef, void, "FuncDef", 0)
QEB_IMPLEMENT_SERIAL_NAMED(UserFuncMan, void, "FuncMan", 0)

void FuncDef::Serialize(platform::Archive& ar) {
    platform::SerializeFields(ar, m_name, m_formula);
}

void UserFuncMan::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint32_t>(m_list.size()));
        for (const auto& def : m_list)
            ar.WriteObject(def.get());
        return;
    }
    // Read everything before touching the present definitions.
    const std::uint32_t count = ar.ReadCount();
    std::vector<std::unique_ptr<FuncDef>> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        bool isNew = false;
        auto* def = static_cast<FuncDef*>(ar.ReadObject(FuncDef::ClassInfoOf(), &isNew));
        // An object that is not new was already read, and a second unique_ptr to it would free it
        // twice. Throwing here releases what was read and leaves the present list alone.
        if (!def || !isNew)
            throw platform::ArchiveError("a user function listed twice or missing");
        read.emplace_back(def);
    }
    // Cleared before the list is replaced, because its pointers refer to the old definitions.
    m_byName.clear();
    m_list = std::move(read);
    for (const auto& def : m_list)
        Load(def.get());
}

// The first definition of a name wins; a later one stays in the list, and is saved, but gets no
// parser here and returns 0.
int UserFuncMan::Load(FuncDef* def) {
    if (!def || m_byName.count(def->m_name))
        return 0;
    def->m_parser = std::make_unique<FormulaParser>();
    def->m_owner = this;
    m_byName[def->m_name] = def;
    // The names must be known before parsing. The definition's own is already indexed, so loading
    // A and then B gives A's parser only A, and B's both.
    AddNames(*def->m_parser);
    def->m_parser->Parse(def->m_formula.c_str());
    return 1;
}

void UserFuncMan::AddNames(FormulaParser& parser) const {
    for (const auto& [name, def] : m_byName)
        parser.AddProtected(name.c_str());
}

int UserFuncMan::Add(std::unique_ptr<FuncDef> def) {
    FuncDef* raw = def.get();
    m_list.push_back(std::move(def));
    return Load(raw);
}

FuncDef* UserFuncMan::Find(const std::string& name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

} // namespace vantrel
