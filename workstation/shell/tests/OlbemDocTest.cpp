// The workstation's documents: memory paths over the virtual file store, saves that keep the
// caption, and split selection windows closing their document once.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QResizeEvent>
#include <QVBoxLayout>

#include <fstream>

#include "platform/core/PathMap.h"
#include "platform/gui/DocTemplate.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/View.h"
#include "workstation/feed/requests/VFileMan.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/OlbemDoc.h"

namespace olbem {
namespace {

// A view that archives `bytes` raw: all that remains when loading.
class BytesView : public platform::gui::View, public DocArchiver {
public:
    void SerializeForDocument(platform::Archive& ar) override {
        if (ar.IsStoring())
            ar.WriteRaw(bytes.data(), bytes.size());
        else
            bytes = ar.ReadRawBytes(ar.Remaining());
    }
    std::vector<std::uint8_t> bytes;
};

std::vector<unsigned char> Hundred() {
    std::vector<unsigned char> b(100);
    for (int i = 0; i < 100; ++i)
        b[i] = static_cast<unsigned char>(i * 7);
    return b;
}

TEST(OlbemDocMemoryPath, OpensExactlyTheStoredBytesAndRefusesUnknownHandles) {
    platform::gui::EnsureApplication();
    VFileMan store;
    VFile* file = store.Put("grid.sav", Hundred());
    std::string url;
    ASSERT_EQ(file->GetUrl(url), 1);
    const std::string handle = std::to_string(file->GetHandle());

    struct Case {
        std::string path;
        bool opens;
    } cases[] = {
        {url, true},
        {"///" + handle + ":100", true},
        {"///" + handle + ":101.sav", false}, // beyond the block
        {"///" + handle + ":99.sav", false},
        {"///" + std::to_string(file->GetHandle() + 1000) + ":100.sav", false},
        {"///:100.sav", false},           // ':' first: an ordinary (missing) name
        {"///" + handle + ".sav", false}, // no ':': an ordinary (missing) name
    };
    for (const auto& c : cases) {
        COlbemDoc doc;
        BytesView view;
        view.SetDocument(&doc);
        EXPECT_EQ(doc.OnOpenDocument(c.path), c.opens) << c.path;
        if (c.opens) {
            EXPECT_EQ(view.bytes, Hundred()) << c.path;
            EXPECT_EQ(doc.GetPathName(), c.path);
            // The document's copy is its own.
            view.bytes[0] ^= 0xFF;
            EXPECT_EQ(file->GetBuffer()[0], Hundred()[0]);
        } else {
            EXPECT_TRUE(view.bytes.empty()) << c.path;
        }
    }
    EXPECT_FALSE(COlbemDoc::IsMemoryPath("///" + handle));
    // A replaced file's old handle no longer reads.
    file->Replace(Hundred());
    COlbemDoc stale;
    EXPECT_FALSE(stale.OnOpenDocument(url));
}

TEST(OlbemDocSave, SaveKeepsTheViewsCaptionAndAMemoryPathSavesUnderTheDataRoot) {
    platform::gui::EnsureApplication();
    COlbemDoc doc;
    BytesView view;
    view.SetDocument(&doc);
    view.bytes = {1, 2, 3};
    doc.SetTitle("EMAAR");
    ASSERT_TRUE(doc.SaveKeepingTitle("c:\\Qeb\\kept.sav"));
    EXPECT_EQ(doc.GetTitle(), "EMAAR");
    EXPECT_EQ(std::filesystem::file_size(platform::PathMap::Root() / "kept.sav"), 3u);
    ASSERT_TRUE(doc.OnSaveDocument("///mem.sav"));
    EXPECT_TRUE(std::filesystem::exists(platform::PathMap::Root() / "mem.sav"));
}

TEST(OlbemDocSave, SaveAndSaveAsCommandsReplaceTheFileAndKeepTheCaption) {
    platform::gui::EnsureApplication();
    const auto root = platform::PathMap::Root();
    std::vector<std::string> asked;
    std::string answer = "c:\\Qeb\\saved-as.sav";
    COlbemDoc::SetSaveAsChooser([&](const COlbemDoc& d) {
        asked.push_back(d.GetTitle());
        return answer;
    });
    COlbemDoc doc;
    BytesView view;
    view.SetDocument(&doc);
    view.bytes = {4, 5, 6, 7};
    doc.SetTitle("30 Minute EMAAR");
    // No path yet: Save asks for a name, as Save As does.
    EXPECT_TRUE(view.ExecuteCommand(res::ID_FILE_SAVE)); // from the view to its document
    EXPECT_EQ(asked, std::vector<std::string>{"30 Minute EMAAR"});
    EXPECT_EQ(doc.GetPathName(), "c:\\Qeb\\saved-as.sav");
    EXPECT_EQ(doc.GetTitle(), "30 Minute EMAAR");
    EXPECT_EQ(std::filesystem::file_size(root / "saved-as.sav"), 4u);
    // With a path, Save writes there without asking; the new bytes replace the old whole.
    view.bytes = {9};
    EXPECT_TRUE(doc.ExecuteCommand(res::ID_FILE_SAVE));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(root / "saved-as.sav"), 1u);
    EXPECT_FALSE(std::filesystem::exists(root / "saved-as.sav.new"));
    // Save As cancelled writes nothing and tells nothing; one that cannot be written keeps
    // the old file and is told once, with the file and the reason.
    std::vector<std::string> told;
    COlbemDoc::SetSaveFailureReporter([&](const std::string& text) { told.push_back(text); });
    answer.clear();
    EXPECT_FALSE(doc.OnFileSaveAs());
    EXPECT_TRUE(told.empty());
    answer = "c:\\Qeb\\no-such-folder\\x.sav";
    view.bytes = {1, 1, 1};
    EXPECT_FALSE(doc.OnFileSaveAs());
    EXPECT_EQ(doc.GetPathName(), "c:\\Qeb\\saved-as.sav");
    EXPECT_EQ(std::filesystem::file_size(root / "saved-as.sav"), 1u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0],
              "Cannot save c:\\Qeb\\no-such-folder\\x.sav: " + std::string(std::strerror(ENOENT)));
    // File > Save under a path that cannot be written: told the same way.
    told.clear();
    doc.SetPathName("c:\\Qeb\\no-such-folder\\y.sav");
    EXPECT_FALSE(doc.OnFileSave());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("y.sav: " + std::string(std::strerror(ENOENT))), std::string::npos)
        << told[0];
    COlbemDoc::SetSaveFailureReporter(nullptr);
    COlbemDoc::SetSaveAsChooser(nullptr);
}

