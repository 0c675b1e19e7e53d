// Split windows as the program opens them: a seeded depth window, split from its pane menu.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMimeData>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/PathMap.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/LiveObjects.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/tests/ShownMainFrame.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/PView.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/SplitFrm.h"
#include "workstation/views/ZorvView.h"
#include "workstation/views/tests/PaneTree.h"

namespace olbem {
namespace {

// Runs the program's own document templates in a shown main frame, with the server replaced by a
// list of lines. A test opens or creates a split window, picks a pane with FindTarget, splits it
// with SplitTarget and then looks at the panes that result.
class SplitWindowsApp : public ::testing::Test {
protected:
    // A failed ASSERT ends the set-up early. The test body is then skipped but TearDown still
    // runs, where resetting an empty m_frame does nothing.
    void SetUp() override {
        platform::gui::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
        m_frame = test::ShownMainFrame(m_app, 900, 700);
        m_docs = AppDocuments::Install(m_app);
        // Lines meant for the server end up in sent, so a test can check what a chart asked for
        // without a connection.
        m_docs->Charts()->GetServices().sendToServer = [this](const std::string& line) {
            sent.push_back(line);
            return 1;
        };
    }
    void TearDown() override {
        // The main window goes first, so its child windows are destroyed while the documents are
        // still installed.
        m_frame.reset();
        AppDocuments::Uninstall();
    }
    SplitChildFrm* OpenSeeded(const std::string& name, const std::vector<int>& modes) {
        const std::vector<std::uint8_t> bytes = seed::DepthSelectionBytes(modes);
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the document is opened below.
        std::ofstream(platform::PathMap::Root() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        platform::gui::Document* doc = m_docs->OpenDocumentPath("c:\\Qeb\\" + name, nullptr, true);
        return doc ? dynamic_cast<SplitChildFrm*>(AppDocuments::FrameOf(doc)) : nullptr;
    }
    // Global coordinates, because FindTarget looks for the pane under a screen point.
    static QPoint Centre(QWidget* w) { return w->mapToGlobal(w->rect().center()); }
    // A new split window over a grid view, as File > New makes one.
    SplitChildFrm* NewSplitWindow(COlbemDoc*& doc) {
        // The caller's pointer is set even when the frame turns out to be null, so tests check the
        // returned frame before using either.
        doc = dynamic_cast<COlbemDoc*>(m_docs->OpenByDocName("Sel", true));
        auto* frame = doc ? dynamic_cast<SplitChildFrm*>(AppDocuments::FrameOf(doc)) : nullptr;
        if (frame) {
            // The fixed size and the processed events give the pane a settled rectangle before a
            // test aims at its centre.
            frame->resize(600, 400);
            QCoreApplication::processEvents();
        }
        return frame;
    }
    // Saved through the document, the window closed, the file opened again.
    SplitChildFrm* SaveAndReopen(COlbemDoc* doc, SplitChildFrm* frame, const std::string& name,
                                 platform::gui::Document** reopened = nullptr, int shorter = 0) {
        const std::string path = (platform::PathMap::Root() / name).string();
        if (!doc->SaveKeepingTitle(path))
            return nullptr;
        frame->SendMessage(platform::gui::WM_CLOSE);
        // Deferred deletions otherwise wait for the event loop. Sending them now removes the
        // closed window before the file is opened again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (shorter) {
            // The main window, and the child windows filling it, lose that many pixels.
            m_frame->resize(m_frame->width(), m_frame->height() - shorter);
            QCoreApplication::processEvents();
        }
        platform::gui::Document* again =
            m_docs->OpenDocumentPath("c:\\Qeb\\" + name, nullptr, true);
        if (reopened)
            *reopened = again;
        return again ? dynamic_cast<SplitChildFrm*>(AppDocuments::FrameOf(again)) : nullptr;
    }

