#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>

#include "platform/core/PathMap.h"
#include "platform/gui/Application.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DC.h"
#include "platform/gui/DocTemplate.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Printing.h"
#include "platform/gui/TestSupport.h"

using namespace platform::gui;

namespace {

class Frames : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

// A document of numbers archived as a count and 32-bit values.
class NumbersDoc : public Document {
public:
    std::vector<std::int32_t> values;
    void Serialize(platform::Archive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteLong(std::int32_t(values.size()));
            for (auto v : values)
                ar.WriteLong(v);
        } else {
            std::int32_t n = ar.ReadLong();
            if (n < 0)
                throw platform::ArchiveError("negative count");
            ar.CheckAvailable(std::uint64_t(n), 4);
            for (std::int32_t i = 0; i < n; ++i)
                values.push_back(ar.ReadLong());
        }
    }
    void DeleteContents() override { values.clear(); }
};

TEST_F(Frames, MdiRoutesToTheActiveChildBeforeTheMainFrame) {
    Application app;
    MDIFrameWnd main;
    main.resize(400, 300);
    main.show();
    auto* a = new MDIChildWnd;
    auto* b = new MDIChildWnd;
    main.AddChild(a);
    main.AddChild(b);
    std::string who;
    a->AddCommand(7, [&] { who = "a"; });
    b->AddCommand(7, [&] { who = "b"; });
    main.AddCommand(7, [&] { who = "main"; });
    main.AddCommand(8, [&] { who = "main8"; });
    app.AddCommand(9, [&] { who = "app"; });

    main.MDIActivate(a);
    EXPECT_EQ(main.MDIGetActive(), a);
    main.SendMessage(WM_COMMAND, 7);
    EXPECT_EQ(who, "a");
    main.MDIActivate(b);
    main.SendMessage(WM_COMMAND, 7);
    EXPECT_EQ(who, "b");
    main.SendMessage(WM_COMMAND, 8);
    EXPECT_EQ(who, "main8");
    main.SendMessage(WM_COMMAND, 9);
    EXPECT_EQ(who, "app");
    EXPECT_EQ(main.MDIChildren().size(), 2u);
    EXPECT_TRUE(a->SubWindow()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(a->GetMDIFrame(), &main);
}

TEST_F(Frames, TemplatesOpenSaveAndRefuseDamagedDocuments) {
    auto root = std::filesystem::temp_directory_path() / ("qeb-gui-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    platform::PathMap::SetRoot(root);

    MDIFrameWnd main;
    DocTemplate tpl(
        128, [] { return std::make_unique<NumbersDoc>(); }, [] { return new MDIChildWnd; },
        [] { return new View; });
    Document* doc = tpl.OpenDocumentFile("", &main);
    ASSERT_NE(doc, nullptr);
    auto* numbers = static_cast<NumbersDoc*>(doc);
    numbers->values = {1, -2, 300000};
    ASSERT_TRUE(doc->OnSaveDocument("c:\\Qeb\\numbers.sav"));
    EXPECT_FALSE(std::filesystem::exists(root / "numbers.sav.new"));

    std::string error;
    Document* again = tpl.OpenDocumentFile("c:\\qeb\\NUMBERS.SAV", &main, &error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(static_cast<NumbersDoc*>(again)->values, (std::vector<std::int32_t>{1, -2, 300000}));
    EXPECT_EQ(again->GetTitle(), "NUMBERS.SAV");
    ASSERT_EQ(again->Views().size(), 1u);
    EXPECT_EQ(main.MDIGetActive()->GetActiveView(), again->Views()[0]);

    // A truncated file opens nothing and leaves the earlier document alone.
    auto size = std::filesystem::file_size(root / "numbers.sav");
    std::filesystem::resize_file(root / "numbers.sav", size - 2);
    EXPECT_EQ(tpl.OpenDocumentFile("c:\\qeb\\numbers.sav", &main, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(tpl.Documents().size(), 2u);
    EXPECT_EQ(tpl.OpenDocumentFile("c:\\qeb\\absent.sav", &main, &error), nullptr);

    // Closing the last view closes its document.
    View* view = again->Views()[0];
    delete view;
    EXPECT_EQ(tpl.Documents().size(), 1u);
    std::filesystem::remove_all(root);
}

TEST_F(Frames, CommandErrorsAreReportedNotThrown) {
    FrameWnd frame;
    std::vector<std::string> reports;
    SetCommandErrorReporter([&](const std::string& m) { reports.push_back(m); });
    frame.AddCommand(5, [] { throw platform::ArchiveError("bad archive"); });
    EXPECT_EQ(frame.SendMessage(WM_COMMAND, 5), 0);
    EXPECT_EQ(reports, std::vector<std::string>{"bad archive"});
    SetCommandErrorReporter(nullptr);
}

TEST_F(Frames, HandlesNameLiveWindowsOnly) {
    std::vector<int> got;
    auto* w = new Window;
    w->OnMessage(WM_USER + 1, [&](WPARAM p, LPARAM) -> LRESULT {
        got.push_back(int(p));
        return 0;
    });
    const std::uint32_t h = w->Handle();
    EXPECT_EQ(Window::FromHandle(h), w);
    std::thread worker([h] { Window::PostToHandle(h, WM_USER + 1, 42); });
    worker.join();
    PumpUntil([&] { return !got.empty(); });
    EXPECT_EQ(got, std::vector<int>{42});
    delete w;
    EXPECT_EQ(Window::FromHandle(h), nullptr);
    EXPECT_FALSE(Window::PostToHandle(h, WM_USER + 1, 1));
    Window other;
    EXPECT_NE(other.Handle(), h); // never reused
}

TEST_F(Frames, ClipboardFormatsByName) {
    const std::uint32_t color = RegisterClipboardFormat("KovColor");
    EXPECT_GE(color, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("KovColor"), color);
    const std::uint32_t doc = RegisterClipboardFormat("_MainDoc");
    EXPECT_NE(doc, color);
    EXPECT_EQ(GetClipboardFormatName(doc), "_MainDoc");
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);

    const std::string colorBytes("\x11\x22\x33\x00", 4);
    ASSERT_TRUE(SetClipboardData({{color, colorBytes}, {CF_TEXT, "plain"}}));
    EXPECT_EQ(GetClipboardData(color).value_or(""), colorBytes);
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "plain");
    EXPECT_FALSE(IsClipboardFormatAvailable(doc));

    std::unique_ptr<QMimeData> drag(MakeMimeData({{doc, std::string("id:7")}}));
    EXPECT_EQ(ReadMimeData(drag.get(), doc).value_or(""), "id:7");
    EXPECT_FALSE(ReadMimeData(drag.get(), color));
    EXPECT_FALSE(ReadMimeData(drag.get(), 0x1234));
}

TEST_F(Frames, PrintingToAFileWritesEveryPage) {
    auto path = std::filesystem::temp_directory_path() /
                ("qeb-print-" + std::to_string(::getpid()) + ".pdf");
    std::vector<int> pages;
    PrintJob job;
    job.title = "Chart";
    job.pageCount = 2;
    job.paintPage = [&](DC& dc, int page, const QRect& r) {
        pages.push_back(page);
        EXPECT_GT(r.width(), 0);
        dc.FillSolidRect(QRect(0, 0, 100, 100), RGB(255, 0, 0));
    };
    ASSERT_TRUE(PrintToPdf(job, path.string()));
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
    std::ifstream in(path, std::ios::binary);
    char head[5] = {};
    in.read(head, 4);
    EXPECT_STREQ(head, "%PDF");
    std::filesystem::remove(path);
    EXPECT_FALSE(PrintToPdf(job, "/nonexistent-folder/x.pdf"));
    std::unique_ptr<QWidget> preview(MakePrintPreview(job));
    EXPECT_NE(preview, nullptr);
}

} // namespace
