/*
 * Runs one modal sheet whose pages edit a chart element through numbered properties, without
 * knowing what the element is. The sheet first asks the element which pages it supports and adds
 * those. When a page is initialised it reads its properties into members and controls, and on OK
 * it packs them up and sends them back, so the element keeps its old values until then. Page
 * requests travel as messages to the sheet, which forwards them to a Target or a window. The line
 * and filler pages share the pattern combo and the colour swatches, and both pack kind, pattern
 * code and an opaque bit into one number.
 */
#include "charting/GPropertySheet.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/GGraph.h"
#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Messages.h"

namespace vantrel {

using namespace platform::gui;

// The returned list is a static, so the reference stays valid. A kind other than 1 or 2 gets the
// pen list. The list order is the order of the combo rows, which for hatches differs from the
// codes: row 0 holds code 3.
const std::vector<int>& PatternCodes(int kind) {
    static const std::vector<int> pens{0, 1, 2, 3, 4};
    static const std::vector<int> hatches{3, 4, 5, 2, 0, 1};
    static const std::vector<int> user = [] {
        std::vector<int> v;
        // Dash p is the outer loop, so the 36 codes run 17, 33, 49 and so on for p = 1, then 18,
        // 34 for p = 2. The largest, 6 + 16 * 6 = 102, fits the eight code bits of a packed style.
        for (int p = 1; p <= 6; ++p)
            for (int q = 1; q <= 6; ++q)
                v.push_back(p + 16 * q);
        return v;
    }();
    return kind == 1 ? hatches : kind == 2 ? user : pens;
}

std::vector<std::string> TextPageCharacters() {
    std::vector<std::string> out;
    for (int code = 32; code <= 255; ++code) {
        // Skipping 128 to 159 leaves 192 entries, so a position is not simply the code less 32:
        // position 33 is code 65, but position 96 is code 160.
        if (code > 127 && code < 160)
            continue;
        out.push_back(platform::FromCp1256(std::string(1, static_cast<char>(code))));
    }
    return out;
}

// ---- the sheet ----

GPropertySheet::GPropertySheet(const std::string& caption, Window* target, unsigned firstPage)
    : PropertySheet(caption), m_Window(target), m_FirstPage(firstPage) {}

GPropertySheet::GPropertySheet(const std::string& caption, Target* target, unsigned firstPage)
    : PropertySheet(caption), m_Target(target), m_FirstPage(firstPage) {}

// The pages go while the sheet is still whole, before the base class is torn down, because this
// class owns them and the base was only handed raw pointers.
GPropertySheet::~GPropertySheet() {
    m_Pages.clear();
}

// A Target comes before a window. The Target is a plain pointer and must outlive the sheet, while
// the window pointer turns null when the window is destroyed, after which the answer is 0.
long GPropertySheet::GetProperty(unsigned id, long value) {
    if (m_Target)
        return m_Target->GetValue(id, value);
    if (Window* w = m_Window.data())
        return static_cast<long>(w->SendMessage(CM_GETVALUE, id, value));
    return 0;
}

void GPropertySheet::SetProperty(unsigned id, long value) {
    if (m_Target)
        m_Target->SetValue(id, value);
    else if (Window* w = m_Window.data())
        w->SendMessage(CM_SETVALUE, id, value);
}

void GPropertySheet::BuildPages() {
    if (m_Built)
        return;
    // Set before the element is checked, so a first call without an element also counts as the one
    // build.
    m_Built = true;
    if (!m_Target && !m_Window)
        return;
    const struct {
        unsigned capability;
        std::unique_ptr<PropertyPage> (*make)();
    } pages[] = {
        {kCapLayout, [] { return std::unique_ptr<PropertyPage>(new PropGraphLayout); }},
        {kCapTitle, [] { return std::unique_ptr<PropertyPage>(new PropXWnd); }},
        {kCapLine, [] { return std::unique_ptr<PropertyPage>(new PropLine); }},
        {kCapText, [] { return std::unique_ptr<PropertyPage>(new PropText); }},
        {kCapScale, [] { return std::unique_ptr<PropertyPage>(new PropScale); }},
        {kCapFiller, [] { return std::unique_ptr<PropertyPage>(new PropFiller); }},
    };
    // An element answers nonzero to a capability id to get that page. The table order is therefore
    // the tab order, with unsupported pages closed up.
    for (const auto& p : pages) {
        if (GetProperty(p.capability, 0) == 0)
            continue;
        // The sheet takes ownership first and then passes on the raw pointer, so the page has an
        // owner throughout.
        m_Pages.push_back(p.make());
        AddPage(m_Pages.back().get());
    }
}

bool GPropertySheet::Create() {
    BuildPages();
    ResSwitch rs;
    rs.Switch();
    if (!PropertySheet::Create())
        return false;
    // The index counts the pages actually added: for an element with Title, Line and Scale, 2
    // opens Scale. An index past the end is ignored, and 0 needs no call.
    if (m_FirstPage > 0 && m_FirstPage < m_Pages.size())
        SetActivePage(static_cast<int>(m_FirstPage));
    return true;
}

// Takes its own resource switch because the one inside Create ends when Create returns, before the
// modal loop starts. Returns -1 when the window could not be created.
int GPropertySheet::DoModal() {
    ResSwitch rs;
    rs.Switch();
    if (!Create())
        return -1;
    return PropertySheet::DoModal();
}

// The receiving end of GPage::Get and GPage::Set. Object pointers pass through as plain numbers,
// and the answer of a get is the element's own.
LRESULT GPropertySheet::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case CM_PROPGET:
        return GetProperty(static_cast<unsigned>(wParam), static_cast<long>(lParam));
    case CM_PROPSET:
        SetProperty(static_cast<unsigned>(wParam), static_cast<long>(lParam));
        return 0;
    default:
        return PropertySheet::WindowProc(msg, wParam, lParam);
    }
}

