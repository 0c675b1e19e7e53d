/*
 * Shows a text in a QTextEdit, either as rich text or as a coloured comparison of two texts, and
 * converts between the rich-text model and Qt documents. SetTexts stores both texts and starts a
 * timer; OnTimer stops it and calls Rebuild, which picks the form and fills the document through
 * FillQtDocument. GetRtf goes the other way through FromQtDocument. The public options are read
 * when the view is constructed, in Create and again at each rebuild, so a later change to them
 * shows up with the next text.
 */
#include "workstation/community/NRichView.h"

#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace olbem {

namespace {

// The low byte is red, the next green, the third blue, the reverse of the usual RGB hex order:
// 0x00FF8000 gives red 0, green 128, blue 255. ToColorRef packs them back the same way.
QColor FromColorRef(std::uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

std::uint32_t ToColorRef(const QColor& c) {
    return std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
}

// Qt swaps left and right in right-to-left paragraphs unless AlignAbsolute is set, so an explicit
// side carries that flag. The default case leaves it out and follows the paragraph's direction.
Qt::Alignment AlignOf(community::RichAlign a) {
    switch (a) {
    case community::RichAlign::Left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case community::RichAlign::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case community::RichAlign::Center:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeading;
    }
}

// Reads back what AlignOf wrote. A side without AlignAbsolute depends on the direction and so
// counts as Default; centre carries no such flag and is tested first.
community::RichAlign AlignFrom(Qt::Alignment a) {
    if (a & Qt::AlignHCenter)
        return community::RichAlign::Center;
    if (a & Qt::AlignAbsolute)
        return a & Qt::AlignRight ? community::RichAlign::Right : community::RichAlign::Left;
    return community::RichAlign::Default;
}

} // namespace

void FillQtDocument(const community::RichDocument& doc, QTextDocument& out) {
    // Filling is no edit of the user's to undo. Cleared inside the edit block, the whole
    // text reaches the layout as new, which then lays out what is in sight first and the
    // rest in steps, as for plain text; cleared before it, the layout would see the first
    // paragraph's format changed and lay everything out at once.
    const bool undo = out.isUndoRedoEnabled();
    // Switching undo off also empties the undo history, so the user cannot step back into the
    // former text. The caller's setting is restored at the end.
    out.setUndoRedoEnabled(false);
    QTextCursor cursor(&out);
    cursor.beginEditBlock();
    out.clear();
    bool first = true;
    for (const community::RichParagraph& p : doc.paragraphs) {
        QTextBlockFormat block;
        block.setLayoutDirection(p.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        block.setAlignment(AlignOf(p.align));
        // A cleared document still holds one block. The first paragraph formats that block and
        // later ones insert their own; inserting for the first as well would leave an empty line
        // on top.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const community::RichRun& r : p.runs) {
            QTextCharFormat f;
            f.setFontWeight(r.format.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(r.format.italic);
            f.setFontUnderline(r.format.underline);
            f.setFontStrikeOut(r.format.strike);
            if (r.format.color != community::kAutoColor)
                f.setForeground(FromColorRef(r.format.color));
            // The model counts in half points, so 21 becomes 10.5 points. Zero or less sets no
            // size and leaves the document's default font in charge.
            if (r.format.halfPoints > 0)
                f.setFontPointSize(r.format.halfPoints / 2.0);
            if (!r.format.font.empty())
                f.setFontFamilies({QString::fromStdString(r.format.font)});
            // A line break inside a paragraph is Qt's line separator.
            QString text = QString::fromStdString(r.text);
            text.replace(QChar('\n'), QChar::LineSeparator);
            cursor.insertText(text, f);
        }
    }
    cursor.endEditBlock();
    out.setUndoRedoEnabled(undo);
}

// Gives one paragraph per block and one run per fragment that still has text. Colour, size and
// font are copied where the fragment sets them; elsewhere the model's defaults stay, so unset is
// not turned into an explicit value. Object replacement characters, which stand for embedded
// objects, are dropped.
community::RichDocument FromQtDocument(const QTextDocument& doc) {
    community::RichDocument out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        community::RichParagraph p;
        p.rightToLeft = b.textDirection() == Qt::RightToLeft;
        p.align = AlignFrom(b.blockFormat().alignment());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            QTextCharFormat f = frag.charFormat();
            community::RichRun r;
            QString text = frag.text();
            text.replace(QChar::LineSeparator, QChar('\n'));
            text.remove(QChar::ObjectReplacementCharacter);
            r.text = text.toStdString();
            r.format.bold = f.fontWeight() >= QFont::Bold;
            r.format.italic = f.fontItalic();
            r.format.underline = f.fontUnderline();
            r.format.strike = f.fontStrikeOut();
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                r.format.color = ToColorRef(f.foreground().color());
            // The added 0.5 rounds to the nearest half point before the cut to int: 10.5 points
            // gives 21.5 and so 21, and 10.3 gives 21.1 and so 21.
            if (f.hasProperty(QTextFormat::FontPointSize))
                r.format.halfPoints = int(f.fontPointSize() * 2 + 0.5);
            QStringList families = f.fontFamilies().toStringList();
            if (!families.isEmpty())
                r.format.font = families.front().toStdString();
            if (!r.text.empty())
                p.runs.push_back(std::move(r));
        }
        out.paragraphs.push_back(std::move(p));
    }
    // The document's closing empty paragraph is no text of its own.
    if (!out.paragraphs.empty() && out.paragraphs.back().runs.empty())
        out.paragraphs.pop_back();
    return out;
}