    // Declared before m_frame, which is built on it, so it is also destroyed after it.
    COlbemApp m_app;
    std::unique_ptr<platform::gui::MDIFrameWnd> m_frame;
    AppDocuments* m_docs = nullptr;
    std::vector<std::string> sent;
};

TEST_F(SplitWindowsApp, TenMinutesToTheRightChartsTheWindowsSymbolAndNestsOnTheSecondSplit) {
    SplitChildFrm* frame = OpenSeeded("orders5-sum.sel", {32});
    ASSERT_NE(frame, nullptr);
    frame->resize(600, 400);
    QCoreApplication::processEvents();
    TSplitter& outer = frame->Splitter();
    auto* depth = dynamic_cast<PView*>(outer.GetPane(0, 0));
    ASSERT_NE(depth, nullptr);
    std::string symbol = "SYM";
    // The symbol travels as the address of a local string; the pane has taken it by the time the
    // call returns.
    frame->SendMessage(res::MsgSymbolSelected, kOpenerCode,
                       reinterpret_cast<platform::gui::LPARAM>(&symbol));
    ASSERT_EQ(depth->Symbol(), "SYM");

    // "New Right > Graphs > 10 Min" on the only pane.
    ASSERT_TRUE(frame->FindTarget(Centre(depth)));
    // SplitTarget works on the pane that the last FindTarget picked, which is why a FindTarget
    // comes before each split.
    platform::gui::Window* chart = frame->SplitTarget(res::ID_MAIN_R_GRAPHS_10MIN);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->objectName(), "GraphView2");
    EXPECT_EQ(outer.GetColumnCount(), 2);
    EXPECT_EQ(outer.GetPane(0, 1), chart);
    EXPECT_EQ(outer.ColumnInfo()[1].nCurSize, 100);
    bool asked = false;
    // The chart's request may stand anywhere among the lines sent, so the whole list is searched
    // rather than its last line.
    for (const std::string& line : sent)
        asked = asked || line.find("**SYM|310") != std::string::npos;
    EXPECT_TRUE(asked) << (sent.empty() ? std::string("nothing sent") : sent.back());

    // The same on one pane of the two: a nested frame in that pane's place.
    ASSERT_TRUE(frame->FindTarget(Centre(depth)));
    platform::gui::Window* below =
        frame->SplitTarget(res::ID_MAIN_NEWDOWN_PRICELIST); // New Down > Price List
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(outer.GetColumnCount(), 2);
    auto* nested = dynamic_cast<SplitFrm*>(outer.GetPane(0, 0));
    ASSERT_NE(nested, nullptr);
    // The same PView object now sits inside the nested frame: splitting moves the old pane instead
    // of building another, so its symbol and settings stay.
    EXPECT_EQ(nested->GetPane(0, 0), depth);
    auto* second = dynamic_cast<PView*>(below);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->ByPrice());
    EXPECT_EQ(second->Symbol(), "SYM"); // told the window's symbol, found in the nested frame
}

using test::PaneTree;

