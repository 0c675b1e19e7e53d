#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "workstation/community/ReceivedObjects.h"

// A club's branding objects: the main window's icon and title and the club's default
// workspace, announced by rows of the club-object table and fetched from the server.
namespace olbem {

class ClubBranding {
public:
    static constexpr int kIcon = 1, kProfile = 2, kTitle = 3, kIconAndShortcuts = 4;

    struct Services {
        // The setting "IgnoreClubProfile" is "1".
        std::function<bool()> ignoreClubProfile;
        // A "CommDataImg:" download of the item, told back with the kind.
        std::function<void(int kind, const std::string& itemId, long typeId,
                           const std::string& title)>
            request;
        // The user's workspace was loaded after the first "AllSent".
        std::function<bool()> profileLoaded;
        std::function<void(const std::filesystem::path& icon)> setIcon;
        std::function<void(const std::filesystem::path& icon)> repointShortcuts;
        std::function<void(const std::string& title)> setTitle;
        // Loads a workspace archive: -1 when its marker cannot be read.
        std::function<int(const Bytes& workspace)> loadWorkspace;
        std::function<void(const std::string& text)> error;
        std::filesystem::path tempFolder;
    };

    explicit ClubBranding(Services services) : m_sv(std::move(services)) {}

    // The kind a Name_Eng names (any case), 0 for none.
    static int KindOf(const std::string& nameEng);
    // A new club-object row; true when its download was started.
    bool OnRow(const std::string& id, const std::string& nameEng, long typeId);
    // A downloaded branding object: a 32-bit little-endian length h, h envelope bytes, then
    // the content. A length past the bytes drops the object.
    void OnObject(int kind, const Bytes& bytes);
    // Loads the stored club profile, then forgets it (kept when its marker is unreadable).
    void ApplyClubProfile();
    // The profile start without a profile name: true when a club profile was announced; it
    // is applied now, or on its arrival.
    bool OpenClubProfile();

    bool HasStoredProfile() const { return m_profile.has_value(); }

private:
    bool Honoured() const { return !(m_sv.ignoreClubProfile && m_sv.ignoreClubProfile()); }

    Services m_sv;
    bool m_announced = false, m_applyOnArrival = false;
    std::optional<Bytes> m_profile;
};

} // namespace olbem
