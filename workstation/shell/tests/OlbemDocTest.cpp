// The workstation's documents: memory paths over the virtual file store, saves that keep the
// caption, and split selection windows closing their document once.
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "platform/core/PathMap.h"
#include "platform/gui/DocTemplate.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/View.h"
#include "workstation/feed/requests/VFileMan.h"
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

} // namespace
} // namespace olbem
