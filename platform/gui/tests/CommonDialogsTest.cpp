/*
 * Tests filter parsing, the rules GetFileName applies to a chosen path, and the find dialog's
 * reports, with no user at the screen. SetFileChooser installs a function that returns a prepared
 * path, and a queued timer presses the button of a message box. A test therefore sets the path
 * first, queues the button next and calls GetFileName last. The find dialog is driven by direct
 * calls, and its owner window collects what it reports.
 */
#include "platform/gui/CommonDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/gui/TestSupport.h"

using namespace platform::gui;

namespace {

// Answers the next message box with the given button, noting its text.
struct BoxAnswer {
    std::vector<std::string> texts;
    // Call this before the code that opens the box: the zero-delay timer fires inside the box's
    // own event loop, when the box is the active modal widget. If no box is up by then, the answer
    // is dropped, not kept for a later one. A box without the wanted button is rejected, so the
    // test does not hang.
    void Next(QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts.push_back(box->text().toStdString());
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->reject();
        });
    }
};

class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        // The process id keeps test programs running side by side out of each other's directory.
        dir = std::filesystem::temp_directory_path() /
              ("qeb-filedialogs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "old.tlt") << "x";
    }
    void TearDown() override {
        // The installed function captures this fixture, so it must be replaced before the fixture
        // is destroyed.
        SetFileChooser({});
        std::filesystem::remove_all(dir);
    }
    // The path stays in force for later calls until the next Answer; nullopt plays a cancelled
    // dialog.
    void Answer(std::optional<std::string> path) {
        SetFileChooser([this, path](const FileDialogRequest& r) {
            asked.push_back(r);
            return path;
        });
    }
    std::filesystem::path dir;
    std::vector<FileDialogRequest> asked;
    BoxAnswer boxes;
};

TEST(FileFilter, PairsOfTextAndPattern) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(ParseFileFilter("Template Files (*.tlt)|*.tlt||"),
              (Pairs{{"Template Files (*.tlt)", "*.tlt"}}));
    EXPECT_EQ(ParseFileFilter("All Files (*.*)|*.*|Excel Files (*.xls)|*.xls||"),
              (Pairs{{"All Files (*.*)", "*.*"}, {"Excel Files (*.xls)", "*.xls"}}));
    // The closing bars are optional, but a text without a pattern gives no pair.
    EXPECT_EQ(ParseFileFilter("Text|*.txt"), (Pairs{{"Text", "*.txt"}}));
    EXPECT_TRUE(ParseFileFilter("").empty());
    EXPECT_TRUE(ParseFileFilter("Unpaired").empty());
}

TEST_F(FileChooserTest, FlagsAreKeptAfterTheChoice) {
    const std::string old = (dir / "old.tlt").string();
    const std::string fresh = (dir / "fresh").string();
    FileDialogRequest save;
    save.open = false;
    save.defaultExtension = "tlt";
    save.flags = OFN_OVERWRITEPROMPT;

    // A new name takes the default extension, with no prompt.
    Answer(fresh);
    EXPECT_EQ(GetFileName(save), fresh + ".tlt");
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].open);

    // An existing one asks; No refuses, Yes takes it.
    Answer(old);
    boxes.Next(QMessageBox::No);
    // The chooser still returns the same path for the second call below; just the button differs.
    EXPECT_FALSE(GetFileName(save));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("old.tlt already exists"), std::string::npos);
    boxes.Next(QMessageBox::Yes);
    EXPECT_EQ(GetFileName(save), old);

    // Opening: a missing file is refused when it must exist.
    FileDialogRequest open;
    open.flags = OFN_FILEMUSTEXIST;
    open.defaultExtension = "tlt";
    Answer((dir / "missing").string());
    boxes.Next(QMessageBox::Ok);
    EXPECT_FALSE(GetFileName(open));
    Answer((dir / "old").string());
    // The chooser gave "old", which does not exist; "old.tlt" does. The extension must thus be
    // added before the file is looked for.
    EXPECT_EQ(GetFileName(open), old);

    // Cancelled.
    Answer(std::nullopt);
    EXPECT_FALSE(GetFileName(open));
}

// An owner that keeps what the find dialog reports.
class FindOwner : public Window {
public:
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == RegisterWindowMessage(kFindMsgString)) {
            // Copied, so the reports can still be read after the dialog has deleted itself.
            reports.push_back(*reinterpret_cast<const FindReplace*>(l));
            return 0;
        }
        return Window::WindowProc(msg, w, l);
    }
    std::vector<FindReplace> reports;
};

TEST(FindDialogTest, ReportsFindNextWithTheDirectionAndItsEndOnce) {
    EnsureApplication();
    EXPECT_EQ(RegisterWindowMessage(kFindMsgString), RegisterWindowMessage(kFindMsgString));
    EXPECT_GE(RegisterWindowMessage(kFindMsgString), 0xC000u);
    FindOwner owner;
    QPointer<FindDialog> dialog = new FindDialog(&owner, "", FR_DOWN);
    dialog->show();
    EXPECT_TRUE(dialog->SearchDown());
    dialog->FindNext(); // nothing to look for yet
    EXPECT_TRUE(owner.reports.empty());
    dialog->SetFindString("abc");
    dialog->FindNext();
    dialog->SetSearchDown(false);
    dialog->FindNext();
    dialog->Close();
    // The deletion needs the event loop to run; QPointer turns null when it happens.
    PumpUntil([&] { return dialog.isNull(); });
    EXPECT_TRUE(dialog.isNull()); // it deletes itself
    ASSERT_EQ(owner.reports.size(), 3u);
    EXPECT_EQ(owner.reports[0].flags, FR_FINDNEXT | FR_DOWN);
    EXPECT_EQ(owner.reports[0].findWhat, "abc");
    // Searching upwards has no flag of its own: FR_DOWN is just absent.
    EXPECT_EQ(owner.reports[1].flags, FR_FINDNEXT);
    EXPECT_EQ(owner.reports[2].flags, FR_DIALOGTERM);
}

} // namespace
