#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "workstation/community/ClubBranding.h"

namespace olbem {
namespace {

// Writes the envelope's length as four bytes, lowest first, then the envelope and the content. For
// "<e/>" and "WS" that is 4, 0, 0, 0, four envelope bytes and two content bytes, ten in all.
Bytes Branding(const std::string& envelope, const std::string& content) {
    Bytes b;
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(envelope.size() >> (8 * i)));
    b.insert(b.end(), envelope.begin(), envelope.end());
    b.insert(b.end(), content.begin(), content.end());
    return b;
}

struct Fake {
    bool ignore = false, loaded = false;
    std::vector<std::string> requests, titles, errors;
    std::vector<std::filesystem::path> icons, shortcuts;
    std::vector<Bytes> workspaces;
    int loadAnswer = 1;
    std::filesystem::path temp;

    // The temp folder is copied here and must be set beforehand. The flags and loadAnswer are read
    // at each call, so a test may change them later.
    ClubBranding Make() {
        ClubBranding::Services sv;
        sv.ignoreClubProfile = [this] { return ignore; };
        sv.request = [this](int kind, const std::string& id, long type, const std::string& title) {
            requests.push_back(std::to_string(kind) + "|" + id + "|" + std::to_string(type) + "|" +
                               title);
        };
        sv.profileLoaded = [this] { return loaded; };
        sv.setIcon = [this](const std::filesystem::path& p) { icons.push_back(p); };
        sv.repointShortcuts = [this](const std::filesystem::path& p) { shortcuts.push_back(p); };
        sv.setTitle = [this](const std::string& t) { titles.push_back(t); };
        sv.loadWorkspace = [this](const Bytes& b) {
            workspaces.push_back(b);
            return loadAnswer;
        };
        sv.error = [this](const std::string& t) { errors.push_back(t); };
        sv.tempFolder = temp;
        return ClubBranding(std::move(sv));
    }
};

TEST(ClubBranding, RowsStartTheirDownloadsAsTheSettingAllows) {
    // Names match in any case but need the closing "$$". The ignore setting holds back the title
    // and the default profile, while the "ICONX" row still starts.
    struct Case {
        std::string name;
        bool ignore, started;
    } cases[] = {{"Zorvan_Icon$$", false, true},    {"ZORVAN_ICONX$$", true, true},
                 {"zorvan_title$$", false, true},   {"Zorvan_Title$$", true, false},
                 {"Zorvan_Default$$", true, false}, {"Zorvan_Default$$", false, true},
                 {"Zorvan_Icon", false, false},     {"Welcome", false, false}};
    for (const Case& c : cases) {
        Fake f;
        f.ignore = c.ignore;
        ClubBranding b = f.Make();
        EXPECT_EQ(b.OnRow("501", c.name, 3), c.started) << c.name;
        // The returned answer and the request actually made have to agree.
        EXPECT_EQ(f.requests.size(), c.started ? 1u : 0u) << c.name;
        // Only an honoured default profile is announced.
        EXPECT_EQ(b.OpenClubProfile(), c.started && ClubBranding::KindOf(c.name) == 2) << c.name;
    }
    // The temporary ClubBranding lives until the statement ends, long enough because the request
    // is made inside OnRow. The recorded text reads kind, id, row type, title.
    Fake f;
    f.Make().OnRow("77", "Zorvan_Title$$", 3);
    EXPECT_EQ(f.requests, std::vector<std::string>{"3|77|3|Zorvan_Title$$"});
}

TEST(ClubBranding, TitleAndIconFromTheContentAfterTheEnvelope) {
    Fake f;
    f.temp = std::filesystem::temp_directory_path() / ("branding-" + std::to_string(::getpid()));
    // The folder is removed and not created again here, so storing the icon has to create it.
    std::filesystem::remove_all(f.temp);
    ClubBranding b = f.Make();
    // Blanks and line ends around the name are trimmed before the suffix is added.
    b.OnObject(ClubBranding::kTitle, Branding("<ZorvanObj/>", "  Club X \r\n"));
    EXPECT_EQ(f.titles, std::vector<std::string>{"Club X (Powered by Zorv)"});
    // The workstation's 8-bit text: an Arabic title arrives as Windows-1256 bytes.
    b.OnObject(ClubBranding::kTitle, Branding("<ZorvanObj/>", " \xC7\xE1\xE4\xC7\xCF\xED "));
    EXPECT_EQ(f.titles.back(), "النادي (Powered by Zorv)");
    // Both kinds set the icon from the same file, but only this one repoints the shortcuts: two
    // icons, one shortcut.
    b.OnObject(ClubBranding::kIconAndShortcuts, Branding("<e/>", "ICON1"));
    b.OnObject(ClubBranding::kIcon, Branding("", "ICON22"));
    ASSERT_EQ(f.icons.size(), 2u);
    EXPECT_EQ(f.icons[0], f.temp / "DefIcon.ico");
    EXPECT_EQ(f.shortcuts, std::vector<std::filesystem::path>{f.temp / "DefIcon.ico"});
    std::ifstream in(f.temp / "DefIcon.ico", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "ICON22"); // rewritten
    // Hostile lengths: past the bytes, or no room for the length itself.
    Bytes hostile = Branding("", "x");
    // The length now claims two envelope bytes where only one byte follows.
    hostile[0] = 2;
    b.OnObject(ClubBranding::kTitle, hostile);
    // This length is 4294967295; adding the four length bytes in 32 bits would wrap to 3 and seem
    // to fit.
    b.OnObject(ClubBranding::kTitle, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'a'});
    b.OnObject(ClubBranding::kTitle, Bytes{1, 0});
    // Still the two titles from before: a malformed object is dropped without a title.
    EXPECT_EQ(f.titles.size(), 2u);
    b.OnObject(ClubBranding::kTitle, Branding("", "")); // an empty title still brands
    EXPECT_EQ(f.titles.back(), " (Powered by Zorv)");
    std::filesystem::remove_all(f.temp);
}

