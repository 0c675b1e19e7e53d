// The navigator tree: its file, its names, its commands and what may be dropped on it.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/views/TView.h"

namespace olbem {
namespace {

using namespace platform::gui;

// Replaces the tree's outside services with lambdas that write down what they were asked, so a
// test can check questions, opened paths and server requests without any dialog or server. The
// services are shared by all TView objects and capture this fixture, so TearDown has to clear
// them.
class TViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        TView::Services s;
        s.ask = [this](const std::string& text, const std::string&, std::uint32_t) {
            m_asked.push_back(text);
            return m_answer;
        };
        s.openPath = [this](const std::string& path, bool minimise) {
            m_opened.push_back(path + (minimise ? " min" : ""));
            // A path containing "missing" stands for a document that cannot be opened; other paths
            // open successfully.
            return path.find("missing") == std::string::npos;
        };
        s.requestUserObject = [this](const std::string& name) { m_requested.push_back(name); };
        TView::SetServices(s);
    }
    void TearDown() override { TView::SetServices({}); }

    // The view is sized, shown and given its pending events because the drop tests need real label
    // positions.
    std::unique_ptr<TView> Make() {
        auto view = std::make_unique<TView>();
        view->resize(300, 300);
        view->show();
        PumpPending();
        return view;
    }
    // Returns the labels in tree order. A parent of 0 means the top level.
    static std::vector<std::string> Children(TView& v, TView::HTREEITEM parent) {
        std::vector<std::string> out;
        for (auto h = v.Tree().GetChildItem(parent); h; h = v.Tree().GetNextSiblingItem(h))
            out.push_back(v.Tree().GetItemText(h));
        return out;
    }
    // A point on the item's label, in the view's coordinates.
    static QPoint On(TView& v, TView::HTREEITEM item) {
        // Events are handled first so that items just added or expanded have their final place.
        // The label rectangle is relative to the tree's viewport, while the drop helpers expect a
        // point in the view.
        PumpPending();
        return v.Tree().Widget()->viewport()->mapTo(&v, v.Tree().GetLabelRect(item).center());
    }
    static std::unique_ptr<QMimeData> Dragging(TView& source, TView::HTREEITEM item) {
        return std::unique_ptr<QMimeData>(
            MakeDragData({{RegisterClipboardFormat(kKovTViewFormat), source.DragPayload(item)}}));
    }

    std::vector<std::string> m_asked, m_opened, m_requested;
    // The reply given to every question; a test sets it to IDNO to refuse.
    int m_answer = IDYES;
};