// The chart goes in first, to the right of the grid, so the later split downward has to nest a
// frame holding the grid and the price list. Saving must keep that nesting, and the reopened panes
// must still pass symbols on.
TEST_F(SplitWindowsApp, AGridAPriceListAndAChartInOneFileReopenLinked) {
    COlbemDoc* doc = nullptr;
    SplitChildFrm* frame = NewSplitWindow(doc);
    ASSERT_NE(frame, nullptr);
    QWidget* grid = frame->Splitter().GetPane(0, 0);
    ASSERT_NE(dynamic_cast<ZorvView*>(grid), nullptr);
    ASSERT_TRUE(frame->FindTarget(Centre(grid)));
    ASSERT_NE(frame->SplitTarget(res::ID_MAIN_R_GRAPHS_10MIN),
              nullptr); // New Right > Graphs > 10 Min
    ASSERT_TRUE(frame->FindTarget(Centre(grid)));
    ASSERT_NE(frame->SplitTarget(res::ID_MAIN_NEWDOWN_PRICELIST), nullptr); // New Down > Price List
    // Read as rows x columns with the cells in brackets: one row of two columns, the first being a
    // nested frame of two rows, the second the chart.
    const std::string tree = "1x2[2x1[ZorvView PView ] GraphView2 ]";
    ASSERT_EQ(PaneTree(frame->Splitter()), tree);

    platform::gui::Document* again = nullptr;
    SplitChildFrm* reopened = SaveAndReopen(doc, frame, "three.sel", &again);
    ASSERT_NE(reopened, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(PaneTree(reopened->Splitter()), tree);
    auto* nested = dynamic_cast<SplitFrm*>(reopened->Splitter().GetPane(0, 0));
    ASSERT_NE(nested, nullptr);
    auto* depth = dynamic_cast<PView*>(nested->GetPane(1, 0));
    auto* chart = dynamic_cast<GraphView2*>(reopened->Splitter().GetPane(0, 1));
    ASSERT_NE(depth, nullptr);
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(depth->ByPrice());
    // Every pane is a view of the reopened document, and each one shows.
    EXPECT_EQ(again->Views().size(), 3u);
    for (platform::gui::View* v : again->Views()) {
        // isVisibleTo tells whether the pane would show along with the reopened window, so a pane
        // left hidden by loading is caught.
        EXPECT_TRUE(v->isVisibleTo(reopened)) << v->objectName().toStdString();
        EXPECT_FALSE(v->geometry().isEmpty()) << v->objectName().toStdString();
    }
    // A symbol chosen in the grid (announced to its frame) reaches the other two.
    sent.clear();
    std::string symbol = "SYM";
    // Sent to the nested frame and not to the outer one. The price list is inside that frame but
    // the chart is outside, so the symbol must also travel up to reach it.
    nested->SendMessage(res::MsgSymbolSelected, kSelectedCode,
                        reinterpret_cast<platform::gui::LPARAM>(&symbol));
    EXPECT_EQ(depth->Symbol(), "SYM");
    EXPECT_EQ(chart->Symbol(), "SYM");
    bool asked = false;
    for (const std::string& line : sent)
        asked = asked || line.find("**SYM|310") != std::string::npos;
    EXPECT_TRUE(asked);
}

TEST_F(SplitWindowsApp, AReverseMarkedGridLaysTheReopenedRowsOutBottomUp) {
    struct Case {
        const char* text;
        bool reverse;
    };
    for (const Case c : {Case{"", false}, Case{"keep $rev$", true}}) {
        SCOPED_TRACE(c.text);
        COlbemDoc* doc = nullptr;
        SplitChildFrm* frame = NewSplitWindow(doc);
        ASSERT_NE(frame, nullptr);
        auto* grid = dynamic_cast<ZorvView*>(frame->Splitter().GetPane(0, 0));
        ASSERT_NE(grid, nullptr);
        // Set before the save, so the reopened window can learn its row order only from the saved
        // grid.
        grid->Core().Definition().groupBy = c.text;
        ASSERT_TRUE(frame->FindTarget(Centre(grid)));
        ASSERT_NE(frame->SplitTarget(res::ID_MAIN_NEWDOWN_PRICELIST),
                  nullptr); // New Down > Price List
        QCoreApplication::processEvents();
        const int top = frame->Splitter().RowInfo()[0].nCurSize;
        const int bottom = frame->Splitter().RowInfo()[1].nCurSize;
        const int height = frame->Splitter().height();
        ASSERT_GT(top, 0);
        ASSERT_GT(bottom, 0);

        // Reopened shorter: one of the rows gives the pixels, the other keeps its height.
        SplitChildFrm* reopened = SaveAndReopen(doc, frame, "rows.sel", nullptr, 50);
        ASSERT_NE(reopened, nullptr);
        QCoreApplication::processEvents();
        TSplitter& s = reopened->Splitter();
        // Measured on the splitters instead of taken as 50, since what the main window loses need
        // not be exactly what the splitter loses.
        const int less = height - s.height();
        ASSERT_GT(less, 0);
        EXPECT_EQ(reopened->HasRevPane(), c.reverse);
        QWidget* first = s.GetPane(0, 0);
        QWidget* second = s.GetPane(1, 0);
        ASSERT_NE(dynamic_cast<ZorvView*>(first), nullptr);
        ASSERT_NE(dynamic_cast<PView*>(second), nullptr);
        // With rows of 200 and 150 and 50 pixels lost, the usual layout gives 200 and 100, the
        // bottom-up one 150 and 150.
        EXPECT_EQ(s.RowInfo()[0].nCurSize, c.reverse ? top - less : top);
        EXPECT_EQ(s.RowInfo()[1].nCurSize, c.reverse ? bottom : bottom - less);
        // On screen: the first pane above the second, which ends at the splitter's foot.
        EXPECT_LT(first->geometry().bottom(), second->geometry().top());
        EXPECT_LT(second->geometry().bottom(), s.height());
        // QRect::bottom() is y + height - 1, so a pane that reaches the foot ends at s.height() -
        // 1; up to two pixels less is accepted.
        EXPECT_GE(second->geometry().bottom(), s.height() - 3);
        // The bottom-up layout draws thin: the first pane a pixel short, the second three.
        EXPECT_EQ(first->height(), s.RowInfo()[0].nCurSize - (c.reverse ? 1 : 0));
        EXPECT_EQ(second->height(), s.RowInfo()[1].nCurSize - (c.reverse ? 3 : 0));
        reopened->SendMessage(platform::gui::WM_CLOSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Gives back the height taken during the reopen, so the second case starts from the same
        // main window as the first.
        m_frame->resize(900, 700);
    }
}

TEST_F(SplitWindowsApp, AShiftDropOfAGridsSymbolLinksTheDepthPaneBothWays) {
    COlbemDoc* doc = nullptr;
    SplitChildFrm* frame = NewSplitWindow(doc);
    ASSERT_NE(frame, nullptr);
    auto* grid = dynamic_cast<ZorvView*>(frame->Splitter().GetPane(0, 0));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(frame->FindTarget(Centre(grid)));
    auto* depth = dynamic_cast<PView*>(
        frame->SplitTarget(res::ID_MAIN_NEWDOWN_PRICELIST)); // New Down > Price List
    ASSERT_NE(depth, nullptr);
    QCoreApplication::processEvents();
    // Kept to show later that the drop changed the symbol but not the columns.
    const int columns = depth->List().GetColumnCount();
    ASSERT_EQ(columns, 6);

    using namespace platform::gui;
    const std::uint32_t mainView = RegisterClipboardFormat("_MainView");
    const std::uint32_t symbols = RegisterClipboardFormat("CnumCucode");
    // The data carries the grid's live id under one format and the symbol under the other. The
    // text ends in an @ that is not part of the symbol: "ONE@" arrives as "ONE". MakeDragData
    // returns a raw pointer, which the unique_ptr takes over.
    auto drag = [&](const std::string& text) {
        return std::unique_ptr<QMimeData>(
            MakeDragData({{mainView, LiveObjects::Encode(grid->LiveIdOf())}, {symbols, text}}));
    };
    const QPoint at = depth->rect().center();
    // Without Shift the symbol is taken and nothing is linked.
    auto plain = drag("ONE@");
    EXPECT_TRUE(SendDrop(depth, plain.get(), at, DROPEFFECT_COPY).performed);
    EXPECT_EQ(depth->Symbol(), "ONE");
    EXPECT_TRUE(depth->Links().Masters().empty());
    EXPECT_TRUE(grid->Links().Followers().empty());

    auto shifted = drag("SYM@");
    EXPECT_TRUE(SendDrop(depth, shifted.get(), at, DROPEFFECT_COPY, Qt::ShiftModifier).performed);
    EXPECT_EQ(depth->Symbol(), "SYM");
    // The link is held at both ends by window handle: the pane dropped on lists the grid as
    // master, and the grid lists the pane as follower.
    EXPECT_EQ(depth->Links().Masters(), std::vector<std::uint32_t>{grid->Handle()});
    EXPECT_EQ(grid->Links().Followers(), std::vector<std::uint32_t>{depth->Handle()});
    // Still a price list: the grid's definition did not come with the drop.
    EXPECT_TRUE(depth->ByPrice());
    EXPECT_EQ(depth->List().GetColumnCount(), columns);
    EXPECT_EQ(depth->Core().Definition().table, "MarketByPrice");

    // A pane that goes takes the link with it.
    delete depth;
    // The grid is still alive here, so an entry left in its list would name a window that no
    // longer exists.
    EXPECT_TRUE(grid->Links().Followers().empty());
}

} // namespace
} // namespace olbem