TEST(ClubBranding, TheClubProfileLoadsOnceAndNeverAfterTheUsersOwn) {
    {
        // Arrives first, applied by the profile start.
        Fake f;
        ClubBranding b = f.Make();
        b.OnRow("9", "Zorvan_Default$$", 3);
        b.OnObject(ClubBranding::kProfile, Branding("<e/>", "WS"));
        // The object's arrival alone only stores the profile; OpenClubProfile loads it.
        EXPECT_TRUE(f.workspaces.empty());
        EXPECT_TRUE(b.OpenClubProfile());
        EXPECT_EQ(f.workspaces, (std::vector<Bytes>{Bytes{'W', 'S'}}));
        // Loading clears the stored bytes, so the same profile is not applied twice.
        EXPECT_FALSE(b.HasStoredProfile());
    }
    {
        // Asked for first, applied on its arrival.
        Fake f;
        ClubBranding b = f.Make();
        b.OnRow("9", "Zorvan_Default$$", 3);
        // True although no bytes have come: the row announced the profile, and the wish to open it
        // is remembered until they arrive.
        EXPECT_TRUE(b.OpenClubProfile());
        EXPECT_TRUE(f.workspaces.empty());
        b.OnObject(ClubBranding::kProfile, Branding("", "WS"));
        EXPECT_EQ(f.workspaces.size(), 1u);
    }
    {
        // After the user's workspace was loaded: ignored.
        Fake f;
        // Set before the object arrives, so its bytes are not even stored.
        f.loaded = true;
        ClubBranding b = f.Make();
        b.OnObject(ClubBranding::kProfile, Branding("", "WS"));
        EXPECT_FALSE(b.HasStoredProfile());
    }
    {
        // An unreadable marker leaves the bytes stored.
        Fake f;
        // A negative answer from the loader means nothing was loaded, so the bytes must survive
        // the attempt.
        f.loadAnswer = -1;
        ClubBranding b = f.Make();
        b.OnObject(ClubBranding::kProfile, Branding("", "W"));
        b.ApplyClubProfile();
        EXPECT_TRUE(b.HasStoredProfile());
    }
}

} // namespace
} // namespace olbem