// A split frame that counts the archives it took.
class SplitFrame : public platform::gui::MDIChildWnd, public DocArchiver {
public:
    void SerializeForDocument(platform::Archive& ar) override { ++archived; }
    int archived = 0;
};

class CountedSelDoc : public SelDoc {
public:
    explicit CountedSelDoc(int* deleted) : m_deleted(deleted) {}
    ~CountedSelDoc() override { ++*m_deleted; }
    int* m_deleted;
};

TEST(SelDocClose, ClosingASplitWindowClosesEveryFrameAndDeletesTheDocumentOnce) {
    platform::gui::EnsureApplication();
    platform::gui::MDIFrameWnd main;
    main.show();
    int deleted = 0;
    SplitFrame* split = nullptr;
    platform::gui::DocTemplate tmpl(
        153, [&] { return std::make_unique<CountedSelDoc>(&deleted); },
        [&] { return split = new SplitFrame; }, [] { return new platform::gui::View; });
    auto* doc = static_cast<SelDoc*>(tmpl.OpenDocumentFile({}, &main));
    ASSERT_NE(doc, nullptr);
    // The archive goes through the frame.
    platform::Archive ar;
    doc->SetArchiveFrame(split);
    doc->Serialize(ar);
    EXPECT_EQ(doc->ArchiveFrame(), nullptr); // once
    doc->Serialize(ar);                      // then through the frame above the view
    EXPECT_EQ(split->archived, 2);

    doc->OnCloseDocument();
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return main.MDIChildren().empty(); }));
    platform::gui::PumpPending();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(tmpl.Documents().empty());
}

// A split frame with a reverse first pane that notes the heights it was given.
class RevSplitFrame : public platform::gui::MDIChildWnd,
                      public DocArchiver,
                      public SplitFrameLayout {
public:
    void SerializeForDocument(platform::Archive& ar) override {
        if (!ar.IsStoring())
            ar.ReadLong();
    }
    bool HasRevPane() const override { return reverse; }
    void resizeEvent(QResizeEvent* e) override {
        heights.push_back(e->size().height());
        MDIChildWnd::resizeEvent(e);
    }
    bool reverse = true;
    std::vector<int> heights;
};

TEST(SelDocFrame, TitleGoesToTheFrameAndAReversePaneLaysOutAgainAfterOpening) {
    platform::gui::EnsureApplication();
    {
        std::ofstream(platform::PathMap::Root() / "panes.sel", std::ios::binary)
            .write("\1\0\0\0", 4);
    }
    for (const bool reverse : {true, false}) {
        RevSplitFrame frame;
        frame.reverse = reverse;
        auto* layout = new QVBoxLayout(&frame);
        auto* view = new platform::gui::View;
        layout->addWidget(view);
        frame.resize(300, 200);
        frame.show();
        SelDoc doc;
        view->SetDocument(&doc);
        doc.SetTitle("Banks");
        EXPECT_EQ(frame.GetWindowText(), "Banks");
        frame.heights.clear();
        ASSERT_TRUE(doc.OnOpenDocument("c:\\Qeb\\panes.sel"));
        const std::vector<int> relaid = reverse ? std::vector<int>{198, 200} : std::vector<int>{};
        EXPECT_EQ(frame.heights, relaid) << reverse;
        EXPECT_EQ(frame.height(), 200);
        // A failed open touches nothing.
        frame.heights.clear();
        EXPECT_FALSE(doc.OnOpenDocument("c:\\Qeb\\absent.sel"));
        EXPECT_TRUE(frame.heights.empty());
    }
}

} // namespace
} // namespace olbem
