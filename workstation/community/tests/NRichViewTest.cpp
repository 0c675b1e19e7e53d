/*
 * Tests NRichView, which shows texts after a delay, and TextMsg, the dialog that holds such a
 * view, on a clock the tests move by hand. A view test calls SetTexts, advances the loop by the
 * display delay and then reads the QTextDocument inside the view; before that step the new text is
 * not there. With an empty second text the first is shown alone, as RTF or as plain text. With two
 * texts the view shows a line comparison in colours, checked both in the document and in the
 * pixels of a grabbed image.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/core/EventLoop.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/community/NRichView.h"
#include "workstation/community/TextMsg.h"
#include "workstation/community/tests/ResourcesLoopTest.h"
#include "workstation/resources/OlbemResources.h"

namespace olbem {
namespace {

using namespace platform::gui;

// The view is created after the base SetUp and destroyed before the base TearDown, so it lives
// only while the manual loop of the base fixture is set up.
class RichViewTest : public test::ManualLoopTest {
protected:
    void SetUp() override {
        ManualLoopTest::SetUp();
        owned = std::make_unique<NRichView>();
        view = owned.get();
        view->resize(300, 200);
        view->show();
    }
    void TearDown() override {
        owned.reset();
        ManualLoopTest::TearDown();
    }

    // Must follow each SetTexts before the content is read, or the test sees the previous text.
    void Shown() { loop.Advance(NRichView::kDisplayDelayMs); }
    std::string Text() const { return view->Edit()->toPlainText().toStdString(); }
    // Reads the first fragment only, so the answer stands for the whole line only when the line
    // has one colour. The block must exist and hold some text.
    QColor BlockColor(int block) const {
        QTextBlock b = view->Edit()->document()->findBlockByNumber(block);
        return b.begin().fragment().charFormat().foreground().color();
    }
    // How many pixels of the row band of that line are of the colour.
    int PixelsOf(const QImage& image, int line, QColor colour) const {
        // The block rectangle is in document coordinates while the image is of the whole view, so
        // the viewport's origin is added to the rows. No scroll offset is added: the count is
        // right only while the editor is at its top.
        QTextBlock b = view->Edit()->document()->findBlockByNumber(line);
        QRectF r = view->Edit()->document()->documentLayout()->blockBoundingRect(b);
        QPoint origin = view->Edit()->viewport()->mapTo(view, QPoint(0, 0));
        int n = 0;
        for (int y = origin.y() + int(r.top()); y < origin.y() + int(r.bottom()); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Anti-aliased glyphs: the pixel leans to the colour's channel.
                QColor c = image.pixelColor(x, y);
                // For red (255,0,0) a glyph edge of (255,100,100) counts, since each channel is
                // less than 110 away, but a paler (255,150,150) does not.
                auto near = [](int a, int b) { return std::abs(a - b) < 110; };
                // Closeness alone would let dull pixels in: (150,100,100) is within 110 of red in
                // each channel, but its strongest and weakest channels differ by only 50, not more
                // than 80, so it is left out.
                if (near(c.red(), colour.red()) && near(c.green(), colour.green()) &&
                    near(c.blue(), colour.blue()) && c != QColor(Qt::white) &&
                    std::max({c.red(), c.green(), c.blue()}) -
                            std::min({c.red(), c.green(), c.blue()}) >
                        80)
                    ++n;
            }
        return n;
    }

    std::unique_ptr<NRichView> owned;
    // Borrowed from owned; it dangles once TearDown has reset that pointer.
    NRichView* view = nullptr;
};

// The calls come at 0, 40 and 80 ms. Nothing is shown at 179 and the third text appears at 180, so
// each call starts the 100 ms wait anew; a wait counted from the first call would have ended at
// 100.
TEST_F(RichViewTest, ShowsOnlyTheLastOfCallsWithinTheDelay) {
    view->SetTexts("first", "");
    loop.Advance(40);
    view->SetTexts("second", "");
    loop.Advance(40);
    view->SetTexts("third", "");
    loop.Advance(99);
    EXPECT_EQ(Text(), "");
    loop.Advance(1);
    EXPECT_EQ(Text(), "third");
    EXPECT_TRUE(view->Runs().empty());
    // Both empty: cleared, and it stays so.
    view->SetTexts("", "");
    Shown();
    EXPECT_EQ(Text(), "");
}

TEST_F(RichViewTest, ReadsRtfAndPlainText) {
    // The hex escapes are code page 1256 bytes and must come out as UTF-8 Arabic. The lone
    // semicolon in the colour table is entry 0, so \cf1 picks the red that follows it.
    view->SetTexts("{\\rtf1\\ansi\\ansicpg1256{\\colortbl ;\\red255\\green0\\blue0;}"
                   "\\rtlpar \\'e3\\'d1\\'cd\\'c8\\'c7 {\\b\\cf1 bold}\\par}",
                   "");
    Shown();
    EXPECT_EQ(Text(), "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 bold");
    QTextBlock b = view->Edit()->document()->firstBlock();
    EXPECT_EQ(b.textDirection(), Qt::RightToLeft);
    // Without this flag the loop would pass silently if no fragment had exactly the text "bold".
    bool sawBold = false;
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().text() == "bold") {
            sawBold = it.fragment().charFormat().fontWeight() >= QFont::Bold;
            EXPECT_EQ(it.fragment().charFormat().foreground().color(), QColor(255, 0, 0));
        }
    EXPECT_TRUE(sawBold);
    // Anything else is plain text, braces and all.
    view->SetTexts(" {\\rtf1 x}", "");
    Shown();
    // One blank before the brace is enough for the text not to be taken as RTF, and the blank
    // itself is kept.
    EXPECT_EQ(Text(), " {\\rtf1 x}");
    // The view's content goes out as RTF that reads back the same.
    std::string rtf, plain;
    view->SetTexts("{\\rtf1 a{\\b b}\\par c\\par}", "");
    Shown();
    view->GetRtf(rtf);
    EXPECT_TRUE(community::LooksLikeRtf(rtf));
    // The bold run joins the "a" before it in one line, and the closing \par adds no empty line at
    // the end.
    EXPECT_EQ(community::ReadRtf(rtf).PlainText(), "ab\nc");
    ASSERT_TRUE(view->GetPlainText(plain));
    EXPECT_EQ(plain, "ab\nc");
}

TEST_F(RichViewTest, ColoursTheLinesThatDiffer) {
    // Lines in both texts appear once, in black. Where they differ, the first text's line comes
    // first in red and the second's follows in blue, so two texts of three lines give four.
    view->SetTexts("same\nonly new\nend", "same\nonly old\nend");
    Shown();
    EXPECT_EQ(Text(), "same\nonly new\nonly old\nend");
    EXPECT_EQ(BlockColor(0), QColor(0, 0, 0));
    EXPECT_EQ(BlockColor(1), QColor(255, 0, 0)); // COLORREF 0x0000FF
    EXPECT_EQ(BlockColor(2), QColor(0, 0, 255)); // COLORREF 0xFF0000
    // A comparison that happens to begin "{\rtf" is still shown as lines.
    QImage shot;
    view->SetTexts("{\\rtf1 new}", "old");
    Shown();
    // The second text is not empty, so the comparison is chosen before the RTF mark is looked at.
    EXPECT_EQ(Text(), "{\\rtf1 new}\nold");
    // The three-line comparison is set again because the picture below needs its line numbers: 0
    // shared, 1 red, 2 blue.
    view->SetTexts("same\nonly new\nend", "same\nonly old\nend");
    Shown();
    // Lets waiting layout and paint events run, so that the grab shows the new text.
    PumpPending();
    shot = GrabWindow(view);
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    shot.save(QString(QEB_SHOTS_DIR) + "/rich-view-compare.png");
    // Ten pixels is a low bar that does not depend on the exact font. The zero counts of the other
    // colour show that the bands do not overlap and that the lines are in the right order.
    EXPECT_GT(PixelsOf(shot, 1, QColor(255, 0, 0)), 10);
    EXPECT_EQ(PixelsOf(shot, 1, QColor(0, 0, 255)), 0);
    EXPECT_GT(PixelsOf(shot, 2, QColor(0, 0, 255)), 10);
    EXPECT_EQ(PixelsOf(shot, 0, QColor(255, 0, 0)) + PixelsOf(shot, 0, QColor(0, 0, 255)), 0);
}

TEST_F(RichViewTest, ALongArticleIsWholeAtOnceAndLaidOutToItsEnd) {
    community::RichDocument doc;
    for (int p = 0; p < 600; ++p) {
        community::RichParagraph para;
        // Only the last paragraph runs left to right, so its direction shows that the end of the
        // article arrived with its own format and not that of its neighbours.
        para.rightToLeft = p != 599;
        community::RichFormat bold;
        // Paragraph 0 is among the bold ones, which the check of the first block relies on.
        bold.bold = p % 3 == 0;
        para.runs.push_back(
            {"\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 " + std::to_string(p), bold});
        para.runs.push_back({" line of the article number " + std::to_string(p), {}});
        doc.paragraphs.push_back(std::move(para));
    }
    const std::string rtf = community::WriteRtf(doc);
    for (int round = 0; round < 2; ++round) { // the second replaces a text of the same size
        view->SetTexts(rtf, "");
        Shown();
        QTextDocument* d = view->Edit()->document();
        ASSERT_EQ(d->blockCount(), 600);
        EXPECT_EQ(d->firstBlock().text().toStdString(),
                  "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 0 line of the article number 0");
        EXPECT_EQ(d->firstBlock().textDirection(), Qt::RightToLeft);
        EXPECT_EQ(d->lastBlock().textDirection(), Qt::LeftToRight);
        EXPECT_TRUE(d->firstBlock().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
        // What is not yet in sight is laid out once the events run.
        QElapsedTimer waited;
        waited.start();
        // Layout goes on in Qt's own events, so the wait uses real time, not the manual clock. It
        // gives up after 10 seconds, and the assertion after it then fails.
        while (d->lastBlock().layout()->lineCount() == 0 && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_GT(d->lastBlock().layout()->lineCount(), 0);
        const QRectF last = d->documentLayout()->blockBoundingRect(d->lastBlock());
        EXPECT_GE(d->documentLayout()->documentSize().height(), last.bottom());
        // With 599 paragraphs above it, the last block would start near 599 times the first one's
        // height. The factor 500 leaves room for small differences but still fails if much of the
        // article has no height.
        EXPECT_GT(last.top(),
                  d->documentLayout()->blockBoundingRect(d->firstBlock()).height() * 500);
    }
    // A short text after it leaves nothing of it.
    view->SetTexts("short", "");
    Shown();
    EXPECT_EQ(Text(), "short");
}

using TextMsgTest = test::ResourcesLoopTest;

TEST_F(TextMsgTest, ReadsAndComposes) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchResourceLanguage(language));
        {
            // The inner scope destroys the reading dialog before the composing one is created.
            TextMsg read;
            read.title = "Notice";
            read.text = "{\\rtf1 hello {\\b world}\\par}";
            ASSERT_TRUE(read.Create());
            // The dialog's text goes through the same delayed view, so it too has to be waited
            // for.
            loop.Advance(NRichView::kDisplayDelayMs);
            ASSERT_NE(read.RichView(), nullptr);
            EXPECT_TRUE(read.RichView()->Edit()->isReadOnly());
            EXPECT_EQ(read.RichView()->Edit()->toPlainText().toStdString(), "hello world");
            auto* title = qobject_cast<QLineEdit*>(read.GetDlgItem(res::IDC_TEXTMSG_TITLE_EDIT));
            ASSERT_NE(title, nullptr);
            EXPECT_TRUE(title->isReadOnly());
            EXPECT_EQ(title->text().toStdString(), "Notice");
            read.show();
            PumpPending();
            std::filesystem::create_directories(QEB_SHOTS_DIR);
            GrabToPng(&read,
                      std::string(QEB_SHOTS_DIR) +
                          (IsArabic(language) ? "/textmsg-read-ar.png" : "/textmsg-read-en.png"));
        }
        TextMsg compose;
        compose.editable = 1;
        ASSERT_TRUE(compose.Create());
        EXPECT_FALSE(compose.RichView()->Edit()->isReadOnly());
        compose.SetDlgItemText(res::IDC_TEXTMSG_TITLE_EDIT, "Subject");
        // Typed straight into the editor, as a user would, so no display delay is needed here.
        compose.RichView()->Edit()->setPlainText("line one\nline two");
        // OnOK copies the fields back into the dialog's members: the title, the text as RTF and
        // the same text as plain lines.
        compose.OnOK();
        EXPECT_EQ(compose.title, "Subject");
        EXPECT_TRUE(community::LooksLikeRtf(compose.text));
        EXPECT_EQ(compose.plainText, "line one\nline two");
        std::string got;
        EXPECT_TRUE(compose.GetText(got));
        EXPECT_EQ(community::ReadRtf(got).PlainText(), "line one\nline two");
    }
    // The resource language outlasts the dialogs, so it is put back to English for the tests that
    // follow.
    SwitchResourceLanguage(platform::Language::English);
}

} // namespace
} // namespace olbem
