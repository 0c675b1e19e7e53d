/*
 * Checks how a chart view is stored in an archive and in template files, from the exact bytes to
 * damaged records and failing disks. Records are built by hand from a header of six numbers, the
 * two fixed panes and the counted lists, then compared with what Serialize writes or fed to it for
 * reading. Two promises run through the tests: a record that cannot be read leaves the view
 * unchanged, and a save that fails leaves the old file whole. m_TemplateMode decides whether the
 * list of sources is part of a record, so writer and reader must agree on it.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <limits>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "charting/GShape.h"
#include "charting/GraphView.h"
#include "charting/ResSwitch.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/core/tests/ArchiveBytes.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/TestSupport.h"
#include "series/PGraph.h"
#include "series/Source.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;
using namespace qebtest;

namespace {

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// The records two plain panes titled as given write.
Bytes PaneRecords(const std::string& priceTitle) {
    // Both panes go into one archive, price first and volume second, because that is their order
    // in the view's record.
    XWnd price;
    price.m_Title = priceTitle;
    XVolume volume;
    volume.m_Title = "Volume";
    platform::Archive ar;
    price.Serialize(ar);
    volume.Serialize(ar);
    return ar.Buffer();
}

// The first number packs the offset and HRez as offset * 256 + HRez. Callers pass the bottom with
// its stored sign: a negative one announces two more numbers after these six.
Bytes Header(std::int32_t field1, std::int32_t gid, std::int32_t l, std::int32_t t, std::int32_t r,
             std::int32_t b) {
    Bytes out;
    for (std::int32_t v : {field1, gid, l, t, r, b})
        Append(out, Long(v));
    return out;
}

Bytes ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The extra parentheses keep the line from being read as a function declaration. A file that
    // cannot be opened gives empty bytes, so callers that need content check for it.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// While it lives, no file grows past 8 bytes, as on a full disk: a write past that fails
// with EFBIG instead of ending the process.
class FullDisk {
public:
    FullDisk() {
        m_limited = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write return an error the code under test can report.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_saved;
        // Only the soft limit drops. The hard limit stays, since an unprivileged process could not
        // raise it again afterwards.
        tiny.rlim_cur = 8;
        ok = m_limited && ::setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    // The limit covers the whole process, including any log the test run writes, so an instance
    // should live only as long as the save it is meant to break. The limit is lifted before the
    // old signal handling returns.
    ~FullDisk() {
        if (m_limited)
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    // Tests must check this first: if the limit could not be set, the save would succeed and the
    // test would fail for the wrong reason.
    bool ok = false;

private:
    rlimit m_saved{};
    bool m_limited = false;
    void (*m_signal)(int) = nullptr;
};

// Gives each test a directory of its own beside the loaded library resources. The test's name is
// part of the path, so tests running side by side do not share files.
class ChartArchive : public WithLibraryResources<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WithLibraryResources::SetUp());
        dir =
            std::filesystem::temp_directory_path() /
            ("chart-archive-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that ended before TearDown may have left under the same name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        WithLibraryResources::TearDown();
    }
    // Builds a view the way a running program has it: created, given its first update, sized, and
    // with pending events handled so that its panes are laid out.
    static std::unique_ptr<GraphView> Running(int w = 700, int h = 500) {
        auto view = std::make_unique<GraphView>();
        view->Create(nullptr, QRect(0, 0, w, h), 1);
        view->OnInitialUpdate();
        view->resize(w, h);
        PumpPending();
        return view;
    }
    std::filesystem::path dir;
};

TEST_F(ChartArchive, RecordBytesByHand) {
    GraphView view;
    view.m_XShift = -37;
    view.m_HRez = 3;
    view.m_FrameRect = {10, 20, 300, 200};
    // One number is used up, so the record's second field must be 2, the next to give out. The
    // loaded view goes on from there.
    view.NewGraphID();
    platform::Archive ar;
    view.Serialize(ar);
    // The first field is -37 * 256 + 3 = -9469, or FFFFDB03 in hexadecimal, which is stored low
    // byte first as 03 DB FF FF.
    Bytes expected = Header(-37 * 256 + 3, 2, 10, 20, 300, -200);
    Append(expected, Long(-1)); // no frame: no minimised position
    Append(expected, Long(-1));
    Append(expected, PaneRecords("Close"));
    Append(expected, {0, 0, 0, 0}); // no indicator panes, no sources
    ASSERT_EQ(ar.Buffer(), expected);
    EXPECT_EQ((Bytes(ar.Buffer().begin(), ar.Buffer().begin() + 4)),
              (Bytes{0x03, 0xDB, 0xFF, 0xFF}));

    // Template mode leaves the source list out.
    view.m_TemplateMode = 1;
    platform::Archive tlt;
    view.Serialize(tlt);
    // Each list starts with a two-byte count. Dropping the last two bytes removes the empty source
    // list and keeps the empty pane list.
    EXPECT_EQ(tlt.Buffer(), Bytes(expected.begin(), expected.end() - 2));

    platform::Archive load(ar.Buffer());
    GraphView back;
    back.Serialize(load);
    // Reading must use up the whole record; a field read too few would leave bytes behind.
    EXPECT_TRUE(load.AtEnd());
    EXPECT_EQ(back.m_XShift, -37);
    EXPECT_EQ(back.m_HRez, 3);
    EXPECT_EQ(back.m_FrameRect, (FrameRect{10, 20, 300, 200}));
    EXPECT_EQ(back.NewGraphID(), 2);
    EXPECT_EQ(back.m_Loaded, 1);
}

TEST_F(ChartArchive, FieldsThatCannotBeStoredAsTheyAreAndOddRecords) {
    // The writer: offsets past what field 1 holds, a frame at the top edge.
    const struct {
        // The offset has the 24 bits above the low byte, so its least value is -8388608 and
        // -20000000 is held there. HRez has one byte, so 300 is stored as 255.
        int shift, hRez;
        FrameRect frame;
        std::int32_t field1;
        // The stored bottom must be at least 1, since its negative sign is what announces the
        // extra numbers. The frame is moved down to reach that: -50 to -10 becomes -39 to 1, still
        // 40 high. At a top of 32767 there is no room to move, so only the bottom changes.
        FrameRect stored;
    } stores[] = {
        {-20000000, 2, {0, -50, 100, -10}, -8388608 * 256 + 2, {0, -39, 100, 1}},
        {0, 300, {5, 0, 50, 0}, 255, {5, 1, 50, 1}},
        {0, 1, {-1, 32767, 0, 0}, 1, {-1, 32767, 0, 1}},
    };
    for (const auto& c : stores) {
        GraphView view;
        view.m_XShift = c.shift;
        view.m_HRez = c.hRez;
        view.m_FrameRect = c.frame;
        platform::Archive ar;
        view.Serialize(ar);
        EXPECT_EQ(
            (Bytes(ar.Buffer().begin(), ar.Buffer().begin() + 24)),
            Header(c.field1, 1, c.stored.left, c.stored.top, c.stored.right, -c.stored.bottom));
    }
    // The reader: a positive bottom has no field 4; HRez 0 reads as 1, a positive offset as 0.
    const struct {
        // The low byte is split off first, so -300 * 256 + 3 comes back as -300 and 3 and not as a
        // quotient rounded towards zero.
        std::int32_t field1;
        int shift, hRez;
    } loads[] = {{-300 * 256 + 3, -300, 3}, {-5 * 256, -5, 1}, {7 * 256 + 2, 0, 2}};
    for (const auto& c : loads) {
        Bytes bytes = Header(c.field1, 9, 1, 2, 3, 40);
        Append(bytes, PaneRecords("Loaded"));
        // One count only, for the indicator panes, because the view below reads in template mode.
        Append(bytes, {0, 0});
        GraphView view;
        view.m_TemplateMode = 1;
        platform::Archive ar(bytes);
        view.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(view.m_XShift, c.shift);
        EXPECT_EQ(view.m_HRez, c.hRez);
        EXPECT_EQ(view.m_FrameRect, (FrameRect{1, 2, 3, 40}));
        EXPECT_EQ(view.m_Price.m_Title, "Loaded");
    }
}

TEST_F(ChartArchive, ARecordThatDoesNotReadLeavesTheViewAsItWas) {
    auto view = Running();
    view->SendMessage(CM_NEWIND);
    view->Zoom().SetHRez(2);
    view->m_XShift = -40;
    view->m_Price.SetTitle("Before");
    // Each value here differs from what the view holds, so anything taken over from a refused
    // record would show in the checks.
    Bytes good = Header(-10 * 256 + 5, 3, 0, 0, 10, -10);
    Append(good, Long(-1));
    Append(good, Long(-1));
    Append(good, PaneRecords("After"));
    // A source where an indicator pane belongs.
    Bytes wrongClass = good;
    {
        // The object is sound but of the wrong class, and it comes after the header and both
        // panes. The error therefore appears when most of the record has already been read.
        plintar::Source source;
        platform::Archive ar;
        ar.WriteCount(1);
        ar.WriteObject(&source);
        Append(wrongClass, ar.Buffer());
    }
    Bytes truncated = good;
    // The record ends with the volume pane, so the cut falls inside that pane, after the price
    // pane was read whole.
    truncated.resize(good.size() - 3);
    for (const Bytes* bad : {&wrongClass, &truncated}) {
        platform::Archive ar(*bad);
        view->m_TemplateMode = 1;
        EXPECT_THROW(view->Serialize(ar), platform::ArchiveError);
        // Reset by hand, since the mode belongs to the caller and Serialize has just left by an
        // exception.
        view->m_TemplateMode = 0;
        EXPECT_EQ(view->m_XShift, -40);
        EXPECT_EQ(view->m_HRez, 2);
        EXPECT_EQ(view->m_Price.m_Title, "Before");
        EXPECT_EQ(view->Inds().size(), 1u);
        EXPECT_EQ(view->m_Loaded, 0);
    }
    // The same through a template file.
    const auto file = dir / "bad.tlt";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(truncated.data()),
                  static_cast<std::streamsize>(truncated.size()));
    }
    std::string error;
    // Through a file the same damage is reported by the return value and the error text, not by an
    // exception.
    EXPECT_FALSE(view->LoadTemplate(file, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(view->m_Price.m_Title, "Before");
    EXPECT_FALSE(view->LoadTemplate(dir / "missing.tlt", &error));
}

TEST_F(ChartArchive, TemplateSavedAndLoadedLooksTheSame) {
    auto first = Running();
    first->ShowPGraph(Closes({}));
    first->NewGraph(Closes({}), 0);
    // The message answers with the address of the new pane, carried in its integer result.
    XInd* a = reinterpret_cast<XInd*>(first->SendMessage(CM_NEWIND));
    XInd* b = reinterpret_cast<XInd*>(first->SendMessage(CM_NEWIND));
    a->SetTitle("Lower");
    b->SetTitle("Upper");
    first->m_Price.SetTitle("Prices");
    first->m_Price.SetBgColor(0xE0FFE0);
    first->Zoom().SetHRez(3);
    const auto file = dir / "chart.tlt";
    std::string error;
    ASSERT_TRUE(first->SaveTemplate(file, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "chart.tlt.part"));
    {
        // The file must hold exactly the bytes Serialize gives in template mode, with nothing
        // added before or after.
        platform::Archive ar;
        first->m_TemplateMode = 1;
        first->Serialize(ar);
        first->m_TemplateMode = 0;
        EXPECT_EQ(ReadFile(file), ar.Buffer());
    }

    auto second = Running();
    // One graph is shown here and two come from the template, so a count of 2 after loading shows
    // that the template brought its own.
    second->ShowPGraph(Closes({}));
    ASSERT_TRUE(second->LoadTemplate(file, &error)) << error;
    ASSERT_EQ(second->Inds().size(), 2u);
    // New indicator panes go to the front of the list, so the one made last comes first, and
    // loading must keep that order.
    EXPECT_EQ(second->Inds().front()->GetTitle(), "Upper");
    EXPECT_EQ(second->m_Price.GraphCount(), 2);
    EXPECT_EQ(second->m_HRez, 3);
    // Handles the layout and paint events that loading caused; a grab before that could show the
    // old arrangement.
    PumpPending();
    const QImage before = GrabWindow(first.get());
    const QImage after = GrabWindow(second.get());
    EXPECT_EQ(before, after);
    std::filesystem::create_directories("charting-png");
    GrabToPng(first.get(), "charting-png/chart-template-saved.png");
    GrabToPng(second.get(), "charting-png/chart-template-loaded.png");
}

TEST_F(ChartArchive, AFailedSaveLeavesTheOldFileWhole) {
    auto view = Running();
    const auto file = dir / "kept.tlt";
    ASSERT_TRUE(view->SaveTemplate(file));
    const Bytes old = ReadFile(file);
    ASSERT_FALSE(old.empty());
    // Makes the new record differ from the old one, so a file that was replaced after all would be
    // noticed.
    view->m_Price.SetTitle("Changed");
    std::string error;
    bool saved_ok = true;
    {
        const FullDisk full;
        ASSERT_TRUE(full.ok);
        // Only the result is kept inside this block. The checks follow once the limit is gone, so
        // their own output is not cut off.
        saved_ok = view->SaveTemplate(file, &error);
    }
    EXPECT_FALSE(saved_ok);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // The message has to carry the system's reason as well as the file's name.
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(ReadFile(file), old);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Nothing half written may stay beside the template, under whatever name the save used.
    EXPECT_EQ(names, std::vector<std::string>{"kept.tlt"});
}

// Two programs saving one template at once: whatever either reads is one whole template.
TEST_F(ChartArchive, TwoProcessesSavingATemplateAtOnceNeverLeaveAPartFile) {
    auto view = Running();
    const auto file = dir / "shared.tlt";
    // Both records are made before the fork, so each process can recognise the other's file as
    // well as its own.
    std::vector<Bytes> wanted;
    for (const char* title : {"Parent", "A much longer title the child writes"}) {
        view->m_Price.SetTitle(title);
        platform::Archive ar;
        view->m_TemplateMode = 1;
        view->Serialize(ar);
        view->m_TemplateMode = 0;
        wanted.push_back(ar.Buffer());
    }
    auto run = [&](const char* title) {
        view->m_Price.SetTitle(title);
        int bad = 0;
        for (int i = 0; i < 300; ++i) {
            if (!view->SaveTemplate(file))
                ++bad;
            // The other process may have saved in between, so either record is right. A mixture, a
            // short read or a missing file matches neither and is counted.
            const Bytes read = ReadFile(file);
            if (read != wanted[0] && read != wanted[1])
                ++bad;
        }
        return bad;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, because failures recorded in its copy of the test
    // would not reach the parent. It leaves by _exit, which skips destructors and TearDown;
    // otherwise it would delete the directory the parent is still using.
    if (child == 0)
        ::_exit(run("A much longer title the child writes") == 0 ? 0 : 1);
    EXPECT_EQ(run("Parent"), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit, so a child ended by a signal fails
    // on the first half.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Links planted under the names a save might use beside the template: none is written
// through, and the template stays a file of its own.
TEST_F(ChartArchive, ALinkPlantedBesideATemplateIsNotWrittenThrough) {
    auto view = Running();
    const auto file = dir / "planted.tlt";
    const auto outside = dir / "outside.dat";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the links are made.
    std::ofstream(outside) << "keep";
    for (const char* suffix : {".part", ".tmp", ".new"})
        std::filesystem::create_symlink(outside, file.string() + suffix);
    ASSERT_TRUE(view->SaveTemplate(file));
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ReadFile(outside), (Bytes{'k', 'e', 'e', 'p'}));
    std::string error;
    EXPECT_TRUE(view->LoadTemplate(file, &error)) << error;
}

// Sizes and counts past what a screen or a pane holds: refused, nothing taken.
TEST_F(ChartArchive, RecordsPastWhatAScreenHoldsAreRefused) {
    auto chart = [](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        Bytes out = Header(2, 1, l, t, r, b);
        // Follows the format's rule: the two extra numbers are there only with a negative bottom.
        // Added regardless, they would be read as the start of the price pane.
        if (b < 0) {
            Append(out, Long(-1));
            Append(out, Long(-1));
        }
        Append(out, PaneRecords("Damaged"));
        Append(out, {0, 0, 0, 0});
        return out;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    XWnd tall;
    // The pane writes this height without complaint; it is the reader that has to refuse it.
    tall.m_Place.height = 200000;
    platform::Archive tallAr;
    tall.Serialize(tallAr);
    XVolume volume;
    platform::Archive volumeAr;
    volume.Serialize(volumeAr);
    Bytes tallPane = Header(2, 1, 0, 0, 300, -200);
    Append(tallPane, Long(-1));
    Append(tallPane, Long(-1));
    Append(tallPane, tallAr.Buffer());
    Append(tallPane, volumeAr.Buffer());
    Append(tallPane, {0, 0, 0, 0});
    // The bottom at INT_MIN is a case of its own, because its negation does not fit in 32 bits.
    const Case cases[] = {
        {"bottom at INT_MIN", chart(0, 0, 300, std::numeric_limits<std::int32_t>::min())},
        {"3,000,000 px wide", chart(0, 0, 3000000, -200)},
        {"a corner far off", chart(-40000, 0, 300, -200)},
        {"a pane 200,000 px high", tallPane},
    };
    auto view = Running();
    view->m_Price.SetTitle("Before");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Archive ar(c.bytes);
        EXPECT_THROW(view->Serialize(ar), platform::ArchiveError);
        // The price pane in the record is titled Damaged, or untitled in the last case, so a title
        // of Before shows that nothing was taken over.
        EXPECT_EQ(view->m_Price.m_Title, "Before");
    }
    // The same builder with ordinary sizes reads, which shows that the refusals above come from
    // the numbers and not from a malformed record.
    EXPECT_NO_THROW({
        platform::Archive ar(chart(0, 0, 300, -200));
        GraphView().Serialize(ar);
    });

    // An axis record: has a window, colours, linear, percent, divisions, thickness.
    auto axis = [](std::int32_t divisions, std::int32_t thickness) {
        Bytes out;
        for (std::int32_t v : {1, 0, 0, 1, 0, divisions, thickness})
            Append(out, Long(v));
        return out;
    };
    // Each pair has one value out of range and the other ordinary, so neither check can hide
    // behind the other.
    for (const auto& [divisions, thickness] :
         {std::pair{2000000000, 30}, {-1, 30}, {32768, 30}, {4, 100000}, {4, -1}}) {
        SCOPED_TRACE(divisions);
        platform::Archive ar(axis(divisions, thickness));
        EXPECT_THROW(GAxis::ReadRecord(ar), platform::ArchiveError);
    }
    // The greatest allowed number of divisions is itself accepted, which pins the limit from both
    // sides.
    platform::Archive fine(axis(GAxis::kMaxDivisions, 60));
    EXPECT_EQ(GAxis::ReadRecord(fine).divisions, GAxis::kMaxDivisions);

    // Drawing objects: the line's width and the anchor offset place the object's window.
    for (int field = 0; field < 3; ++field) {
        SCOPED_TRACE(field);
        std::unique_ptr<GShape> s(GShape::CreateForKind(GShape::Line));
        s->SetupKind(QRect(0, 0, 40, 20), GShape::Line, QPoint(0, 0));
        (field == 0   ? s->m_LineWidth
         : field == 1 ? s->m_AnchorOffX
                      : s->m_AnchorOffY) = std::numeric_limits<std::int32_t>::max();
        platform::Archive out;
        // Writing succeeds with the extreme value, so the exception below comes from reading.
        out.WriteObject(s.get());
        platform::Archive in(out.Buffer());
        EXPECT_THROW(in.ReadOwnedObjectAs<GShape>(), platform::ArchiveError);
    }
}

TEST_F(ChartArchive, TemplateCommandsGoThroughTheFileDialog) {
    std::vector<FileDialogRequest> asked;
    std::optional<std::string> answer;
    // The replacement returns whatever answer holds at that moment, so a test step sets answer
    // before it runs the command.
    SetFileChooser([&](const FileDialogRequest& r) {
        asked.push_back(r);
        return answer;
    });
    // The chooser refers to local variables of this test and must be gone before they are.
    const qebtest::AtScopeEnd undoSetFileChooser([&] { SetFileChooser({}); });
    std::vector<std::string> boxes;
    auto answerBox = [&](QMessageBox::StandardButton button) {
        // Queued before the command runs, because the command blocks in the message box. The box's
        // own event loop then fires the timer, which notes the text and clicks. With no box open
        // it does nothing.
        QTimer::singleShot(0, [&boxes, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->text().toStdString());
                box->button(button)->click();
            }
        });
    };
    auto view = Running();
    view->m_Price.SetTitle("First");
    const auto file = dir / "saved.tlt";

    // Save: the name gets the extension; the filter and the prompt are asked for.
    answer = (dir / "saved").string();
    EXPECT_TRUE(view->ExecuteCommand(res::ID_FILE_SAVETEMPLATE));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].open);
    EXPECT_EQ(asked[0].filter, "Template Files (*.tlt)|*.tlt||");
    EXPECT_EQ(asked[0].defaultExtension, "tlt");
    EXPECT_TRUE(asked[0].flags & OFN_OVERWRITEPROMPT);
    ASSERT_TRUE(std::filesystem::exists(file));
    // Kept as the reference for both later attempts, the declined one and the failed one.
    const Bytes first = ReadFile(file);

    // Saving again over it asks; No keeps the file as it was.
    view->m_Price.SetTitle("Second");
    answer = file.string();
    answerBox(QMessageBox::No);
    view->ExecuteCommand(res::ID_FILE_SAVETEMPLATE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("already exists"), std::string::npos);
    EXPECT_EQ(ReadFile(file), first);

    // A write that fails (a full disk: a limit on the size of any file written) says so,
    // once, and leaves the old file whole.
    QTimer::singleShot(0, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.push_back(box->text().toStdString());
            // Yes lets the save go on to the failing write, which opens a second box. That needs a
            // timer of its own, since this one has fired.
            box->button(QMessageBox::Yes)->click();
            // The next box opens once the failed write is done.
            QTimer::singleShot(0, [&boxes] {
                if (auto* next = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    boxes.push_back(next->text().toStdString());
                    next->accept();
                }
            });
        }
    });
    {
        const FullDisk full;
        ASSERT_TRUE(full.ok);
        view->ExecuteCommand(res::ID_FILE_SAVETEMPLATE);
    }
    // One box from the declined save, then the overwrite question and the failure. A fourth would
    // mean the failure was reported twice.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[2].find("Cannot write " + file.string()), std::string::npos) << boxes[2];
    EXPECT_EQ(ReadFile(file), first);

    // Load: the file must exist; the first title comes back.
    answer = file.string();
    EXPECT_TRUE(view->ExecuteCommand(res::ID_FILE_LOADTEMPLATE));
    EXPECT_TRUE(asked.back().open);
    EXPECT_TRUE(asked.back().flags & OFN_FILEMUSTEXIST);
    // The view was titled Second when the load began, so First can only have come from the file.
    EXPECT_EQ(view->m_Price.GetTitle(), "First");
}

} // namespace

namespace {

TEST_F(ChartArchive, EveryCutAndEveryOverwrittenByteReadsOrIsRefused) {
    auto view = Running();
    view->ShowPGraph(Closes({1, 2, 3}));
    view->SendMessage(CM_NEWIND);
    view->SendMessage(CM_NEWSOURCE, 0, reinterpret_cast<LPARAM>(new plintar::Source));
    platform::Archive ar;
    // Written outside template mode, so the source list is in the record and gets damaged as well.
    view->Serialize(ar);
    const Bytes good = ar.Buffer();
    int refused = 0, read = 0;
    // Each attempt uses a new view, so damage from one record cannot carry over. Only ArchiveError
    // counts as a refusal; any other exception escapes and fails the test.
    auto attempt = [&](const Bytes& bytes) {
        GraphView target;
        platform::Archive in(bytes);
        try {
            target.Serialize(in);
            ++read;
        } catch (const platform::ArchiveError&) {
            ++refused;
            EXPECT_EQ(target.m_Loaded, 0);
            EXPECT_TRUE(target.Inds().empty());
        }
    };
    for (std::size_t n = 0; n < good.size(); ++n)
        attempt(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
    // Checked before the second loop, which adds refusals of its own. No shortened record may
    // read, not even one that lacks just the last byte.
    EXPECT_EQ(refused, static_cast<int>(good.size())); // every cut is short
    for (std::size_t i = 0; i < good.size(); ++i) {
        // Three replacements per byte: all bits clear, all bits set, and the top bit alone, which
        // turns the high byte of a number negative. A record of 100 bytes gives 300 such attempts.
        for (std::uint8_t v : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(0x80)}) {
            Bytes bad = good;
            bad[i] = v;
            attempt(bad);
        }
    }
    // Some overwritten records must still read, for instance where a byte was already 0. Otherwise
    // a reader that refuses everything would pass.
    EXPECT_GT(read, 0);
}

} // namespace
