// The workstation's side of an update: the announced version, the size files, the check of a
// downloaded package, and the dialog that shows the download and asks to install.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTextDocument>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "installer/core/Layout.h"
#include "installer/core/Package.h"
#include "installer/core/Session.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/InstallSW.h"
#include "workstation/shell/SoftwareUpdate.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the six X's inside pattern's own buffer, so after a successful call pattern
// holds the real name of the new folder. A failed call gives an empty path, which the fixture's
// SetUp turns into a test failure.
fs::path TempDir() {
    std::string pattern = (fs::temp_directory_path() / "updateXXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// Reads in binary mode, so line ends come back exactly as stored. A file that cannot be opened
// gives an empty string, not an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SoftwareUpdateTest, TheAnnouncedVersionOffersTheUpdateOnlyWhenNewer) {
    struct Case {
        bool table;
        const char* announced;
        int running;
        bool offered;
    } cases[] = {
        {true, "Zorvan651", 650, true}, {true, "Zorvan651", 651, false},
        {true, "Zorvan", 650, false},   {true, "  Zorvan651 \t", 650, true},
        {true, "", 650, false},         {false, "Zorvan651", 650, false},
        {true, "zorvan700", 651, true}, {true, "Zorv", 0, false},
    };
    // The digits after the name are compared with the running number, and the offer needs a
    // strictly greater one: 651 is offered at 650 but not at 651. Blanks around the text and the
    // case of the name do not matter. "Zorvan" without digits counts as 0, so it is not offered at
    // 650, and "Zorv" is not offered even at 0. Without the table there is no offer, although 651
    // is above 650.
    for (const Case& c : cases)
        EXPECT_EQ(UpdateOffered(c.table, c.announced, c.running), c.offered)
            << c.announced << " at " << c.running;
    EXPECT_EQ(AnnouncedVersionNumber(" Zorvan651 "), 651);
    EXPECT_EQ(AnnouncedVersionNumber("Zorvan"), 0);
}

// Gives each test a folder of its own, which serves both as the place of the downloaded package
// and as the root of an installed copy.
class PackageFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TempDir();
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Walks one package through its states in order: absent, present without a size file, complete,
// then twice with a size file that does not fit. Each step builds on the files the step before it
// left behind.
TEST_F(PackageFilesTest, SizeFileHoldsTheSizeThenLineFeedAndCarriageReturn) {
    const fs::path package = PackagePath(dir, 651);
    EXPECT_EQ(package.filename(), "Zorvan651.msi");
    EXPECT_EQ(SizeFileOf(package).filename(), "Zorvan651.siz");
    EXPECT_FALSE(PackageComplete(package)) << "no package";
    // The unnamed stream is closed at the end of the statement, so all 1234567 bytes are in the
    // file before the next check looks at its size.
    std::ofstream(package, std::ios::binary) << std::string(1234567, 'x');
    EXPECT_FALSE(PackageComplete(package)) << "no size file";
    ASSERT_TRUE(WriteSizeFile(package));
    // The escapes spell the digits 1 to 7, the size written above, then line feed before carriage
    // return, the reverse of the usual order. Comparing raw bytes pins that order down.
    EXPECT_EQ(Bytes(SizeFileOf(package)), std::string("\x31\x32\x33\x34\x35\x36\x37\x0A\x0D"));
    EXPECT_TRUE(PackageComplete(package));

    // A size file that disagrees goes, so the package is fetched again.
    std::ofstream(SizeFileOf(package), std::ios::binary) << "1234566\n\r";
    EXPECT_FALSE(PackageComplete(package));
    EXPECT_FALSE(fs::exists(SizeFileOf(package)));
    // The mismatch above was off by one byte, 1234566 against 1234567. Text that is no number at
    // all must end the same way, with the size file deleted.
    std::ofstream(SizeFileOf(package), std::ios::binary) << "junk";
    EXPECT_FALSE(PackageComplete(package));
    EXPECT_FALSE(fs::exists(SizeFileOf(package)));
}

TEST_F(PackageFilesTest, TheSizeFileIsReplacedWholeAndNeverThroughAPlantedLink) {
    const fs::path package = PackagePath(dir, 651);
    std::ofstream(package, std::ios::binary) << std::string(42, 'x');
    const fs::path outside = dir / "outside.txt";
    std::ofstream(outside) << "precious";
    // The link sits where the size file belongs. Writing by simply opening that name would follow
    // it and overwrite outside.txt, so the size file has to take the place of the link itself.
    fs::create_symlink(outside, SizeFileOf(package));
    ASSERT_TRUE(WriteSizeFile(package));
    EXPECT_EQ(Bytes(outside), "precious");
    // symlink_status does not follow links, so this holds only if the link is gone and a regular
    // file stands in its place. Plain status would also be satisfied by the link's target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SizeFileOf(package))));
    EXPECT_TRUE(PackageComplete(package));
}

TEST_F(PackageFilesTest, ATamperedPackageIsRefusedAndDeletedWithItsSizeFile) {
    auto keys = ondra::GenerateKeyPair();
    ASSERT_TRUE(keys);
    const fs::path source = dir / "src";
    fs::create_directories(source / "bin");
    std::ofstream(source / "bin/olbem") << "651";
    const fs::path package = PackagePath(dir, 651);
    ASSERT_TRUE(ondra::BuildPackage(source, 651, keys->privatePem, package));
    ASSERT_TRUE(WriteSizeFile(package));
    // An empty result means the package was accepted; otherwise the result carries the reason. An
    // accepted package stays on disk, ready to be installed.
    EXPECT_EQ(RefuseUnverifiedPackage(package, keys->publicPem), std::nullopt);
    EXPECT_TRUE(fs::exists(package));

    std::string bytes = Bytes(package);
    // Changes one byte and keeps the length, so the size file written earlier still agrees with
    // the package. Comparing sizes cannot notice this; the refusal must come from the content,
    // which is why the reason has to mention the hash.
    bytes[bytes.rfind("651")] = '7';
    std::ofstream(package, std::ios::binary | std::ios::trunc) << bytes;
    const auto why = RefuseUnverifiedPackage(package, keys->publicPem);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("hash"), std::string::npos) << *why;
    EXPECT_FALSE(fs::exists(package));
    EXPECT_FALSE(fs::exists(SizeFileOf(package)));

    // Signed by someone else.
    auto other = ondra::GenerateKeyPair();
    // The refusal above deleted the package, so it is built again from the same source. It is
    // intact this time and differs only in the key that signed it, so its content gives no cause
    // for refusal.
    ASSERT_TRUE(ondra::BuildPackage(source, 651, other->privatePem, package));
    EXPECT_TRUE(RefuseUnverifiedPackage(package, keys->publicPem));
    EXPECT_FALSE(fs::exists(package));
}

