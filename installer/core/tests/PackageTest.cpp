/*
 * Checks the parts a package's acceptance rests on: the manifest's text form, the path rules, the
 * signature and the version in the file name. It then tests them together on whole archives, where
 * regular ones from Build must verify and extract and hand-made ones from Raw or WriteTar must be
 * refused. Refusals go through both VerifyPackage and InstallPackage, and the prefix has to stay
 * untouched throughout.
 */
#include "installer/core/tests/Fixture.h"

#include <sys/stat.h>

namespace ondra::test {
namespace {

using Type = RawEntry::Type;

TEST(ManifestTest, ReadsWhatItWritesAndRefusesBadLines) {
    Manifest m;
    m.version = 651;
    // The second file covers two edge cases: an empty file of size 0, and a path with blanks. The
    // path is the last field of its line, so the blanks in it do not split it.
    m.files = {{Sha256Hex("a"), 0755, 1, "bin/olbem"},
               {Sha256Hex(""), 0644, 0, "share/with blank.txt"}};
    auto back = ParseManifest(FormatManifest(m));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->version, 651);
    ASSERT_EQ(back->files.size(), 2u);
    EXPECT_EQ(back->files[0].mode, 0755u);
    EXPECT_EQ(back->files[1].path, "share/with blank.txt");