// ---- pages ----

long GPage::Get(unsigned id, long value) {
    PropertySheet* sheet = Sheet();
    return sheet ? static_cast<long>(sheet->SendMessage(CM_PROPGET, id, value)) : 0;
}

void GPage::Set(unsigned id, long value) {
    if (PropertySheet* sheet = Sheet())
        sheet->SendMessage(CM_PROPSET, id, value);
}

bool GPage::OnInitDialog() {
    // The library's pages are laid out left to right only: a right-to-left sheet (made in a
    // right-to-left interface; the pages are built from the library's own resources) turns
    // them over, as the interface's own pages are.
    const DialogTemplate* t = Template();
    const PropertySheet* sheet = Sheet();
    if (t && !t->rtl && sheet && sheet->layoutDirection() == Qt::RightToLeft) {
        const QRect client = ClientRect();
        // Only direct children are moved, since deeper ones are placed relative to their parents.
        // Each is mirrored about the client's middle: in a client from 0 to 199, a control
        // spanning 10 to 59 gets left 0 + 199 - 59 = 140 and spans 140 to 189, still 10 from its
        // edge.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QRect r = w->geometry();
            r.moveLeft(client.left() + client.right() - r.right());
            w->setGeometry(r);
        }
        setLayoutDirection(Qt::RightToLeft);
    }
    // Filling the controls can raise the same notifications as the user's edits. The flag keeps
    // OnControl from marking the page modified for them, and the mark is cleared once more after
    // reading.
    m_Reading = true;
    Read();
    m_Reading = false;
    SetModified(false);
    return true;
}

// The activated signal comes from a user's choice, not from setting the index in code. It is
// packed like a control notification, id in the low word and code in the high word, with lParam 0
// so that WindowProc below routes it to OnControl.
void GPage::WatchCombo(int id) {
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
        connect(combo, &QComboBox::activated, this, [this, id] {
            SendMessage(WM_COMMAND, WPARAM(id & 0xFFFF) | (WPARAM(kSelChange) << 16), 0);
        });
}

void GPage::OnControl(int, unsigned) {
    if (!m_Reading)
        SetModified(true);
}

LRESULT GPage::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && lParam == 0) {
        const int id = static_cast<int>(wParam & 0xFFFF);
        // OK and Cancel fall through to the base class; taking them here would keep it from seeing
        // them.
        if (id != IDOK && id != IDCANCEL) {
            OnControl(id, static_cast<unsigned>((wParam >> 16) & 0xFFFF));
            return 0;
        }
    }
    return PropertyPage::WindowProc(msg, wParam, lParam);
}