// The workstation's start finds the removal of a crashed installer still pending and puts the
// version back, unless an installer is at work on the copy.
TEST_F(PackageFilesTest, TheStartOfTheWorkstationUndoesAnUpdateLeftHalfDone) {
    // This is the half-done state: the version's folder has been renamed to 650.aside, and the
    // current link points to that name. The link's target is relative, so it resolves against the
    // folder the link lies in.
    fs::create_directories(dir / "versions/650.aside/bin");
    std::ofstream(dir / "versions/650.aside/bin/olbem") << "650";
    fs::create_symlink("versions/650.aside", dir / "current");
    {
        // The lock is held only inside this block. Its destructor releases it at the closing
        // brace, and that lets the second call below do the repair.
        ondra::RunLock installer(ondra::InstallerLockOf(dir).string());
        ASSERT_TRUE(installer.Held());
        // True here does not mean that something was repaired: the call also succeeds when it
        // leaves the copy to the installer holding the lock.
        EXPECT_TRUE(RecoverInstalledCopy(dir / "current/bin"));
        EXPECT_EQ(fs::read_symlink(dir / "current"), "versions/650.aside") << "left alone";
    }
    EXPECT_TRUE(RecoverInstalledCopy(dir / "current/bin"));
    // Both halves have to be undone together. Renaming the folder without changing the link would
    // leave current dangling, and the read through the link below would give an empty string.
    EXPECT_EQ(fs::read_symlink(dir / "current"), "versions/650");
    EXPECT_EQ(Bytes(dir / "current/bin/olbem"), "650");
    EXPECT_FALSE(fs::exists(dir / "versions/650.aside"));
    EXPECT_TRUE(RecoverInstalledCopy(dir / "build/bin")) << "not an installed copy: nothing to do";
}

