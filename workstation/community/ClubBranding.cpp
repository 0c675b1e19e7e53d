/*
 * Turns specially named club-object rows into the main window's icon, title and default workspace.
 * A recognised row starts a download through the services, and the bytes come back with the same
 * kind to be unwrapped and applied. A workspace is held until the profile start asks for it, so
 * the row, the download and that request meet through shared flags and one stored copy.
 */
#include "workstation/community/ClubBranding.h"

#include "platform/core/Text.h"

namespace olbem {

int ClubBranding::KindOf(const std::string& nameEng) {
    const std::string name = platform::AsciiLower(nameEng);
    if (name == "zorvan_icon$$")
        return kIcon;
    if (name == "zorvan_default$$")
        return kProfile;
    if (name == "zorvan_title$$")
        return kTitle;
    if (name == "zorvan_iconx$$")
        return kIconAndShortcuts;
    return 0;
}

bool ClubBranding::OnRow(const std::string& id, const std::string& nameEng, long typeId) {
    const int kind = KindOf(nameEng);
    // The user's setting holds back only the profile and the title; both icon kinds are fetched
    // regardless.
    if (kind == 0 || ((kind == kProfile || kind == kTitle) && !Honoured()))
        return false;
    if (kind == kProfile)
        m_announced = true;
    if (m_sv.request)
        m_sv.request(kind, id, typeId, nameEng);
    return true;
}

void ClubBranding::OnObject(int kind, const Bytes& bytes) {
    if (bytes.size() < 4)
        return;
    const std::uint32_t h = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                            std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
    // The size test above keeps this subtraction from wrapping. With 10 bytes and h = 2, the
    // content is the last 4 bytes; h = 7 is dropped.
    if (h > bytes.size() - 4)
        return;
    const Bytes content(bytes.begin() + 4 + h, bytes.end());
    switch (kind) {
    case kIcon:
    case kIconAndShortcuts: {
        std::error_code ec;
        std::filesystem::create_directories(m_sv.tempFolder, ec);
        const std::filesystem::path icon = m_sv.tempFolder / "DefIcon.ico";
        std::filesystem::remove(icon, ec); // created anew
        if (m_sv.tempFolder.empty() || !WritePrivateFile(icon, content)) {
            if (m_sv.error)
                m_sv.error("Cannot write " + icon.string() + ".");
            return;
        }
        if (m_sv.setIcon)
            m_sv.setIcon(icon);
        if (kind == kIconAndShortcuts && m_sv.repointShortcuts)
            m_sv.repointShortcuts(icon);
        return;
    }
    case kProfile:
        // A workspace the user already loaded wins over the club's, which is then not even stored.
        if (m_sv.profileLoaded && m_sv.profileLoaded())
            return;
        m_profile = content;
        if (m_applyOnArrival)
            ApplyClubProfile();
        return;
    case kTitle:
        if (m_sv.setTitle)
            m_sv.setTitle(std::string(platform::TrimBlanks(TextUpToZero(content))) +
                          " (Powered by Zorv)");
        return;
    default:
        return;
    }
}

void ClubBranding::ApplyClubProfile() {
    if (!m_profile || !m_sv.loadWorkspace)
        return;
    // A negative result keeps the profile, so a later call can try it again.
    if (m_sv.loadWorkspace(*m_profile) < 0)
        return;
    m_profile.reset();
}

bool ClubBranding::OpenClubProfile() {
    if (!m_announced)
        return false;
    // Applies a profile that has already arrived; the flag set next covers one still downloading,
    // which OnObject then applies itself.
    ApplyClubProfile();
    m_applyOnArrival = true;
    return true;
}

} // namespace olbem
