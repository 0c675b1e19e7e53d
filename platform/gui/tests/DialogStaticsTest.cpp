// Static texts of dialog templates as the user sees them: a single "&" marks a mnemonic
// and is not drawn, "&&" is drawn as one "&", and SS_NOPREFIX draws the text as written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/core/tests/Languages.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/InkColumnsTestSupport.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/tests/ScopedResources.h"

namespace platform::gui {
namespace {

// The columns between the first and the last one holding ink: the drawn text's extent.
int InkWidth(const QImage& image) {
    const auto [first, last] =
        InkColumns(image, image.rect(), [](QRgb p) { return qGray(p) < 128; });
    return first < 0 ? 0 : last - first + 1;
}

// What a label of the same font and size draws for a text taken as it is.
int PlainInkWidth(const QLabel& like, const QString& text) {
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(like.font());
    plain.setLayoutDirection(like.layoutDirection());
    plain.setAlignment(like.alignment());
    plain.setText(text);
    plain.resize(like.size());
    return InkWidth(plain.grab().toImage());
}

std::shared_ptr<ResourceModule> Module(platform::Language language, const std::string& text) {
    const bool arabic = IsArabic(language);
    const std::string source = std::string(arabic ? "LANGUAGE arabic RTL\n" : "") +
                               "DIALOG 300 0 0 200 60 FONT 10 \"DejaVu Sans\" CAPTION \"Marks\"" +
                               (arabic ? " RTL" : "") +
                               "\n"
                               "CONTROL 10 Static SS_LEFT 5 5 90 12 \"" +
                               text +
                               "\"\n"
                               "CONTROL 11 Static SS_LEFT|SS_NOPREFIX 5 20 90 12 \"" +
                               text +
                               "\"\n"
                               "CONTROL 1102 Edit WS_BORDER|WS_TABSTOP 100 5 50 12 \"\"\n"
                               "CONTROL 1 Button BS_DEFPUSHBUTTON|WS_TABSTOP 100 40 40 14 \"OK\"\n"
                               "END\n";
    return platform::gui::testing::ParseOrFail(source);
}

// The dialog of Module(language, text) as the only program module, created and shown; null
// when it cannot be created.
std::unique_ptr<Dialog> ShownDialog(platform::Language language, const std::string& text) {
    Resources::Reset();
    Resources::SetProgramModule(Module(language, text));
    auto dlg = std::make_unique<Dialog>(300);
    if (!dlg->Create())
        return nullptr;
    dlg->show();
    return dlg;
}

TEST(DialogStatics, AmpersandsMarkMnemonicsUnlessTheStyleSaysNoPrefix) {
    EnsureApplication();
    const struct {
        platform::Language language;
        std::string text;
        QString shown; // of the static without SS_NOPREFIX
    } cases[] = {
        {platform::Language::English, "&Top", "Top"},
        {platform::Language::English, "A&&B", "A&B"},
        {platform::Language::English, "Total Records", "Total Records"},
        {platform::Language::Arabic, "ال&أعلى", "الأعلى"},
        {platform::Language::Arabic, "أ&&ب", "أ&ب"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto dlg = ShownDialog(c.language, c.text);
        ASSERT_NE(dlg, nullptr);
        auto* marked = qobject_cast<QLabel*>(dlg->GetDlgItem(10));
        auto* literal = qobject_cast<QLabel*>(dlg->GetDlgItem(11));
        ASSERT_TRUE(marked && literal);
        const QString written = QString::fromStdString(c.text);
        const int drawn = InkWidth(marked->grab().toImage());
        EXPECT_GT(drawn, 0);
        // An underline under the marked letter may reach a column past its ink.
        EXPECT_NEAR(drawn, PlainInkWidth(*marked, c.shown), 2);
        if (written != c.shown) {
            EXPECT_GT(PlainInkWidth(*marked, written) - drawn, 3); // the probe tells them apart
        }
        EXPECT_NEAR(InkWidth(literal->grab().toImage()), PlainInkWidth(*literal, written), 1);
        // The text read back is the template's, marks and all.
        EXPECT_EQ(dlg->GetDlgItemText(10), c.text);
        EXPECT_EQ(dlg->GetDlgItemText(11), c.text);
    }
    Resources::Reset();
}

TEST(DialogStatics, AGivenTextIsDrawnAsWrittenEvenWhenItLooksLikeMarkup) {
    EnsureApplication();
    auto dlg = ShownDialog(platform::Language::English, "x");
    ASSERT_NE(dlg, nullptr);
    auto* literal = qobject_cast<QLabel*>(dlg->GetDlgItem(11));
    ASSERT_NE(literal, nullptr);
    // Titles and names other users or the server chose.
    for (const char* text : {"<b>Title</b>", "<i>a</i><br>b", "<font size=7>Big</font>"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(dlg->SetDlgItemText(11, text));
        EXPECT_NEAR(InkWidth(literal->grab().toImage()), PlainInkWidth(*literal, text), 1);
        EXPECT_EQ(dlg->GetDlgItemText(11), text);
    }
    Resources::Reset();
}

TEST(DialogStatics, AMnemonicTakesTheFocusToTheNextTabStop) {
    EnsureApplication();
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        auto dlg = ShownDialog(language, IsArabic(language) ? "&ب" : "&Top");
        ASSERT_NE(dlg, nullptr);
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        QWidget* edit = dlg->GetDlgItem(1102);
        QWidget* ok = dlg->GetDlgItem(1);
        ok->setFocus();
        ASSERT_TRUE(ok->hasFocus());
        // The plain static's letter; the SS_NOPREFIX one holds the same text and takes none.
        const QString letter = IsArabic(language) ? QStringLiteral("ب") : QStringLiteral("t");
        const auto key = Qt::Key(IsArabic(language) ? 0x0628 : int(Qt::Key_T));
        for (auto action : {QTest::Press, QTest::Release})
            QTest::sendKeyEvent(action, QApplication::focusWidget(), key, letter, Qt::AltModifier);
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(qobject_cast<QLabel*>(dlg->GetDlgItem(10))->buddy(), edit);
        EXPECT_EQ(qobject_cast<QLabel*>(dlg->GetDlgItem(11))->buddy(), nullptr);
    }
    Resources::Reset();
}

TEST(DialogStatics, ItemsAreShownAndHiddenByIdAndAMissingIdIsPassedOver) {
    EnsureApplication();
    auto dlg = ShownDialog(platform::Language::English, "x");
    ASSERT_NE(dlg, nullptr);
    dlg->ShowDlgItems({10, 4242, 1102}, false);
    EXPECT_FALSE(dlg->GetDlgItem(10)->isVisible());
    EXPECT_FALSE(dlg->GetDlgItem(1102)->isVisible());
    EXPECT_TRUE(dlg->GetDlgItem(11)->isVisible());
    EXPECT_TRUE(dlg->GetDlgItem(1)->isVisible());
    dlg->ShowDlgItems({1102}, true);
    EXPECT_TRUE(dlg->GetDlgItem(1102)->isVisible());
    EXPECT_FALSE(dlg->GetDlgItem(10)->isVisible());
    Resources::Reset();
}

} // namespace
} // namespace platform::gui