TEST_F(PackageFilesTest, OnlyAnInstalledCopyCanBeReplacedAndItsKeyLiesBesideItsPrograms) {
    fs::create_directories(dir / "versions/650/bin");
    fs::create_directories(dir / "versions/650/share/qeb");
    fs::create_symlink("versions/650", dir / "current");
    EXPECT_TRUE(IsInstalledCopy(dir / "current/bin"));
    // The key's path is worked out through the current link, so it names versions/650 and not
    // current. The expected side uses canonical as well, because the temporary folder may itself
    // be reached through a link. No update.pub exists here: only the path is computed.
    EXPECT_EQ(TrustedKeyOf(dir / "current/bin"),
              fs::canonical(dir) / "versions/650/share/qeb/update.pub");
    fs::create_directories(dir / "build/bin");
    EXPECT_FALSE(IsInstalledCopy(dir / "build/bin"));
    EXPECT_EQ(TrustedKeyOf(dir / "build/bin"), fs::canonical(dir) / "build/share/qeb/update.pub");
    // A program folder that does not exist cannot be resolved, so the result is empty instead of a
    // guessed path.
    EXPECT_FALSE(TrustedKeyOf(dir / "absent/bin"));
}

class InstallSWTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before any widget is made, so this precedes every dialog
        // of these tests.
        platform::gui::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
        fs::create_directories(QEB_SHOTS_DIR);
    }
    // The resource language outlives the test, and the loops end in whichever language came last.
    // Later tests that expect English texts rely on this reset.
    void TearDown() override { SwitchResourceLanguage(platform::Language::English); }
    // Qt reports a child as visible only when its parents are shown too, so the answer means
    // something only after the dialog's show(). A control that does not exist counts as not shown.
    static bool Shown(InstallSW& d, int id) {
        QWidget* w = d.GetDlgItem(id);
        return w && w->isVisible();
    }
};

TEST_F(InstallSWTest, ProgressThenTheQuestion) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        ASSERT_TRUE(SwitchResourceLanguage(language));
        // The first argument decides whether the dialog starts by loading; with false the check
        // runs without any OnFileReceived. The second is 1 where the dialog ends in a question,
        // and 0 in the last test, where it closes by itself.
        InstallSW dialog(true, 1, 6.51, nullptr);
        int checks = 0;
        // Counting the calls shows when the check runs: not during progress, and exactly once when
        // loading ends.
        dialog.SetCheck([&]() -> std::optional<std::string> {
            ++checks;
            return std::nullopt;
        });
        ASSERT_TRUE(dialog.Create());
        dialog.show();
        EXPECT_EQ(dialog.GetDlgItemText(res::IDC_INSTALL_SW_VERSION), "6.51");
        EXPECT_EQ(dialog.GetDlgItemText(res::IDC_INSTALL_SW_STATUS),
                  IsArabic(language) ? "جارٍ تحميل الإصدار الجديد" : "Loading new version");
        EXPECT_TRUE(Shown(dialog, 1176));
        EXPECT_FALSE(Shown(dialog, platform::gui::IDOK));
        // While data arrives the first number is the bar's position and the second its maximum, so
        // the bar stands at 3 of 2470.
        dialog.OnFileReceived(3, 2470);
        auto* bar = qobject_cast<QProgressBar*>(dialog.GetDlgItem(res::IDC_INSTALL_SW_BAR));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->maximum(), 2470);
        EXPECT_EQ(bar->value(), 3);
        EXPECT_EQ(checks, 0);
        // The pair 0, 0 marks the end of the download. It triggers the check, and only a passed
        // check hides the loading part and brings up the two buttons.
        dialog.OnFileReceived(0, 0);
        EXPECT_EQ(checks, 1);
        EXPECT_FALSE(Shown(dialog, 1176));
        EXPECT_TRUE(Shown(dialog, platform::gui::IDOK));
        EXPECT_TRUE(Shown(dialog, platform::gui::IDCANCEL));
        EXPECT_EQ(dialog.GetDlgItemText(platform::gui::IDOK),
                  IsArabic(language) ? "تثبيت الآن" : "Install now");
        dialog.grab().save(QString::fromStdString(
            (fs::path(QEB_SHOTS_DIR) /
             (IsArabic(language) ? "install-sw-ar.png" : "install-sw-en.png"))
                .string()));
    }
}