namespace {

// The number of right shifts that bring the style to 1; 0 for none.
int StyleIndex(long style) {
    if (style <= 0)
        return 0;
    int i = 0;
    // Finds the highest set bit: 8 gives 3 and 16 gives 4. The bound of 31 ends the loop early for
    // values wider than 32 bits.
    while (style > 1 && i < 31) {
        style >>= 1;
        ++i;
    }
    return i;
}

// The range is tested before the cast, since converting a double that does not fit is undefined.
// Fractions are cut off (2.7 gives 2); negative values, NaN and anything from 2147483647 up give
// 0.
long ReadUnsigned(const std::string& text) {
    const double v = platform::ReadNumber(platform::TrimBlanks(text));
    return v > 0 && v < 2147483647.0 ? static_cast<long>(v) : 0;
}

} // namespace

void PropGraphLayout::Read() {
    // The five style radios have consecutive ids, so the index is added to the first. The cap
    // keeps it on an existing radio: a style of 32 has index 5 and is shown as 4.
    m_StyleIndex = std::min(StyleIndex(Get(kPropStyle)), 4);
    Get(kPropTitle, reinterpret_cast<long>(&m_Title));
    SetDlgItemText(res::IDC_PAGE_LAYOUT_TITLE, m_Title);
    CheckDlgButton(res::IDC_PAGE_LAYOUT_HISTOGRAM + m_StyleIndex, 1);
}

void PropGraphLayout::Apply() {
    // With no radio checked, the index found by Read stays in force.
    for (int i = 0; i < 5; ++i)
        if (IsDlgButtonChecked(res::IDC_PAGE_LAYOUT_HISTOGRAM + i))
            m_StyleIndex = i;
    m_Title = GetDlgItemText(res::IDC_PAGE_LAYOUT_TITLE);
    Set(kPropStyle, 1L << m_StyleIndex);
    Set(kPropTitle, reinterpret_cast<long>(&m_Title));
}

// The Ref Date edit: the project's fixed pattern, never the desktop's locale.
constexpr char kRefDatePattern[] = "%d/%m/%Y %H:%M:%S";

// The current time stands in until Read, and remains when the element does not fill in a reference
// date.
PropXWnd::PropXWnd() : GPage(res::IDD_PAGE_TITLE), m_RefDate(platform::OleDate::Now()) {}

void PropXWnd::Read() {
    CheckDlgButton(res::IDC_PAGE_TITLE_HORIZONTAL, Get(kPropGridHorz) != 0);
    CheckDlgButton(res::IDC_PAGE_TITLE_VERTICAL, Get(kPropGridVert) != 0);
    Get(kPropTitle, reinterpret_cast<long>(&m_Title));
    Get(kPropRefDate, reinterpret_cast<long>(&m_RefDate));
    SetDlgItemText(res::IDC_PAGE_TITLE_TEXT, m_Title);
    SetDlgItemText(res::IDC_PAGE_TITLE_REF_DATE, m_RefDate.Format(kRefDatePattern));
}

void PropXWnd::Apply() {
    m_Title = GetDlgItemText(res::IDC_PAGE_TITLE_TEXT);
    // A date that does not read keeps the one shown before.
    if (const auto d = platform::OleDate::Parse(GetDlgItemText(res::IDC_PAGE_TITLE_REF_DATE)))
        m_RefDate = *d;
    Set(kPropGridHorz, IsDlgButtonChecked(res::IDC_PAGE_TITLE_HORIZONTAL) != 0);
    Set(kPropGridVert, IsDlgButtonChecked(res::IDC_PAGE_TITLE_VERTICAL) != 0);
    Set(kPropTitle, reinterpret_cast<long>(&m_Title));
    Set(kPropRefDate, reinterpret_cast<long>(&m_RefDate));
}

void PropLine::ShowSwatch(int swatchId, COLORREF colour) {
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(swatchId)))
        FillSwatch(label, colour);
}