NRichView::NRichView(QWidget* parent) : View(parent) {
    m_edit = new QTextEdit(this);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setAcceptRichText(true);
    m_edit->document()->setDocumentMargin(kFormatInset);
    setFocusProxy(m_edit);
    AddCommand(res::ID_EDIT_COPY, [this] { m_edit->copy(); });
    AddCommand(res::ID_EDIT_CUT, [this] {
        if (!m_edit->isReadOnly())
            m_edit->cut();
    });
    AddCommand(res::ID_EDIT_PASTE, [this] {
        if (!m_edit->isReadOnly())
            m_edit->paste();
    });
    ApplyDirection();
    m_edit->setReadOnly(readOnly);
}

NRichView::~NRichView() = default;

// AlignAbsolute makes Right mean the right edge; without it Qt would mirror the side under a
// right-to-left text direction.
void NRichView::ApplyDirection() {
    setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QTextOption o = m_edit->document()->defaultTextOption();
    o.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    o.setAlignment(rightToLeft ? Qt::AlignRight | Qt::AlignAbsolute
                               : Qt::AlignLeft | Qt::AlignAbsolute);
    m_edit->document()->setDefaultTextOption(o);
}

void NRichView::Create(QWidget* parent, const QRect& rect, int id) {
    setParent(parent);
    setGeometry(rect);
    SetDlgCtrlID(id);
    // The constructor has applied the default options already; the caller may have changed them
    // since, so direction and read-only state are set again.
    ApplyDirection();
    m_edit->setReadOnly(readOnly);
    show();
}

void NRichView::SetTexts(const std::string& newText, const std::string& oldText) {
    m_newText = newText;
    m_oldText = oldText;
    SetTimer(kDisplayTimer, kDisplayDelayMs);
}

void NRichView::OnTimer(std::uint32_t id) {
    if (id != kDisplayTimer) {
        View::OnTimer(id);
        return;
    }
    // Stopped before the rebuild, so one SetTexts leads to one rebuild.
    KillTimer(kDisplayTimer);
    Rebuild();
}

// With no old text the new one is shown alone, as RTF or plain; otherwise the two are compared and
// the differing lines coloured. m_runs is emptied first, so Runs() never describes a text that is
// no longer shown.
void NRichView::Rebuild() {
    m_runs.clear();
    m_edit->clear();
    m_edit->document()->setDocumentMargin(kFormatInset);
    ApplyDirection();
    if (m_oldText.empty()) {
        std::string text;
        // The swap empties m_newText, so the source is not kept beside the document. The
        // comparison below leaves both members as they are.
        text.swap(m_newText);
        if (text.empty())
            return;
        community::RichDocument doc = community::LooksLikeRtf(text)
                                          ? community::ReadRtf(text)
                                          : community::PlainDocument(text, rightToLeft);
        FillQtDocument(doc, *m_edit->document());
        return;
    }
    // The comparison's output is lines of both texts: always plain, whatever it begins with.
    community::LineComparison cmp = community::CompareLines(m_newText, m_oldText, compare);
    std::string_view shown = cmp.text;
    if (shown.ends_with("\r\n"))
        shown.remove_suffix(2);
    FillQtDocument(community::PlainDocument(shown, rightToLeft), *m_edit->document());
    m_runs = std::move(cmp.runs);
    QTextDocument* doc = m_edit->document();
    // Line numbers serve as block numbers, counted from 0: firstLine 3 with lineCount 2 covers
    // blocks 3 and 4. A run whose first or last block does not exist is left uncoloured.
    for (const community::ColorRun& run : m_runs) {
        QTextBlock first = doc->findBlockByNumber(run.firstLine);
        QTextBlock last = doc->findBlockByNumber(run.firstLine + run.lineCount - 1);
        if (!first.isValid() || !last.isValid())
            continue;
        QTextCursor c(doc);
        c.setPosition(first.position());
        // A block's length includes its closing separator; the 1 taken off ends the selection at
        // the last character of the text.
        c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(FromColorRef(run.color));
        // Merging changes the colour alone and keeps the other character properties.
        c.mergeCharFormat(f);
    }
}

void NRichView::GetRtf(std::string& out) const {
    out = community::WriteRtf(FromQtDocument(*m_edit->document()));
}

bool NRichView::GetPlainText(std::string& out) const {
    out = m_edit->toPlainText().replace(QChar::LineSeparator, QChar('\n')).toStdString();
    return !out.empty();
}

void NRichView::resizeEvent(QResizeEvent* e) {
    View::resizeEvent(e);
    m_edit->setGeometry(rect());
}

} // namespace olbem
