#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// In place of the registry: a file-backed key store, one file per hive under the data root,
// readable by its owner only. Key and value names compare without regard to ASCII case, as
// the registry's do; values read back at any length. Each write changes one value: lock
// the hive (a "<hive file>.lock" beside it), re-read it, set the value, write a new file and
// rename it over the old, so a second running instance keeps its own writes, a writer waits
// for another rather than fail, and a crash mid-write loses nothing.
namespace platform {

enum class Hive { LocalMachine, CurrentUser };

class KeyStore {
public:
    // Files live in `folder` (created when missing, mode 0700).
    explicit KeyStore(std::filesystem::path folder);
    // The store under the data root's "registry" folder.
    static KeyStore& Default();

    // Key paths use backslashes: "SOFTWARE\Brenlow\Zorvani\Props". A value of the other type
    // reads as absent. A hive file that is not in the store's format reads as empty and is
    // never overwritten (writes to it fail).
    std::optional<std::string> GetString(Hive hive, std::string_view key,
                                         std::string_view name) const;
    std::optional<std::uint32_t> GetDword(Hive hive, std::string_view key,
                                          std::string_view name) const;
    // Return true on success, false on any failure (nothing half-written).
    bool SetString(Hive hive, std::string_view key, std::string_view name, std::string_view value);
    bool SetDword(Hive hive, std::string_view key, std::string_view name, std::uint32_t value);
    // False when there was nothing to delete.
    bool DeleteValue(Hive hive, std::string_view key, std::string_view name);
    bool DeleteKey(Hive hive, std::string_view key); // with its sub-keys
    // Value names in the order they were first set; sub-key names sorted without regard to
    // ASCII case.
    std::vector<std::string> ValueNames(Hive hive, std::string_view key) const;
    std::vector<std::string> SubKeys(Hive hive, std::string_view key) const;

    std::filesystem::path HiveFile(Hive hive) const;

private:
    std::filesystem::path m_folder;
};

} // namespace platform
