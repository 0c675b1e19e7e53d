#pragma once

#include <functional>
#include <memory>
#include <string>

#include "workstation/toolkit/PropDefs.h"

// The user settings: one property set bound to the key store, every entry added with its
// default and then read from the store once.
namespace olbem {

inline constexpr const char* kSettingsKey = "SOFTWARE\\Brenlow\\Zorvani\\Props";

// Adds every entry with its default, in the table's order; no store is bound.
void AddSettingDefaults(PropDefs& set);

class AppSettings {
public:
    // Builds the set and reads it from the key store under kSettingsKey.
    AppSettings();

    // Copies the entry's value into `out`; an unknown name leaves it as it was. Always 1.
    int GetSetting(const std::string& name, std::string& out) const;
    // 0 for an unknown name (nothing written); else the key-store write's result, the value
    // kept in memory either way.
    int SetSetting(const std::string& name, const std::string& value);
    // Only the first call does anything: when ArabicStart reads as a non-zero integer it calls
    // `switchLanguage` and returns true.
    bool ApplyArabicStart(const std::function<void()>& switchLanguage);

    PropDefs& Set() { return *m_set; }
    const PropDefs& Set() const { return *m_set; }

private:
    std::unique_ptr<PropDefs> m_set;
    bool m_arabicStartPending = true;
};

} // namespace olbem