TEST_F(InstallSWTest, ARefusedPackageIsToldAndCannotBeInstalled) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        ASSERT_TRUE(SwitchResourceLanguage(language));
        InstallSW dialog(false, 1, 6.60, nullptr);
        // The check is set before Create because this dialog does not wait for a download. The
        // reason holds both languages, English before the bar and Arabic after it, and the dialog
        // shows the half that fits the current language.
        dialog.SetCheck([] {
            return std::optional<std::string>(
                "The package holds version 6.49, not 6.60|الحزمة تحمل الإصدار 6.49 وليس 6.60");
        });
        ASSERT_TRUE(dialog.Create());
        dialog.show();
        EXPECT_TRUE(dialog.Refused());
        EXPECT_EQ(dialog.GetDlgItemText(res::IDC_INSTALL_SW_STATUS),
                  IsArabic(language) ? "فشل فحص الإصدار الجديد وتم حذفه"
                                     : "The new version failed its check and was deleted");
        EXPECT_TRUE(Shown(dialog, 1176)) << "the reason is told";
        EXPECT_EQ(dialog.GetDlgItemText(res::IDC_INSTALL_SW_LOADING),
                  IsArabic(language) ? "الحزمة تحمل الإصدار 6.49 وليس 6.60"
                                     : "The package holds version 6.49, not 6.60");
        EXPECT_FALSE(Shown(dialog, platform::gui::IDOK));
        EXPECT_TRUE(Shown(dialog, platform::gui::IDCANCEL));
        dialog.grab().save(QString::fromStdString(
            (fs::path(QEB_SHOTS_DIR) /
             (IsArabic(language) ? "install-sw-refused-ar.png" : "install-sw-refused-en.png"))
                .string()));
        // Hiding the button is not enough, since OnOK can be reached without it. The call itself
        // must do nothing after a refusal.
        dialog.OnOK();
        EXPECT_TRUE(dialog.isVisible()) << "Install now is no answer here";
    }
}

TEST_F(InstallSWTest, ARefusedPackagesReasonReadsAsWrittenInItsTip) {
    InstallSW dialog(false, 1, 6.51, nullptr);
    // The reason names an entry of the package, which the package chose.
    const std::string why = "hash differs from manifest: <b>bin/olbem</b>";
    dialog.SetCheck([why] { return std::optional<std::string>(why); });
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    EXPECT_TRUE(dialog.Refused());
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_INSTALL_SW_STATUS),
              "The new version failed its check and was deleted");
    // Its tip reads as written, as Qt reads a tip (markup when it looks like markup).
    const QString tip = dialog.toolTip();
    QTextDocument read;
    read.setHtml(tip);
    // Qt picks plain or rich display by looking at the text, so the raw reason could lose its <b>
    // tags on screen. The test reads the tip the same way: if it looks like markup, its rendered
    // text is compared, otherwise the tip itself. Both must give the reason with the tags still
    // readable.
    EXPECT_EQ((Qt::mightBeRichText(tip) ? read.toPlainText() : tip).toStdString(), why);
    EXPECT_FALSE(Shown(dialog, platform::gui::IDOK));
    EXPECT_TRUE(Shown(dialog, platform::gui::IDCANCEL));
    dialog.OnOK();
    EXPECT_TRUE(dialog.isVisible()) << "Install now is no answer here";
}

TEST_F(InstallSWTest, TheRunningVersionsPackageClosesTheDialogByItself) {
    InstallSW dialog(true, 0, 6.50, nullptr);
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_INSTALL_SW_STATUS), "Loading current version");
    dialog.OnOK();
    EXPECT_TRUE(dialog.isVisible()) << "not while loading";
    // No check was set and nobody answers, yet the end of loading closes the dialog. The OnOK
    // before it was ignored, so the closing comes from this call.
    dialog.OnFileReceived(0, 0);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace olbem
