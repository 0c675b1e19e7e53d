// The layout objects' dialogs: a tool bar's buttons moved and removed, its rebar, a button's
// names and an image's bitmap preview.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QImage>
#include <QListWidget>

#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/views/LayoutDialogs.h"

namespace olbem {
namespace {

// A button kept in memory. The name and image have setters, but runs can only be read, which is
// what the prompt test relies on.
struct FakeButton : LayoutButton {
    explicit FakeButton(std::string n, std::string runs = "") : name(std::move(n)), runs(runs) {}
    std::string Name() const override { return name; }
    void SetName(const std::string& n) override { name = n; }
    std::string ImageName() const override { return image; }
    void SetImageName(const std::string& n) override { image = n; }
    std::string RunsName() const override { return runs; }
    std::string name, image = "img", runs;
};

// A banner that borrows its buttons: the pointers refer to locals of the test, which must outlive
// it. It starts with alignment 2, the bottom.
struct FakeBanner : LayoutBanner {
    std::string Name() const override { return name; }
    void SetName(const std::string& n) override { name = n; }
    int Alignment() const override { return alignment; }
    void SetAlignment(int a) override { alignment = a; }
    LayoutButton* GetButton(int i) const override {
        return i >= 0 && i < int(buttons.size()) ? buttons[std::size_t(i)] : nullptr;
    }
    // Grows the list when needed and fills the gap with null: storing at index 2 of an empty
    // banner gives three entries, the first two null.
    bool SetButton(int i, LayoutButton* b) override {
        if (i >= int(buttons.size()))
            buttons.resize(std::size_t(i) + 1);
        buttons[std::size_t(i)] = b;
        return true;
    }
    // A smaller count drops buttons from the end, a larger one appends null entries.
    bool SetButtonCount(int n) override {
        buttons.resize(std::size_t(n));
        return true;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        // An empty slot becomes a question mark, so a gap left by the dialog shows up in the
        // comparison instead of crashing it.
        for (LayoutButton* b : buttons)
            out.push_back(b ? b->Name() : "?");
        return out;
    }
    std::string name = "Bar";
    int alignment = 2;
    std::vector<LayoutButton*> buttons;
};

struct FakeImage : LayoutImage {
    std::string Name() const override { return name; }
    void SetName(const std::string& n) override { name = n; }
    std::string File() const override { return file; }
    void SetFile(const std::string& f) override { file = f; }
    // An empty chosen plays the user cancelling the file choice: the result is false and path
    // stays untouched.
    bool BrowseFile(std::string& path) override {
        if (chosen.empty())
            return false;
        path = chosen;
        return true;
    }
    std::string name = "Pic", file, chosen;
};

class LayoutDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
    }
    // A bitmap of one colour in a folder of this process.
    std::string Bitmap(const std::string& name, QRgb colour) {
        // The process id keeps test programs running at the same time out of each other's folder.
        const auto dir = std::filesystem::temp_directory_path() /
                         ("layout-dialogs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Larger than the 26 by 23 preview expected below, so the dialog cannot simply show the
        // bitmap at its own size.
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(colour);
        const auto path = dir / name;
        EXPECT_TRUE(img.save(QString::fromStdString(path.string()), "BMP"));
        // Noted for TearDown, which removes the folder with every bitmap in it. Tests that write
        // none leave it empty.
        m_dir = dir;
        return path.string();
    }
    void TearDown() override {
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

// All steps run on one dialog, so each starts from the order the previous one left. Moves past
// either end and a removal without a selection must leave the list alone.
TEST_F(LayoutDialogs, BannerMoveRemoveAndOk) {
    FakeButton a("A"), b("B"), c("C");
    struct Step {
        const char* what;
        int select;
        int delta; // 0: remove
        std::vector<std::string> after;
    };
    // Traced from B, A, C: moving index 1 up gives A, B, C, moving index 2 up gives A, C, B, and
    // removing index 1 drops C.
    const Step steps[] = {
        {"first up", 0, -1, {"A", "B", "C"}},
        {"last down", 2, +1, {"A", "B", "C"}},
        {"first down", 0, +1, {"B", "A", "C"}},
        {"moved one up again", 1, -1, {"A", "B", "C"}},
        {"last up", 2, -1, {"A", "C", "B"}},
        {"remove the middle", 1, 0, {"A", "B"}},
        {"remove without a selection", -1, 0, {"A", "B"}},
    };
    FakeBanner banner;
    banner.buttons = {&a, &b, &c};
    BannerDlg dlg(&banner);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetDlgItemText(BannerDlg::kName), "Bar");
    // The radios stand for 0 top, 1 left, 2 bottom and 3 right, and the fake banner starts at 2.
    EXPECT_EQ(dlg.IsDlgButtonChecked(BannerDlg::kBottom), 1);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        dlg.Select(s.select);
        // Moves call the handler directly, while a removal is sent as the button's command and so
        // tests the message routing too.
        if (s.delta != 0)
            dlg.OnMoveItem(s.delta);
        else
            dlg.SendMessage(platform::gui::WM_COMMAND, BannerDlg::kRemove, 0);
        std::vector<std::string> names;
        for (LayoutButton* e : dlg.Entries())
            names.push_back(e->Name());
        EXPECT_EQ(names, s.after);
    }
    // The banner changes only on OK.
    EXPECT_EQ(banner.Names(), (std::vector<std::string>{"A", "B", "C"}));
    dlg.SetDlgItemText(BannerDlg::kName, "Tools");
    // The old radio is cleared first, so that just one is checked when OK reads them.
    dlg.CheckDlgButton(BannerDlg::kBottom, 0);
    dlg.CheckDlgButton(BannerDlg::kLeft, 1);
    dlg.OnOK();
    // The banner still had three buttons, so OK has to shorten it as well as store the new order.
    EXPECT_EQ(banner.Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(banner.name, "Tools");
    EXPECT_EQ(banner.alignment, 1);

    // Every entry removed: the banner has no buttons.
    BannerDlg all(&banner);
    ASSERT_TRUE(all.Create());
    // Row 0 is selected each time because the remaining entry moves up after a removal.
    for (int i = 0; i < 2; ++i) {
        all.Select(0);
        all.OnRemoveItem();
    }
    all.OnOK();
    EXPECT_TRUE(banner.buttons.empty());

    // No banner: empty fields, OK changes nothing.
    BannerDlg none(nullptr);
    ASSERT_TRUE(none.Create());
    EXPECT_EQ(none.GetDlgItemText(BannerDlg::kName), "");
    none.OnOK();
}

// Each alignment must check its own radio and no other, and a changed choice must be stored by OK,
// under both resource languages.
TEST_F(LayoutDialogs, AlignmentRadiosInBothLanguages) {
    for (bool arabic : {false, true}) {
        SCOPED_TRACE(arabic);
        ASSERT_TRUE(SwitchResourceLanguage(arabic));
        {
            // These locals have a scope of their own, which closes the pictured dialog before the
            // radio checks. The dialog is declared last and so goes before the banner and buttons
            // it points to.
            FakeButton a("Open"), b("Chart");
            FakeBanner shown;
            shown.buttons = {&a, &b};
            BannerDlg dlg(&shown);
            ASSERT_TRUE(dlg.Create());
            dlg.show();
            platform::gui::PumpPending();
            std::filesystem::create_directories(QEB_SHOTS_DIR);
            EXPECT_TRUE(platform::gui::GrabToPng(&dlg, std::string(QEB_SHOTS_DIR) +
                                                          (arabic ? "/banner-dialog-ar.png"
                                                                  : "/banner-dialog-en.png")));
        }
        const int radios[] = {BannerDlg::kTop, BannerDlg::kLeft, BannerDlg::kBottom,
                              BannerDlg::kRight};
        for (int a = 0; a < 4; ++a) {
            FakeBanner banner;
            banner.alignment = a;
            BannerDlg dlg(&banner);
            ASSERT_TRUE(dlg.Create());
            for (int r = 0; r < 4; ++r)
                EXPECT_EQ(dlg.IsDlgButtonChecked(radios[r]), r == a ? 1 : 0);
            // The choice made in the dialog is what OK stores.
            dlg.CheckDlgButton(radios[a], 0);
            // The counterpart 3 - a is never a itself: 0 pairs with 3 and 1 with 2. Every pass
            // thus changes the choice, and all four values get stored once.
            dlg.CheckDlgButton(radios[3 - a], 1);
            dlg.OnOK();
            EXPECT_EQ(banner.alignment, 3 - a);
        }
    }
    // The language outlasts the test, and this fixture's TearDown only removes files.
    SwitchResourceLanguage(false);
}

// All three fields are edited, but OK writes back just the name and the image; the typed prompt
// Other is dropped and runs keeps Market View.
TEST_F(LayoutDialogs, ButtonTakesNamesThePromptIsShownOnly) {
    FakeButton b("Open", "Market View");
    ButtonDlg dlg(&b);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetDlgItemText(ButtonDlg::kPrompt), "Market View");
    EXPECT_EQ(dlg.GetDlgItemText(ButtonDlg::kImage), "img");
    dlg.SetDlgItemText(ButtonDlg::kName, "Go");
    dlg.SetDlgItemText(ButtonDlg::kImage, "arrow");
    dlg.SetDlgItemText(ButtonDlg::kPrompt, "Other");
    dlg.OnOK();
    EXPECT_EQ(b.name, "Go");
    EXPECT_EQ(b.image, "arrow");
    EXPECT_EQ(b.runs, "Market View");
}

TEST_F(LayoutDialogs, ImagePreviewShowsTheChosenBitmap) {
    FakeImage image;
    image.file = Bitmap("red.bmp", qRgb(255, 0, 0));
    ImageDlg dlg(&image);
    ASSERT_TRUE(dlg.Create());
    // The 40 by 30 file has been fitted to the size of the preview.
    EXPECT_EQ(dlg.Bitmap().size(), QSize(26, 23));
    dlg.show();
    platform::gui::PumpPending();
    // Taken once and used for both pictures, as the dialog's layout does not change in between.
    const QRect r = dlg.PreviewRect();
    ASSERT_TRUE(r.isValid());
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    EXPECT_TRUE(platform::gui::GrabToPng(&dlg, std::string(QEB_SHOTS_DIR) + "/image-dialog.png"));
    QImage shot = platform::gui::GrabWindow(&dlg);
    // Client coordinates: the grab is of the dialog's client area.
    EXPECT_EQ(platform::gui::PixelAt(shot, r.left() + 5, r.top() + 5), 0x0000FFu);

    // Browse to another bitmap: the preview follows; Cancel leaves the object as it was.
    image.chosen = Bitmap("green.bmp", qRgb(0, 255, 0));
    // Sent as the Browse button's command. BrowseFile answers with the green file, and the path
    // goes into the field and the preview but not yet into the object.
    dlg.SendMessage(platform::gui::WM_COMMAND, ImageDlg::kBrowse, 0);
    EXPECT_EQ(dlg.GetDlgItemText(ImageDlg::kFile), image.chosen);
    platform::gui::PumpPending();
    shot = platform::gui::GrabWindow(&dlg);
    EXPECT_EQ(platform::gui::PixelAt(shot, r.left() + 5, r.top() + 5), 0x00FF00u);
    EXPECT_NE(image.file, image.chosen);
    dlg.OnOK();
    EXPECT_EQ(image.file, image.chosen);
    EXPECT_TRUE(dlg.Bitmap().isNull()); // freed as the dialog closes

    // A file that is no bitmap leaves the preview empty; a cancelled choice changes nothing.
    FakeImage text;
    // Written as a valid bitmap first and then overwritten with text, so that the file exists
    // under a bitmap's name and only its content is wrong.
    const std::string junk = Bitmap("junk.bmp", qRgb(1, 2, 3));
    { std::ofstream(junk, std::ios::trunc) << "not a bitmap"; }
    text.file = junk;
    ImageDlg other(&text);
    ASSERT_TRUE(other.Create());
    EXPECT_TRUE(other.Bitmap().isNull());
    // Nothing is set in chosen, so this browse counts as cancelled and the field keeps its path.
    other.OnBrowse();
    EXPECT_EQ(other.GetDlgItemText(ImageDlg::kFile), junk);
}

} // namespace
} // namespace olbem