// The folders, then the one entry under its full path, as the class library archives them.
std::vector<std::uint8_t> GoldenTree() {
    std::vector<std::uint8_t> b;
    // Writes 32-bit numbers with the lowest byte first: 200 becomes C8 00 00 00.
    auto longs = [&](std::initializer_list<std::int32_t> vs) {
        for (std::int32_t v : vs)
            for (int i = 0; i < 4; ++i)
                b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
    };
    // Writes a length byte and then the characters, so "Charts" takes 7 bytes. One length byte is
    // enough only for short texts such as these.
    auto text = [&](const std::string& s) {
        b.push_back(std::uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    };
    longs({0, 0, 200, 400});   // frame rectangle
    b.insert(b.end(), {2, 0}); // two folder paths
    text("Charts");
    text("Charts\\Banks");
    b.insert(b.end(), {1, 0});                   // one entry
    b.insert(b.end(), {0xFF, 0xFF, 0, 0, 4, 0}); // a new class, schema 0, 4-letter name
    b.insert(b.end(), {'Q', 'd', 'e', 'f'});
    text("Charts\\Banks\\Daily"); // its name: the full path
    text("c:\\qeb\\daily.tgr");   // its document
    return b;
}

TEST_F(TViewTest, TreeFileGoldenBytesAndNamesAfterASave) {
    auto view = Make();
    // The spaces around "Banks" must be trimmed, since the expected bytes hold "Charts\Banks"
    // without them.
    const auto banks = view->EnsureFolderPath(0, "Charts\\ Banks ");
    ASSERT_EQ(view->AddDocItem(banks, "Daily", "c:\\qeb\\daily.tgr", -1), 1);
    platform::Archive out;
    view->Serialize(out);
    EXPECT_EQ(out.Buffer(), GoldenTree());
    const auto daily = view->Tree().GetChildItem(banks);
    EXPECT_EQ(view->Tree().GetItemText(daily), "Daily");
    // The file stores the entry under its full path, but after the save the entry in memory must
    // still have its short name.
    EXPECT_EQ(view->EntryOf(daily)->name, "Daily");
    EXPECT_EQ(view->ItemPath(daily), "Charts\\Banks\\Daily");

    auto back = Make();
    platform::Archive in(GoldenTree());
    back->Serialize(in);
    // Every byte was consumed, so reader and writer agree on the length of the format.
    EXPECT_TRUE(in.AtEnd());
    const auto charts = back->FindChild(0, "Charts");
    ASSERT_NE(charts, 0u);
    const auto readBanks = back->FindChild(charts, "Banks");
    ASSERT_NE(readBanks, 0u);
    EXPECT_EQ(Children(*back, readBanks), std::vector<std::string>{"Daily"});
    // Loading cuts the stored full path back to its last part.
    EXPECT_EQ(back->Entries().front()->name, "Daily");
}

// A load that fails must throw and leave the tree as it was. One view goes through all the cases,
// so anything left behind by one failure would also show up in the next.
TEST_F(TViewTest, DamagedTreeFilesChangeNothing) {
    auto view = Make();
    view->AddDocItem(0, "Keep", "k.sav", -1);
    std::vector<std::uint8_t> golden = GoldenTree();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> manyFolders = golden, nullEntry = golden, otherClass = golden;
    // The four 32-bit numbers of the rectangle take bytes 0 to 15, so the folder count is at 16
    // and 17, low byte first: FE 7F is 0x7FFE.
    manyFolders[16] = 0xFE;
    manyFolders[17] = 0x7F;                // 32766 folders in a few bytes
    // Keeps the rectangle (16), the folder count (2), "Charts" (1 + 6), "Charts\Banks" (1 + 12)
    // and the entry count (2), which is 40 bytes. The two zeros added next take the place of the
    // entry's class.
    nullEntry.resize(16 + 2 + 7 + 13 + 2); // entries: one, then a null object
    nullEntry.insert(nullEntry.end(), {0, 0});
    // The entry begins at byte 40, and its class name follows 6 bytes of tag, schema and name
    // length, so this changes the first letter of the name.
    otherClass[16 + 2 + 7 + 13 + 2 + 6] = 'X'; // a class of another name
    const Case cases[] = {
        {"more folders than bytes", manyFolders},
        {"a null entry", nullEntry},
        {"an unknown class", otherClass},
        {"cut short", std::vector<std::uint8_t>(golden.begin(), golden.end() - 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Archive in(c.bytes);
        EXPECT_THROW(view->Serialize(in), platform::ArchiveError);
        EXPECT_EQ(Children(*view, 0), std::vector<std::string>{"Keep"});
        EXPECT_EQ(view->Entries().size(), 1u);
    }
}

TEST_F(TViewTest, NamesOfNewFoldersEntriesAndEdits) {
    auto view = Make();
    view->NewFolder();
    view->NewFolder();
    view->NewFolder();
    EXPECT_EQ(Children(*view, 0),
              (std::vector<std::string>{"New Folder", "New Folder(2)", "New Folder(3)"}));
    const auto folder = view->FindChild(0, "New Folder");
    // With a context item set, the new folder goes inside it instead of at the top level.
    view->SetContextItem(folder);
    view->NewFolder();
    // Names need to be unique only within one parent, so "New Folder" is free again here.
    EXPECT_EQ(Children(*view, folder), std::vector<std::string>{"New Folder"});
    EXPECT_TRUE(view->Tree().IsExpanded(folder));

    view->AddDocItem(folder, "Prices", "a.sav", -1);
    view->AddDocItem(folder, "Prices", "b.sav", -1);
    // An empty name is replaced by "New Query". A repeated entry name gets a bare number from 1
    // on, while a repeated folder name gets "(2)".
    view->AddDocItem(folder, "", "c.sav", -1);
    EXPECT_EQ(Children(*view, folder),
              (std::vector<std::string>{"New Folder", "Prices", "Prices1", "New Query"}));

    const auto prices = view->FindChild(folder, "Prices");
    struct Case {
        const char* text;
        bool taken;
        const char* told;
    } const cases[] = {
        {"a:b", false, "Invalid Characters!"},
        {"a\\b", false, "Invalid Characters!"},
        {"Prices1", false, "Name Already Exists!"},
        {"Prices", true, nullptr}, // its own name
        {"Weekly", true, nullptr},
    };
    // The cases edit the same item in turn. "Prices1" is refused because a sibling has it, and the
    // last case leaves the item named "Weekly" for the checks below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_asked.clear();
        EXPECT_EQ(view->Tree().EndLabelEdit(prices, c.text), c.taken);
        EXPECT_EQ(m_asked, c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
    }
    EXPECT_EQ(view->Tree().GetItemText(prices), "Weekly");
    EXPECT_EQ(view->EntryOf(prices)->name, "Weekly");

    // A branch goes only when the question is answered yes, with its entries.
    view->Tree().SelectItem(folder);
    m_answer = IDNO;
    view->DeleteSelected();
    // Three are the entries added to the folder; the sub-folder inside it is not an entry.
    EXPECT_EQ(view->Entries().size(), 3u);
    m_answer = IDYES;
    view->DeleteSelected();
    EXPECT_TRUE(view->Entries().empty());
    EXPECT_EQ(Children(*view, 0), (std::vector<std::string>{"New Folder(2)", "New Folder(3)"}));
}

TEST_F(TViewTest, DropsOfItemsFilesAndAddresses) {
    auto view = Make();
    const auto a = view->EnsureFolderPath(0, "A");
    const auto sub = view->EnsureFolderPath(a, "Sub");
    view->AddDocItem(sub, "Doc", "doc.sav", -1);
    const auto b = view->EnsureFolderPath(0, "B");
    view->AddDocItem(b, "Other", "other.sav", -1);
    const auto doc = view->FindChild(b, "Other");
    // The targets need visible labels to be pointed at, so the branches are opened, with A before
    // the Sub inside it.
    view->Tree().Expand(a);
    view->Tree().Expand(sub);
    view->Tree().Expand(b);

    struct Case {
        const char* name;
        TView::HTREEITEM dragged, target;
        int effect;
    } const cases[] = {
        {"a folder on itself", a, a, DROPEFFECT_NONE},
        {"a folder on its own sub-folder", a, sub, DROPEFFECT_NONE},
        {"on a document item", sub, doc, DROPEFFECT_NONE},
        {"a folder on another folder", a, b, DROPEFFECT_COPY},
        {"a document on a folder", doc, a, DROPEFFECT_COPY},
    };
    // These cases only drag over the target and never drop, so the tree stays the same from one
    // case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = Dragging(*view, c.dragged);
        EXPECT_EQ(SendDragOver(view.get(), data.get(), On(*view, c.target), DROPEFFECT_COPY),
                  c.effect);
        // The target is highlighted only when it would accept the drop; 0 means no highlight.
        EXPECT_EQ(view->Tree().GetDropHilightItem(), c.effect == DROPEFFECT_NONE ? 0u : c.target);
    }
    // A folder copies with everything below it; the source stays.
    auto data = Dragging(*view, a);
    EXPECT_TRUE(SendDrop(view.get(), data.get(), On(*view, b), DROPEFFECT_COPY).performed);
    EXPECT_EQ(view->Tree().GetDropHilightItem(), 0u);
    const auto copied = view->FindChild(b, "A");
    ASSERT_NE(copied, 0u);
    const auto copiedSub = view->FindChild(copied, "Sub");
    EXPECT_EQ(Children(*view, copiedSub), std::vector<std::string>{"Doc"});
    // The copied entry refers to the same document path; the document itself is not duplicated.
    EXPECT_EQ(view->EntryOf(view->FindChild(copiedSub, "Doc"))->path, "doc.sav");
    EXPECT_EQ(Children(*view, sub), std::vector<std::string>{"Doc"});

    // Between navigators too, but never a payload of a gone tree or made elsewhere.
    auto other = Make();
    const auto target = other->EnsureFolderPath(0, "Here");
    EXPECT_TRUE(
        SendDrop(other.get(), Dragging(*view, sub).get(), On(*other, target), DROPEFFECT_COPY)
            .performed);
    EXPECT_EQ(Children(*other, other->FindChild(target, "Sub")), std::vector<std::string>{"Doc"});
    // Carries the same payload text, but under plain format names instead of through MakeDragData,
    // so the tree must refuse it even though the contents would match.
    auto foreign = std::make_unique<QMimeData>();
    foreign->setData("application/x-qt-windows-mime;value=\"KovTView\"",
                     QByteArray::fromStdString(view->DragPayload(sub)));
    foreign->setData("KovTView", QByteArray::fromStdString(view->DragPayload(sub)));
    EXPECT_EQ(SendDragOver(other.get(), foreign.get(), On(*other, target), DROPEFFECT_COPY),
              DROPEFFECT_NONE);

    // Files become entries named up to their first '.'; other addresses add nothing.
    auto files = std::make_unique<QMimeData>();
    // One drop mixes a local file and a web address. The file becomes "week", cut at its first
    // dot, and keeps its full path; the address is skipped.
    files->setUrls({QUrl::fromLocalFile("/tmp/week.prices.sav"), QUrl("http://example.org/x")});
    EXPECT_TRUE(SendDrop(other.get(), files.get(), On(*other, target), DROPEFFECT_COPY).performed);
    EXPECT_EQ(Children(*other, target), (std::vector<std::string>{"Sub", "week"}));
    EXPECT_EQ(other->EntryOf(other->FindChild(target, "week"))->path, "/tmp/week.prices.sav");
    auto link = std::make_unique<QMimeData>();
    link->setUrls({QUrl("http://example.org/y")});
    // The drop counts as performed although it adds nothing: the folder still holds just "Sub" and
    // "week".
    EXPECT_TRUE(SendDrop(other.get(), link.get(), On(*other, target), DROPEFFECT_COPY).performed);
    EXPECT_EQ(Children(*other, target).size(), 2u);
}

TEST_F(TViewTest, OpeningShowingAndFilling) {
    auto view = Make();
    const auto charts = view->EnsureFolderPath(0, "Charts");
    view->AddDocItem(charts, "Daily", "c:\\qeb\\daily.tgr", -1);
    view->AddDocItem(0, "Gone", "c:\\qeb\\missing.Banks.sav", -1);
    view->AddDocItem(0, "Local", "missing.sav", -1);
    view->AddDocItem(0, "Host", "/home/u/.local/share/qeb/missing.Week.sav", -1);
    EXPECT_FALSE(view->OpenItem(charts)); // a folder expands
    EXPECT_TRUE(view->OpenItem(view->FindChild(charts, "Daily")));
    // A path that opens nothing asks the server for the user object after its last "\" (or
    // "/" of a host path).
    EXPECT_TRUE(view->OpenItem(view->FindChild(0, "Gone")));
    // "missing.sav" has no folder part. The call still returns true, but the list of requests
    // below has no name for it.
    EXPECT_TRUE(view->OpenItem(view->FindChild(0, "Local")));
    EXPECT_TRUE(view->OpenItem(view->FindChild(0, "Host")));
    EXPECT_EQ(m_requested, (std::vector<std::string>{"missing.Banks.sav", "missing.Week.sav"}));
    // Forgets the single opens above, so the next check sees only what the command did.
    m_opened.clear();
    // Tries each of the four entries once with the minimise flag, including the one inside a
    // folder.
    view->SendMessage(WM_COMMAND, res::ID_COMMANDS_MINIMIZEALL, 0);
    EXPECT_EQ(m_opened, (std::vector<std::string>{
                            "c:\\qeb\\daily.tgr min", "c:\\qeb\\missing.Banks.sav min",
                            "missing.sav min", "/home/u/.local/share/qeb/missing.Week.sav min"}));

    TView::Services s;
    // Of the three types, just the first gets a folder: "Graph View" has no documents, and
    // "_ConView" is left out although it has one.
    s.documentTypes = [](const TView&) {
        return std::vector<TView::Services::DocumentType>{
            {"Data Display", QIcon(), {{"prices", "c:\\qeb\\prices.sav"}}},
            {"Graph View", QIcon(), {}},
            {"_ConView", QIcon(), {{"hidden", "c:\\qeb\\config.con"}}},
        };
    };
    // This replaces the whole set, so the recording lambdas of the fixture are gone for the rest
    // of the test.
    TView::SetServices(s);
    auto empty = Make();
    empty->Fill();
    EXPECT_EQ(Children(*empty, 0), std::vector<std::string>{"Data Display"});
    EXPECT_EQ(Children(*empty, empty->FindChild(0, "Data Display")),
              std::vector<std::string>{"prices"});
}

} // namespace
} // namespace olbem