    const std::string hash = Sha256Hex("a");
    // A valid start, so that a case built on it has its fault in the lines added after it.
    const std::string head = "ondra-manifest 1\nversion 651\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"other format", "ondra-manifest 2\nversion 651\n"},
        {"no version", "ondra-manifest 1\n"},
        {"version zero", "ondra-manifest 1\nversion 0\n"},
        {"no final new line", head + hash + " 0644 1 a"},
        {"short hash", head + hash.substr(1) + " 0644 1 a\n"},
        {"mode not octal", head + hash + " 0944 1 a\n"},
        {"size not a number", head + hash + " 0644 -1 a\n"},
        {"parent path", head + hash + " 0644 1 bin/../../etc/passwd\n"},
        {"absolute path", head + hash + " 0644 1 /etc/passwd\n"},
        {"repeated path", head + hash + " 0644 1 a\n" + hash + " 0644 1 a\n"},
        {"the manifest itself", head + hash + " 0644 1 MANIFEST\n"},
    };
    for (const Case& c : cases) {
        // Each refusal has to give a reason as well; the string is new for each case, so an
        // earlier reason cannot stand in.
        std::string why;
        EXPECT_FALSE(ParseManifest(c.text, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

// Dots matter when they make up a whole component: a..b is an ordinary name, while .. and ./a are
// refused. Blanks are allowed, but backslashes and line breaks are not; a line break would split
// the manifest's line for that file.
TEST(SafePathTest, KeepsInsideTheFolder) {
    for (const char* good : {"a", "bin/olbem", "share/qeb/help/Color Dialog.htm", "a..b"})
        EXPECT_TRUE(IsSafeRelativePath(good)) << good;
    for (const char* bad :
         {"", "/a", "..", "a/..", "../a", "a//b", "./a", "a/", "a\\..\\b", "a\nb"})
        EXPECT_FALSE(IsSafeRelativePath(bad)) << bad;
}

TEST(SignatureTest, OnlyTheMatchingKeyAndMessageVerify) {
    auto a = GenerateKeyPair();
    auto b = GenerateKeyPair();
    ASSERT_TRUE(a && b);
    const auto sig = Sign(a->privatePem, "manifest");
    ASSERT_TRUE(sig);
    EXPECT_TRUE(Verify(a->publicPem, "manifest", *sig));
    EXPECT_FALSE(Verify(b->publicPem, "manifest", *sig));
    EXPECT_FALSE(Verify(a->publicPem, "manifesT", *sig));
    // Malformed input, such as a signature one byte short or a key that is no PEM text, counts as
    // not verified, the same as a wrong key.
    EXPECT_FALSE(Verify(a->publicPem, "manifest", sig->substr(1)));
    EXPECT_FALSE(Verify("not a key", "manifest", *sig));
    EXPECT_FALSE(Sign(a->publicPem, "manifest")) << "a public key cannot sign";
}

using PackageTest = PackageFixture;

TEST_F(PackageTest, AGoodPackageVerifiesAndExtractsWithItsModes) {
    const fs::path package = Build(651);
    const PackageCheck check = VerifyPackage(package, keys.publicPem);
    ASSERT_TRUE(check.ok) << check.error;
    EXPECT_EQ(check.manifest.version, 651);
    EXPECT_EQ(check.manifest.files.size(), 2u);

    const fs::path dest = dir / "out";
    fs::create_directory(dest);
    ASSERT_TRUE(ExtractPackage(package, keys.publicPem, dest).ok);
    EXPECT_EQ(ReadFile(dest / "bin/olbem"), "#!/bin/sh\necho 651\n");
    struct stat st {};
    ASSERT_EQ(::stat((dest / "bin/olbem").c_str(), &st), 0);
    // st_mode also carries the file type, so the mask leaves the permission bits: 0755 as in the
    // source tree, where WriteFile's default would have been 0644.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// Each of these is refused by the installation before anything is written to the copy.
TEST_F(PackageTest, UnsafeOrDamagedPackagesAreRefusedBeforeAnyFileIsWritten) {
    const std::string data = "payload";
    // The honest listing for the 7 bytes of "payload". Against it "PAYLOAD" has the right size and
    // the wrong hash, and "payload!" is 8 bytes long.
    const auto ok = Listed("bin/olbem", data, 0755);
    auto other = GenerateKeyPair();
    ASSERT_TRUE(other);
    struct Case {
        const char* what;
        std::vector<RawEntry> body;
        std::vector<ManifestEntry> listed;
    } cases[] = {
        {"parent folder", {{"bin/../../escape", Type::File, data}}, {Listed("escape", data)}},
        {"absolute path", {{"/tmp/escape", Type::File, data}}, {}},
        {"symbolic link", {{"bin/link", Type::Symlink, {}, "/etc/passwd"}}, {}},
        {"hard link",
         {{"bin/olbem", Type::File, data, {}, 0755}, {"bin/hard", Type::Hardlink, {}, "bin/olbem"}},
         {ok}},
        {"device", {{"bin/null", Type::CharDevice}}, {}},
        {"wrong hash", {{"bin/olbem", Type::File, "PAYLOAD", {}, 0755}}, {ok}},
        {"wrong size", {{"bin/olbem", Type::File, data + "!", {}, 0755}}, {ok}},
        {"not in manifest",
         {{"bin/olbem", Type::File, data, {}, 0755}, {"bin/extra", Type::File, data}},
         {ok}},
        {"file missing", {}, {ok}},
        {"repeated file",
         {{"bin/olbem", Type::File, data, {}, 0755}, {"bin/olbem", Type::File, data, {}, 0755}},
         {ok}},
    };
    for (const Case& c : cases) {
        const fs::path package = Raw(c.body, c.listed);
        // The listing is taken before the installation and compared after it, so even an empty
        // folder left by a refused package would show.
        const auto before = Tree(prefix);
        const StepResult r = InstallPackage(prefix, package, keys.publicPem);
        EXPECT_EQ(r.code, 3) << c.what << ": " << r.message;
        EXPECT_EQ(Tree(prefix), before) << c.what;
        EXPECT_FALSE(VerifyPackage(package, keys.publicPem).ok) << c.what;
    }

    // A signature by another key, a manifest changed after signing, and no manifest first.
    const fs::path good = Raw({{"bin/olbem", Type::File, data, {}, 0755}}, {ok});
    // The control case: the same helper and listing with a matching body are accepted, so the
    // refusals above come from the faults and not from how Raw builds its archives.
    EXPECT_TRUE(VerifyPackage(good, keys.publicPem).ok);
    EXPECT_FALSE(VerifyPackage(good, other->publicPem).ok);
    Manifest m;
    m.version = 651;
    m.files = {ok};
    const std::string text = FormatManifest(m);
    const std::string sig = Sign(keys.privatePem, text).value();
    // The final line break gives way to "x" and a new one, so the listed path bin/olbem becomes
    // bin/olbemx. The line is still well formed, but the signature was made over the earlier text.
    const std::string changed = text.substr(0, text.size() - 1) + "x\n";
    ASSERT_TRUE(WriteTar(dir / "changed.msi", {{"MANIFEST", Type::File, changed},
                                               {"MANIFEST.sig", Type::File, sig},
                                               {"bin/olbex", Type::File, data}}));
    ASSERT_TRUE(WriteTar(dir / "late.msi", {{"bin/olbem", Type::File, data},
                                            {"MANIFEST", Type::File, text},
                                            {"MANIFEST.sig", Type::File, sig}}));
    WriteFile(dir / "junk.msi", "not a tar at all");
    // absent.msi is never written: a file that cannot be opened must give an error text and code 3
    // too, like a damaged one.
    for (const char* name : {"changed.msi", "late.msi", "junk.msi", "absent.msi"}) {
        const PackageCheck check = VerifyPackage(dir / name, keys.publicPem);
        EXPECT_FALSE(check.ok) << name;
        EXPECT_FALSE(check.error.empty()) << name;
        EXPECT_EQ(InstallPackage(prefix, dir / name, keys.publicPem).code, 3) << name;
    }
    EXPECT_TRUE(Tree(prefix).empty());
}

// Folders before the name and the case of its letters do not matter. Between the name and the
// extension there must be digits and nothing else: Zorvan65x.msi has no version rather than 65.
TEST(PackageNameTest, VersionFromTheProtocolsName) {
    EXPECT_EQ(VersionOfPackageName("/r/Versions/Zorvan651.msi"), 651);
    EXPECT_EQ(VersionOfPackageName("zorvan640.MSI"), 640);
    EXPECT_FALSE(VersionOfPackageName("Zorvan.msi"));
    EXPECT_FALSE(VersionOfPackageName("Zorvan65x.msi"));
    EXPECT_FALSE(VersionOfPackageName("Other651.msi"));
}

} // namespace
} // namespace ondra::test