// The colour is a reference to the page's own member, so a choice shows in the swatch at once but
// reaches the element through Apply. Cancelling leaves it untouched.
void PropLine::PickColor(int swatchId, COLORREF& colour) {
    ColorDialog dialog(colour, this);
    if (dialog.DoModal() != IDOK)
        return;
    colour = dialog.GetColor();
    ShowSwatch(swatchId, colour);
    SetModified(true);
}

void PropLine::FillPatterns(int kind, int code) {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_PAGE_PATTERN));
    if (!combo)
        return;
    // Clearing and refilling moves the current index; blocking signals hides those steps from
    // anything connected to the combo.
    const QSignalBlocker block(combo);
    combo->clear();
    const int width = std::max(combo->width() - 30, 40);
    combo->setIconSize(QSize(width, 11));
    int select = 0;
    const std::vector<int>& codes = PatternCodes(kind);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int c = codes[i];
        // A dash and gap code is split into its two nibbles: 33 is 0x21, dash 1 and gap 2. The
        // code is also stored as item data, because the row number does not identify it.
        QImage sample = kind == 1   ? LineStyleBitmap(width, 11, c, -1)
                        : kind == 2 ? LineStyleBitmap(width, 11, c & 0xF, (c >> 4) & 0xF)
                                    : LineStyleBitmap(width, 11, c, -2);
        combo->addItem(QIcon(QPixmap::fromImage(sample)), QString(), c);
        if (c == code)
            select = static_cast<int>(i);
    }
    combo->setCurrentIndex(select);
}

int PropLine::SelectedCode() const {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_PAGE_PATTERN));
    if (!combo || combo->currentIndex() < 0)
        return -1;
    return combo->currentData().toInt();
}

void PropLine::SelectKind(int kind) {
    m_Kind = std::clamp(kind, 0, 2);
    CheckDlgButton(res::IDC_PAGE_LINE_PEN + m_Kind, 1);
    // Codes mean different things in each kind, so the old one is not carried over. -1 matches no
    // code and selects the first row.
    FillPatterns(m_Kind, -1);
    if (QWidget* opaque = GetDlgItem(res::IDC_PAGE_OPAQUE))
        opaque->setEnabled(m_Kind == 1);
}

void PropLine::Read() {
    WatchCombo(res::IDC_PAGE_PATTERN);
    // Static controls report clicks only with this style; without it the swatches could not open
    // the colour dialog.
    for (int id : {res::IDC_PAGE_LINE_FOREGROUND, res::IDC_PAGE_LINE_BACKGROUND})
        SetControlStyle(GetDlgItem(id), ControlStyle(GetDlgItem(id)) | SS_NOTIFY);
    m_Colors[0] = static_cast<COLORREF>(Get(kPropColor));
    m_Colors[1] = static_cast<COLORREF>(Get(kPropBackColor));
    SetDlgItemText(res::IDC_PAGE_LINE_THICKNESS, std::to_string(Get(kPropLineWidth)));
    const long style = Get(kPropPenStyle);
    // Two bits can hold 3, which is no kind here and is read as 0. The packing is kind + 4 * code:
    // 134 gives kind 134 & 3 = 2 and code 134 >> 2 = 33.
    m_Kind = static_cast<int>(style & 3) == 3 ? 0 : static_cast<int>(style & 3);
    CheckDlgButton(res::IDC_PAGE_LINE_PEN + m_Kind, 1);
    FillPatterns(m_Kind, static_cast<int>((style >> 2) & 0xFF));
    CheckDlgButton(res::IDC_PAGE_OPAQUE, (style & 0x1000) != 0);
    if (QWidget* opaque = GetDlgItem(res::IDC_PAGE_OPAQUE))
        opaque->setEnabled(m_Kind == 1);
    ShowSwatch(res::IDC_PAGE_LINE_FOREGROUND, m_Colors[0]);
    ShowSwatch(res::IDC_PAGE_LINE_BACKGROUND, m_Colors[1]);
}

void PropLine::Apply() {
    Set(kPropColor, static_cast<long>(m_Colors[0]));
    Set(kPropBackColor, static_cast<long>(m_Colors[1]));
    Set(kPropLineWidth, ReadUnsigned(GetDlgItemText(res::IDC_PAGE_LINE_THICKNESS)));
    // No selection gives -1, which would spill into the other bits of the packed style, so it
    // counts as code 0.
    const int code = std::max(SelectedCode(), 0);
    long style = m_Kind + 4L * code;
    // The opaque bit is sent for hatches alone, as its box may stay checked while disabled for
    // another kind. Hatch code 5, opaque, gives 1 + 20 + 4096 = 4117.
    if (m_Kind == 1 && IsDlgButtonChecked(res::IDC_PAGE_OPAQUE))
        style |= 0x1000;
    Set(kPropPenStyle, style);
}

