#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/PropDefs.h"

// Named styles: colour sets under dotted names ("Cat.BgCol"), values either "%08lx"
// colours or '@' and another name of the same style. One registry, one current style name.
namespace olbem {

class THeme {
public:
    THeme() = default;
    // The style record: name, then the properties.
    void Serialize(platform::Archive& ar);
    // Follows '@' references (type 0, flags 0) to the last entry found; out is its value
    // read as hexadecimal. A missing name, or a name met twice in the chain, ends with
    // null and out unchanged.
    PropDef* Lookup(const std::string& name, int& out) const;

    PropDefs& Properties() { return m_properties; }
    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

private:
    PropDefs m_properties;
    std::string m_name;
};

class THemes {
public:
    THemes() = default;
    THemes(const THemes&) = delete;
    THemes& operator=(const THemes&) = delete;
    ~THemes() = default;

    THeme* Find(const std::string& name, bool create);
    int GetNames(std::list<std::string>& list) const;
    void RemoveAll();
    // The style file: current name, int32 count, the records in insertion order. Loading
    // reads every record before any is entered (a truncated file enters nothing); a style
    // already registered under a name read is replaced.
    void Serialize(platform::Archive& ar);

    const std::string& CurrentName() const { return m_current; }
    void SetCurrentName(const std::string& name) { m_current = name; }
    std::size_t Count() const { return m_order.size(); }

private:
    std::map<std::string, std::unique_ptr<THeme>> m_styles;
    std::vector<std::string> m_order;
    std::string m_current;
};

// Loads "c:\qeb\Themes.thm" (or the given name) at start: a missing file, or one that does
// not parse, leaves the registry empty and start-up goes on.
bool LoadStyleFileAtStart(THemes& themes, const std::string& path);
bool SaveStyleFile(THemes& themes, const std::string& path);

// The message that hands widgets the selected style (lParam = the THeme).
constexpr unsigned WmThemeChanged = res::WmThemeChanged;

// A widget's binding of a style and a section.
class Theme {
public:
    virtual ~Theme() = default;
    void SetSection(const std::string& section) { m_section = section; }
    void SetTheme(THeme* style) { m_theme = style; }
    THeme* GetTheme() const { return m_theme; }
    // 1 when found (section + "." + name, never the bare name when a section is set).
    int Lookup(const std::string& name, int& out) const;

private:
    THeme* m_theme = nullptr; // not owned
    std::string m_section;
};

} // namespace olbem
