/*
 * Gives a test a throwaway folder, a fresh key pair and an empty prefix to install into, and makes
 * the packages to be installed. Build takes the regular route through BuildPackage from a source
 * tree, while Raw writes the archive entry by entry, so its contents and its manifest may
 * disagree. Both sign with the pair made in SetUp, so keys.publicPem is the key that verifies
 * them. Everything lies under dir, which TearDown removes.
 */
#pragma once

#include "installer/core/Layout.h"
#include "installer/core/Package.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace ondra::test {

namespace fs = std::filesystem;

inline fs::path MakeTempDir() {
    // mkdtemp overwrites the six X in place, so it needs a writable string, and that same string
    // is then the path returned. On failure the path is empty, which SetUp asserts against.
    std::string pattern = (fs::temp_directory_path() / "ondraXXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

inline void WriteFile(const fs::path& file, const std::string& data,
                      fs::perms mode = fs::perms(0644)) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the data is written out
    // before the mode is set.
    std::ofstream(file, std::ios::binary) << data;
    fs::permissions(file, mode);
}

inline std::string ReadFile(const fs::path& file) {
    return ReadSmallFile(file).value_or("<missing>");
}

// Every path below `dir`, links not followed.
inline std::set<std::string> Tree(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    // A folder that does not exist sets ec and gives an empty set instead of an exception.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        out.insert(it->path().lexically_relative(dir).string());
    return out;
}

class PackageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir();
        ASSERT_FALSE(dir.empty());
        auto pair = GenerateKeyPair();
        ASSERT_TRUE(pair);
        keys = *pair;
        prefix = dir / "prefix";
        fs::create_directories(prefix);
    }
    void TearDown() override {
        std::error_code ec;
        // The error code keeps a failed clean-up from throwing out of the teardown.
        fs::remove_all(dir, ec);
    }

    // A package of version `version` whose olbem prints its version.
    fs::path Build(int version, const std::string& extra = {}) {
        // Source and output are named by version: building 650 twice writes the same src650 and
        // Zorvan650.msi again.
        const fs::path source = dir / ("src" + std::to_string(version));
        WriteFile(source / "bin/olbem", "#!/bin/sh\necho " + std::to_string(version) + "\n",
                  fs::perms(0755));
        WriteFile(source / "share/qeb/update.pub", keys.publicPem);
        if (!extra.empty())
            WriteFile(source / "share/qeb/extra.txt", extra);
        const fs::path out = dir / ("Zorvan" + std::to_string(version) + ".msi");
        std::string why;
        EXPECT_TRUE(BuildPackage(source, version, keys.privatePem, out, &why)) << why;
        return out;
    }

    // A package from hand-made entries, its manifest listing `listed` and signed with our key.
    fs::path Raw(const std::vector<RawEntry>& body, const std::vector<ManifestEntry>& listed,
                 const std::string& name = "raw.msi", int version = 651) {
        Manifest m;
        m.version = version;
        m.files = listed;
        const std::string text = FormatManifest(m);
        // The manifest comes first and its signature second, ahead of the body; a package with its
        // manifest further back is refused.
        std::vector<RawEntry> all{
            {"MANIFEST", RawEntry::Type::File, text, {}, 0644},
            {"MANIFEST.sig", RawEntry::Type::File, Sign(keys.privatePem, text).value(), {}, 0644}};
        all.insert(all.end(), body.begin(), body.end());
        const fs::path out = dir / name;
        EXPECT_TRUE(WriteTar(out, all));
        return out;
    }

    static ManifestEntry Listed(const std::string& path, const std::string& data,
                                unsigned mode = 0644) {
        return {Sha256Hex(data), mode, data.size(), path};
    }

    fs::path dir, prefix;
    KeyPair keys;
};

} // namespace ondra::test