void PropLine::OnControl(int id, unsigned code) {
    switch (id) {
    case res::IDC_PAGE_LINE_PEN:
    case res::IDC_PAGE_LINE_HATCH:
    case res::IDC_PAGE_LINE_USER:
        // Relies on the three radio ids being consecutive in the order pen, hatch, user, which
        // yields kinds 0, 1 and 2.
        SelectKind(id - res::IDC_PAGE_LINE_PEN);
        break;
    case res::IDC_PAGE_PATTERN:
        if (code == kSelChange)
            if (QWidget* thickness = GetDlgItem(res::IDC_PAGE_LINE_THICKNESS))
                thickness->setFocus();
        break;
    case res::IDC_PAGE_LINE_FOREGROUND:
        PickColor(res::IDC_PAGE_LINE_FOREGROUND, m_Colors[0]);
        break;
    case res::IDC_PAGE_LINE_BACKGROUND:
        PickColor(res::IDC_PAGE_LINE_BACKGROUND, m_Colors[1]);
        break;
    case res::IDC_PAGE_LINE_SWAP:
        std::swap(m_Colors[0], m_Colors[1]);
        ShowSwatch(res::IDC_PAGE_LINE_FOREGROUND, m_Colors[0]);
        ShowSwatch(res::IDC_PAGE_LINE_BACKGROUND, m_Colors[1]);
        break;
    default:
        break;
    }
    GPage::OnControl(id, code);
}

void PropFiller::Read() {
    WatchCombo(res::IDC_PAGE_PATTERN);
    m_Fill = static_cast<COLORREF>(Get(kPropFillColor));
    m_FillBack = static_cast<COLORREF>(Get(kPropFillBackColor));
    const long style = Get(kPropFillStyle);
    m_Kind = std::min(static_cast<int>(style & 3), 2);
    CheckDlgButton(res::IDC_PAGE_FILLER_TRANSPARENT + m_Kind, 1);
    // The pattern list is always the hatches here. The inherited m_Kind holds the filler's own
    // radio choice and does not select the list, as it does on the line page.
    FillPatterns(1, static_cast<int>((style >> 2) & 0xFF));
    CheckDlgButton(res::IDC_PAGE_OPAQUE, (style & 0x1000) != 0);
    ShowSwatch(res::IDC_PAGE_FILLER_COLOR, m_Fill);
    ShowSwatch(res::IDC_PAGE_FILLER_BACK, m_FillBack);
}

void PropFiller::Apply() {
    // The radios are not tracked as they are clicked, so the kind is read from them here.
    for (int k = 0; k < 3; ++k)
        if (IsDlgButtonChecked(res::IDC_PAGE_FILLER_TRANSPARENT + k))
            m_Kind = k;
    Set(kPropFillColor, static_cast<long>(m_Fill));
    Set(kPropFillBackColor, static_cast<long>(m_FillBack));
    long style = m_Kind + 4L * std::max(SelectedCode(), 0);
    if (IsDlgButtonChecked(res::IDC_PAGE_OPAQUE))
        style |= 0x1000;
    Set(kPropFillStyle, style);
}

void PropFiller::OnControl(int id, unsigned code) {
    switch (id) {
    case res::IDC_PAGE_FILLER_COLOR:
        PickColor(res::IDC_PAGE_FILLER_COLOR, m_Fill);
        break;
    case res::IDC_PAGE_FILLER_BACK:
        PickColor(res::IDC_PAGE_FILLER_BACK, m_FillBack);
        break;
    default:
        break; // its kind radios only mark the page
    }
    // Goes straight to GPage and past PropLine, whose handling of pen, hatch and user radios would
    // change the kind and refill the combo.
    GPage::OnControl(id, code);
}

