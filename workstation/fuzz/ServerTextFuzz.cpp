// A server's or another user's words wherever the program shows them: as a tool tip and in a
// message box they show as given, never read as markup; in the rich view (news articles,
// company details, club messages) only the formatting the RTF reader knows gets through, and
// nothing is loaded: no image, link, frame or other resource.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include "platform/gui/MessageBox.h"
#include "platform/gui/ToolTips.h"
#include "workstation/community/NRichView.h"
#include "workstation/community/core/RichText.h"
#include "workstation/fuzz/FuzzApp.h"

namespace {

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

// The visible characters only: how white space, control characters and the document's own
// separators (non-characters) are laid out is the renderer's business, which characters are
// shown is the point.
QString Visible(const QString& text) {
    QString out;
    for (QChar c : text)
        if (!c.isSpace() && !c.isNonCharacter() && c.category() != QChar::Other_Control &&
            c.category() != QChar::Other_Format)
            out += c;
    return out;
}

// A document that refuses to load anything: no part of a server's text may ask for a file,
// an image or an address.
class SealedDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { Fail("the text loaded a resource"); }
};

void CheckFormatting(const QTextDocument& doc) {
    if (!doc.rootFrame()->childFrames().isEmpty())
        Fail("the text made a frame or table");
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() || f.objectType() != QTextFormat::NoObject)
                Fail("the text made an image or object");
            if (f.isAnchor() || !f.anchorHref().isEmpty() || !f.anchorNames().isEmpty())
                Fail("the text made a link");
        }
}

void ToolTip(const std::string& text) {
    const QString given = QString::fromStdString(text);
    const QString tip = platform::gui::PlainToolTip(text);
    if (!Qt::mightBeRichText(tip)) {
        if (tip != given)
            Fail("a plain tip was changed");
        return;
    }
    // As the tip's label reads it.
    SealedDocument doc;
    doc.setHtml(tip);
    CheckFormatting(doc);
    if (Visible(doc.toPlainText()) != Visible(given))
        Fail("the tip shows other characters than the text");
}

void Box(const std::string& text) {
    const QString given = QString::fromStdString(text);
    bool seen = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->text() == given && l->textFormat() == Qt::PlainText)
                    seen = true;
            box->done(0);
            closer.stop();
        }
    });
    closer.start();
    platform::gui::MessageBox(nullptr, text, "fuzz", 0);
    if (!seen && !text.empty())
        Fail("the message box did not show the text as plain text");
}

void Rich(QWidget& parent, const std::string& shown, const std::string& old) {
    olbem::NRichView view;
    view.embedded = true;
    view.Create(&parent, QRect(0, 0, 300, 200), 1000);
    auto* doc = new SealedDocument(view.Edit());
    view.Edit()->setDocument(doc);
    view.SetTexts(shown, old);
    view.OnTimer(olbem::NRichView::kDisplayTimer);
    CheckFormatting(*view.Edit()->document());
    if (old.empty()) {
        const community::RichDocument model = community::LooksLikeRtf(shown)
                                                  ? community::ReadRtf(shown)
                                                  : community::PlainDocument(shown, true);
        if (Visible(view.Edit()->toPlainText()) !=
            Visible(QString::fromStdString(model.PlainText())))
            Fail("the rich view shows other characters than its text");
    }
}

// The offscreen platform remarks on every message box shown; the rest of Qt's messages stay.
QtMessageHandler g_qtMessages = nullptr;
void QuietBoxes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (g_qtMessages)
        g_qtMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    olbem::fuzz::StartApplication();
    static const bool quiet = (g_qtMessages = qInstallMessageHandler(QuietBoxes), true);
    (void)quiet;
    static QWidget* parent = new QWidget;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ToolTip(text);
    Box(text);
    Rich(*parent, text, "");
    // Compared with an older text, as a changed article is shown.
    Rich(*parent, text.substr(0, size / 2), text.substr(size / 2));
    return 0;
}
