#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"

// A named, typed collection of text values, each keeping its default beside its current
// value. Integers are stored as "%d", colours (0x00BBGGRR) as "%08lx".
namespace olbem {

class PropDef : public platform::Serializable {
    QEB_DECLARE_SERIAL(PropDef)

public:
    PropDef() = default;
    static std::unique_ptr<PropDef> FromString(const std::string& name, int type,
                                               const std::string& text, int flags);
    static std::unique_ptr<PropDef> FromInt(const std::string& name, int type, int value,
                                            int flags);
    static std::unique_ptr<PropDef> FromColor(const std::string& name, int type,
                                              std::uint32_t color, int flags);

    int GetValue(std::string& out) const {
        out = m_value;
        return 1;
    }
    int SetValue(const std::string& value) {
        m_value = value;
        return 1;
    }

    // The record: type int16, flags int16, name, default, value (no class tag).
    void Serialize(platform::Archive& ar) override;

    std::int16_t m_type = 0;  // every creator passes 0; kept and archived
    std::int16_t m_flags = 0; // likewise
    std::string m_name;
    std::string m_default;
    std::string m_value;
};

class PropDefs : public platform::Serializable {
    QEB_DECLARE_SERIAL(PropDefs)

public:
    PropDefs() = default;
    PropDefs(const PropDefs&) = delete;
    PropDefs& operator=(const PropDefs&) = delete;
    ~PropDefs() override = default;

    // 0 when an entry of that name exists (the caller keeps the entry); else the set takes it.
    int Add(std::unique_ptr<PropDef> def);
    int Remove(const std::string& name);
    int GetString(const std::string& name, std::string& out) const;
    PropDef* FindString(const std::string& name, std::string& out) const;
    // atoi of the value; out = 0 and result 0 when absent.
    int GetInt(const std::string& name, int& out) const;
    // The value read as hexadecimal; out = 0 and result 0 when absent.
    int GetHex(const std::string& name, int& out) const;
    PropDef* FindHex(const std::string& name, int& out) const;
    PropDef* Find(const std::string& name) const;
    // 0 when absent. Bound to the key store, the value is written through, and the result is
    // that write's.
    int SetString(const std::string& name, const std::string& text);
    int SetInt(const std::string& name, int value);
    int SetHex(const std::string& name, std::uint32_t color);

    // Binds the set to a key-store path and reads every entry's value from it; an empty path
    // returns 0 and changes nothing.
    int LoadFromRegistry(const std::string& path);
    const std::string& RegistryPath() const { return m_registryPath; }

    // Storing: int32 count, then the records in insertion order. Loading reads every record
    // first and only then adds them, so a truncated archive adds nothing; a record whose name
    // is present is dropped and the existing entry keeps its values.
    void Serialize(platform::Archive& ar) override;
    // save != 0: the archive bytes of the set into the blob (0 for an empty set, blob left);
    // save == 0: loads the blob's bytes (all or nothing) and returns the blob's length. The
    // blob holds raw bytes and may hold NULs.
    virtual int ToFromString(std::string& blob, int save);

    std::size_t Count() const { return m_order.size(); }
    bool IsEmpty() const { return m_order.empty(); }
    // Names in insertion order.
    const std::vector<std::string>& Names() const { return m_order; }
    void RemoveAll();

private:
    std::map<std::string, std::unique_ptr<PropDef>> m_entries; // names compare byte for byte
    std::vector<std::string> m_order;
    std::string m_registryPath;
};

// "%08lx" of a COLORREF and "%d" of an integer, as the sets store them.
std::string ColorText(std::uint32_t color);
std::string IntText(int value);
// atoi and sscanf("%lx") of stored texts (0 when nothing reads).
int AtoI(const std::string& text);
std::uint32_t HexValue(const std::string& text);

} // namespace olbem