void PropText::Read() {
    m_Color = static_cast<COLORREF>(Get(kPropTextColor));
    Get(kPropFont, reinterpret_cast<long>(&m_LogFont));
    Get(kPropText, reinterpret_cast<long>(&m_Text));
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_PAGE_TEXT_CHARS))) {
        list->clear();
        for (const std::string& c : TextPageCharacters())
            list->addItem(QString::fromStdString(c));
        // The row is used as an index into TextPageCharacters, so the list must hold exactly those
        // entries in that order.
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, list](QListWidgetItem* item) { AppendCharacter(list->row(item)); });
    }
    SetDlgItemText(res::IDC_PAGE_TEXT_TEXT, m_Text);
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(res::IDC_PAGE_TEXT_COLOR)))
        FillSwatch(label, m_Color);
    ApplyFont();
}

// An empty face name means no font is known, and the controls keep the dialog's font. Otherwise
// the character list and the edit change together, so the list shows the glyphs the text will get.
void PropText::ApplyFont() {
    if (m_LogFont.faceName.empty())
        return;
    const QFont font = QFontFromLogFont(m_LogFont);
    for (int id : {res::IDC_PAGE_TEXT_CHARS, res::IDC_PAGE_TEXT_TEXT})
        if (QWidget* w = GetDlgItem(id))
            w->setFont(font);
}

void PropText::AppendCharacter(int row) {
    const std::vector<std::string> chars = TextPageCharacters();
    // Guards the index, since a list widget answers -1 for an item it does not hold.
    if (row < 0 || row >= static_cast<int>(chars.size()))
        return;
    SetDlgItemText(res::IDC_PAGE_TEXT_TEXT,
                   GetDlgItemText(res::IDC_PAGE_TEXT_TEXT) + chars[std::size_t(row)]);
}

void PropText::Apply() {
    m_Text = GetDlgItemText(res::IDC_PAGE_TEXT_TEXT);
    Set(kPropTextColor, static_cast<long>(m_Color));
    Set(kPropFont, reinterpret_cast<long>(&m_LogFont));
    Set(kPropText, reinterpret_cast<long>(&m_Text));
}

void PropText::OnControl(int id, unsigned code) {
    if (id == res::IDC_PAGE_TEXT_COLOR) {
        ColorDialog dialog(m_Color, this);
        if (dialog.DoModal() == IDOK) {
            m_Color = dialog.GetColor();
            if (auto* label = qobject_cast<QLabel*>(GetDlgItem(res::IDC_PAGE_TEXT_COLOR)))
                FillSwatch(label, m_Color);
            SetModified(true);
        }
    } else if (id == res::IDC_PAGE_TEXT_FONT) {
        const QFont initial = m_LogFont.faceName.empty() ? font() : QFontFromLogFont(m_LogFont);
        if (const auto chosen = ChooseFont(initial, this)) {
            m_LogFont = LogFontFromQFont(*chosen);
            ApplyFont();
            SetModified(true);
        }
        // Leaves before the base call, which would mark the page modified even when the font
        // dialog was cancelled.
        return;
    }
    GPage::OnControl(id, code);
}

void PropScale::Read() {
    CheckDlgButton(res::IDC_PAGE_SCALE_LOG, Get(kPropLog) != 0);
    CheckDlgButton(res::IDC_PAGE_SCALE_PERCENT, Get(kPropPercent) != 0);
    SetDlgItemText(res::IDC_PAGE_SCALE_COUNT,
                   std::to_string(static_cast<unsigned long>(Get(kPropTicks))));
    CheckDlgButton(res::IDC_PAGE_SCALE_RIGHT_SIDE, 0);
    SetDlgItemText(res::IDC_PAGE_SCALE_LENGTH, "");
}

void PropScale::Apply() {
    Set(kPropLog, IsDlgButtonChecked(res::IDC_PAGE_SCALE_LOG) != 0);
    Set(kPropPercent, IsDlgButtonChecked(res::IDC_PAGE_SCALE_PERCENT) != 0);
    // The tick count goes through ReadUnsigned, so 8.9 is sent as 8 and a negative entry as 0.
    Set(kPropTicks, ReadUnsigned(GetDlgItemText(res::IDC_PAGE_SCALE_COUNT)));
}

} // namespace vantrel
