/*
 * Turns a dialog template into a window of Qt widgets and carries their signals back as the
 * platform's messages. Create looks the template up; Build asks CreateControl for a widget per
 * item, stores the item's style, atom, class and template rectangle on it as dynamic properties,
 * and PlaceControls turns those rectangles into pixels. Clicks, edits and keys arrive as
 * WM_COMMAND through SendMessage, and DefWindowProc maps OK, Cancel and close to OnOK and
 * OnCancel. A modal run depends on m_loop, which is non-null while RunModal's event loop runs;
 * EndDialog stores the result and stops that loop.
 */
#include "platform/gui/Dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabBar>
#include <QTreeWidget>

#include "platform/gui/ControlHook.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/ListCtrl.h"

namespace platform::gui {

namespace {

// One letter of direction class R (Hebrew, for example) or AL (Arabic) is enough. Arabic-Indic
// digits have a number class of their own, so a text of nothing but those does not count.
bool HasRightToLeftLetters(const QString& t) {
    return std::any_of(t.begin(), t.end(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
}

// A template's static. Qt's own mnemonic drawing splits the text where the marked letter
// starts, which breaks the joining of Arabic letters: a one-line text of those is drawn whole
// by the DC, which underlines the letter by itself.
class StaticLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Without a buddy QLabel shows "&" as it stands, while the DC would take it for a mark, so
    // such labels must stay with QLabel.
    void paintEvent(QPaintEvent* e) override {
        const QString t = text();
        const QRect r = contentsRect();
        // The width is measured with the "&" still in the text and so errs on the wide side. Text
        // that may not fit goes to QLabel, which can wrap it; the DC path draws a single line.
        if (!buddy() || !t.contains(u'&') || t.contains(u'\n') || !HasRightToLeftLetters(t) ||
            fontMetrics().horizontalAdvance(t) > r.width()) {
            QLabel::paintEvent(e);
            return;
        }
        DC dc(this);
        dc.SelectFont(font());
        dc.SetTextColor(FromQColor(palette().color(foregroundRole())));
        // A new DC starts in OPAQUE mode with a white background colour, which would put a white
        // box behind the text.
        dc.SetBkMode(TRANSPARENT);
        // DT_RTLREADING mirrors the alignment as the label's direction does.
        const Qt::Alignment a = alignment();
        std::uint32_t format = DT_SINGLELINE;
        format |= (a & Qt::AlignHCenter) ? DT_CENTER : (a & Qt::AlignRight) ? DT_RIGHT : DT_LEFT;
        if (layoutDirection() == Qt::RightToLeft)
            format |= DT_RTLREADING;
        QRect box = r;
        dc.DrawText(t.toStdString(), box, format);
    }
};

// The text as drawn: "&" marks gone, "&&" one "&".
QString Unmarked(const QString& t) {
    QString out;
    for (int i = 0; i < t.size(); ++i) {
        // The index steps past the mark and whatever follows is copied, even a second "&": "A&B"
        // gives "AB", "A&&B" gives "A&B" and "A&" gives "A".
        if (t[i] == u'&' && ++i == t.size())
            break; // a trailing mark shows nothing
        out += t[i];
    }
    return out;
}

// Buttons, for the same reason: the style draws the button without its text, and a marked
// one-line text of Arabic letters is drawn whole by the DC into the style's place for it.
template <class Base> class MarkedButton : public Base {
public:
    // The element and the contents rectangle must belong to Base's kind of button, since
    // paintEvent hands them to the style as they are. The class has no meta-object of its own; a
    // qobject_cast to Base or QAbstractButton still finds it.
    MarkedButton(const QString& text, QWidget* parent, QStyle::ControlElement element,
                 QStyle::SubElement contents, bool centred)
        : Base(text, parent), m_element(element), m_contents(contents), m_centred(centred) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        const QString t = this->text();
        if (!t.contains(u'&') || t.contains(u'\n') || !HasRightToLeftLetters(t)) {
            Base::paintEvent(e);
            return;
        }
        QStyleOptionButton option;
        this->initStyleOption(&option);
        // Just this copy of the option loses its text, so the style paints the frame and indicator
        // but no label; text() keeps the marks for the DC below.
        option.text.clear();
        const QRect box = this->style()->subElementRect(m_contents, &option, this);
        if (this->fontMetrics().horizontalAdvance(Unmarked(t)) > box.width()) {
            Base::paintEvent(e);
            return;
        }
        {
            // The enclosing block ends this painter before the DC opens its own: Qt allows one
            // active painter on a widget at a time.
            QStylePainter painter(this);
            painter.drawControl(m_element, option);
        }
        DC dc(this);
        dc.SelectFont(this->font());
        dc.SetTextColor(FromQColor(this->palette().color(
            this->isEnabled() ? QPalette::Active : QPalette::Disabled, this->foregroundRole())));
        dc.SetBkMode(TRANSPARENT);
        std::uint32_t format = DT_SINGLELINE | DT_VCENTER | (m_centred ? DT_CENTER : DT_LEFT);
        if (this->layoutDirection() == Qt::RightToLeft)
            format |= DT_RTLREADING;
        QRect r = box;
        dc.DrawText(t.toStdString(), r, format);
    }

private:
    QStyle::ControlElement m_element;
    QStyle::SubElement m_contents;
    bool m_centred;
};

} // namespace

namespace {

constexpr std::uint32_t kListSingleSelection = 0x4; // LVS_SINGLESEL
// Keys of the properties Build puts on a control. The functions at the end of the file read the
// first three back; the fourth also tells PlaceControls which children came from the template.
const char* const kStyleProperty = "qebStyle";
const char* const kAtomProperty = "qebAtom";
const char* const kClassProperty = "qebClass";
const char* const kDluProperty = "qebDlu";

// Control id in the low 16 bits, notification code in the next 16. An id of -1 with code 3 gives
// 0x0003FFFF, so a receiver that masks the low word sees 65535 and not -1.
WPARAM MakeWParam(int low, std::uint32_t high) {
    return WPARAM(std::uint16_t(low)) | (WPARAM(high & 0xFFFF) << 16);
}
} // namespace

Dialog::Dialog(int templateId, QWidget* parent)
    : Window(parent, Qt::Dialog), m_templateId(templateId) {}

Dialog::Dialog(int templateId, QWidget* parent, Qt::WindowFlags flags)
    : Window(parent, flags), m_templateId(templateId) {}

Dialog::~Dialog() {
    if (m_loop)
        m_loop->exit(-1);
}

// May be called again: once the controls exist it returns true and does nothing. A missing
// template gives false and leaves the dialog unbuilt.
bool Dialog::Create() {
    if (m_created)
        return true;
    const ResourceModule* module = nullptr;
    const DialogTemplate* t = Resources::FindDialog(m_templateId, &module);
    if (!t)
        return false;
    Build(*t, module);
    // Set before OnInitDialog, so that a Create reached from there returns at once instead of
    // building the controls a second time.
    m_created = true;
    OnInitDialog();
    return true;
}

void Dialog::Build(const DialogTemplate& t, const ResourceModule* module) {
    // A private copy, because ReloadFromTemplate writes a new direction and caption into it and
    // PlaceControls reads its size and direction later.
    m_template = std::make_unique<DialogTemplate>(t);
    m_module = module;
    // Positions convert with the template's own font; themed drawing fonts come later.
    m_templateFont = MakePointFont(t.faceName, t.pointSize * 10);
    m_base = BaseUnitsOf(m_templateFont);
    setFont(m_templateFont);
    if (t.rtl)
        setLayoutDirection(Qt::RightToLeft);
    SetWindowText(t.caption);
    m_items.clear();
    // Radio buttons are exclusive within their group (from an item with WS_GROUP to the
    // next), not across every radio of the dialog as Qt's one group per parent would be.
    QButtonGroup* radios = nullptr;
    for (const ControlTemplate& item : t.controls) {
        QWidget* w = CreateControl(item);
        // A null widget is stored too. The index in m_items has to equal the index in the
        // template's controls, which GiveStaticsTheirMnemonics and ReloadFromTemplate rely on.
        m_items.emplace_back(w);
        if (item.style & WS_GROUP)
            radios = nullptr;
        // The button group is made at the first radio after a WS_GROUP item. Radios A, B, then C
        // with WS_GROUP, then D give two groups, A-B and C-D; the item carrying WS_GROUP need not
        // be a radio itself.
        if (auto* r = qobject_cast<QRadioButton*>(w)) {
            if (!radios)
                radios = new QButtonGroup(this);
            radios->addButton(r);
        }
        if (!w)
            continue;
        // PlaceControls looks at direct children, so a control made under another parent is moved
        // here. setParent hides the widget, which is why visibility is set further down.
        if (w->parentWidget() != this)
            w->setParent(this);
        SetControlId(w, item.id);
        w->setProperty(kStyleProperty, item.style);
        w->setProperty(kAtomProperty, item.atom);
        w->setProperty(kClassProperty, QString::fromStdString(item.className));
        // The QRect merely carries four numbers in dialog units; PlaceControls reads them back as
        // x, y, width and height.
        w->setProperty(kDluProperty, QRect(item.rect.x, item.rect.y, item.rect.cx, item.rect.cy));
        w->setFont(m_templateFont);
        w->setEnabled(!(item.style & WS_DISABLED));
        w->setVisible(item.style & WS_VISIBLE);
        // A report list of the template keeps one row chosen when its style says so.
        if (auto* list = qobject_cast<ListCtrl*>(w); list && (item.style & kListSingleSelection))
            list->SetSingleSelection(true);
    }
    // Runs after the loop because the control a static leads to usually comes later in the
    // template and must exist by now.
    GiveStaticsTheirMnemonics();
    RecalcNonClient();
    PlaceControls();
}

void Dialog::GiveStaticsTheirMnemonics() {
    // A static's "&" marks the letter whose key takes the focus to the next tab stop after it,
    // "&&" stands for "&", unless SS_NOPREFIX. Qt's label reads its marks only with a buddy.
    const std::vector<ControlTemplate>& items = m_template->controls;
    const std::size_t n = std::min(items.size(), m_items.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto* label = qobject_cast<QLabel*>(m_items[i].data());
        if (!label || items[i].atom != kAtomStatic || (items[i].style & SS_NOPREFIX))
            continue;
        QWidget* next = this; // no tab stop to go to: the marks still do not show
        // The search starts behind the static and wraps round: with 5 items and the static at 3 it
        // tries 4, 0, 1, 2. Items without a widget are passed over.
        for (std::size_t k = 1; k < n; ++k) {
            const std::size_t j = (i + k) % n;
            if (m_items[j] && (items[j].style & WS_TABSTOP)) {
                next = m_items[j];
                break;
            }
        }
        // The buddy does two jobs: QLabel starts reading the marks, and StaticLabel's paintEvent
        // may take its DC path. SS_NOPREFIX statics were skipped above and keep their "&" visible.
        label->setBuddy(next);
    }
}

// Starts from the stored dialog units and not from the present geometry, so it can be repeated
// after a change of direction without mirroring twice or adding up rounding.
void Dialog::PlaceControls() {
    QRect client = MapDialogRect(DluRect{0, 0, m_template->rect.cx, m_template->rect.cy});
    SetClientSize(client.size());
    const QPoint origin = ClientOrigin();
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVariant v = w->property(kDluProperty);
        // A child without the property did not come from the template and stays where it is.
        if (!v.isValid())
            continue;
        QRect d = v.toRect();
        // QRect::right() is the last pixel inside, hence the extra 1 when mirroring: in a client
        // 300 wide, a control at 10 with width 50 has right() 59 and moves to 300 - 59 - 1 = 240,
        // leaving 10 pixels on its right.
        QRect px = MapDialogRect(DluRect{d.x(), d.y(), d.width(), d.height()});
        // Right-to-left templates are mirrored; Qt leaves absolute positions alone.
        if (m_template->rtl)
            px.moveLeft(client.width() - px.right() - 1);
        // A combo box's template height counts its drop-down list; the box itself is its
        // closed face.
        if (qobject_cast<QComboBox*>(w))
            px.setHeight(std::min(px.height(), w->sizeHint().height()));
        w->setGeometry(px.translated(origin));
    }
}

QWidget* Dialog::CreateControl(const ControlTemplate& item) {
    return MakeStandardControl(item);
}

// Chooses by atom first, then by class name; a class not known here becomes an empty Window. The
// caller sets id, style, font and visibility, so a control made here is not finished until Build
// has dealt with it.
QWidget* Dialog::MakeStandardControl(const ControlTemplate& item) {
    const QString text = QString::fromStdString(item.text);
    const int id = item.id;
    switch (item.atom) {
    case kAtomButton: {
        std::uint32_t type = item.style & BS_TYPEMASK;
        QAbstractButton* b = nullptr;
        if (type == BS_GROUPBOX)
            return new QGroupBox(text, this);
        // Automatic and plain variants get the same widget, and Qt toggles it on a click in either
        // case.
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
            type == BS_AUTO3STATE) {
            auto* c = new MarkedButton<QCheckBox>(text, this, QStyle::CE_CheckBox,
                                                  QStyle::SE_CheckBoxContents, false);
            c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            b = c;
        } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
            b = new MarkedButton<QRadioButton>(text, this, QStyle::CE_RadioButton,
                                               QStyle::SE_RadioButtonContents, false);
        } else {
            auto* p = new MarkedButton<QPushButton>(text, this, QStyle::CE_PushButton,
                                                    QStyle::SE_PushButtonContents, true);
            p->setDefault(type == BS_DEFPUSHBUTTON);
            b = p;
        }
        // clicked comes from the user or from click(), not from setChecked, so CheckDlgButton
        // causes no BN_CLICKED here.
        connect(b, &QAbstractButton::clicked, this,
                [this, id] { SendMessage(WM_COMMAND, MakeWParam(id, BN_CLICKED), 0); });
        return b;
    }
    case kAtomEdit: {
        if (item.style & ES_MULTILINE) {
            // The text goes in before the signal is connected, so the template's own text sends no
            // EN_CHANGE. Later changes do, including those made through SetDlgItemText.
            auto* e = new QPlainTextEdit(text, this);
            e->setReadOnly(item.style & ES_READONLY);
            connect(e, &QPlainTextEdit::textChanged, this,
                    [this, id] { SendMessage(WM_COMMAND, MakeWParam(id, EN_CHANGE), 0); });
            return e;
        }
        auto* e = new QLineEdit(text, this);
        e->setReadOnly(item.style & ES_READONLY);
        if (item.style & ES_PASSWORD)
            e->setEchoMode(QLineEdit::Password);
        connect(e, &QLineEdit::textChanged, this,
                [this, id] { SendMessage(WM_COMMAND, MakeWParam(id, EN_CHANGE), 0); });
        return e;
    }
    case kAtomStatic: {
        // Plain text before any text: a static may be given a title or a server's words.
        auto* l = new StaticLabel(this);
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        std::uint32_t type = item.style & SS_TYPEMASK;
        // Type 1 is centred, type 2 right-aligned and the rest left-aligned; types 0 to 2 also
        // wrap.
        l->setAlignment(type == 1   ? Qt::AlignHCenter | Qt::AlignTop
                        : type == 2 ? Qt::AlignRight | Qt::AlignTop
                                    : Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(type <= 2);
        // A label has no clicked signal; eventFilter watches its mouse releases and makes
        // STN_CLICKED of them.
        l->installEventFilter(this);
        return l;
    }
    case kAtomListBox:
        return new QListWidget(this);
    case kAtomComboBox: {
        auto* c = new QComboBox(this);
        // Only the user's choice notifies, as the platform's combo does.
        connect(c, &QComboBox::activated, this,
                [this, id] { SendMessage(WM_COMMAND, MakeWParam(id, CBN_SELCHANGE), 0); });
        return c;
    }
    case kAtomScrollBar:
        return new QScrollBar(item.style & 1 ? Qt::Vertical : Qt::Horizontal, this);
    default:
        break;
    }
    const std::string& c = item.className;
    if (c == "SysListView32" || c == "SysTreeView32") {
        auto* t = new QTreeWidget(this);
        t->setHeaderHidden(c == "SysTreeView32");
        t->setHeaderLabels({QString()}); // the owner inserts its columns
        t->setRootIsDecorated(c == "SysTreeView32");
        return t;
    }
    if (c == "msctls_progress32")
        return new QProgressBar(this);
    if (c == "msctls_updown32")
        return new QSpinBox(this);
    if (c == "SysTabControl32")
        return new QTabBar(this);
    // A custom class: an empty window that its owner fills.
    auto* w = new Window(this);
    w->SetWindowText(item.text);
    return w;
}

// Blocks in a nested event loop until EndModal stops it. The caller's loop and result are
// references, because EndModal has to reach them while this call is still waiting.
int RunModal(QWidget& window, QEventLoop*& loop, int& result) {
    window.setWindowModality(window.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    // Without a window manager nothing else places it; one that moved itself stays. Placed
    // again once shown, when the size of its frame is known.
    const bool place = window.isWindow() && !window.testAttribute(Qt::WA_Moved);
    // The decision is taken once, before the first move: CentreOverOwner moves the window, which
    // sets WA_Moved, and a second test after show() would then skip the placing that knows the
    // frame.
    if (place)
        CentreOverOwner(window);
    window.show();
    if (place)
        CentreOverOwner(window);
    QEventLoop running;
    loop = &running;
    // The return value comes from result and not from exec, so -1 stands if the loop stops without
    // EndModal.
    result = -1;
    running.exec(QEventLoop::DialogExec);
    loop = nullptr;
    return result;
}

// The result is stored before the loop is told to exit, as RunModal reads it afterwards. With no
// loop, for a modeless window, this just stores the value and hides it.
void EndModal(QWidget& window, QEventLoop* loop, int& result, int value) {
    result = value;
    window.hide();
    if (loop)
        loop->exit(value);
}

int Dialog::DoModal() {
    if (!Create())
        return -1;
    return RunModal(*this, m_loop, m_result);
}

void Dialog::EndDialog(int result) {
    EndModal(*this, m_loop, m_result, result);
}

// Tries the widget kinds in turn; the casts give null for a null widget, so an id without a
// control yields an empty string, as does a control without text such as a list. Button and label
// texts come back with their "&" marks.
std::string Dialog::GetDlgItemText(int id) const {
    QWidget* w = GetDlgItem(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().toStdString();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().toStdString();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText().toStdString();
    if (auto* win = dynamic_cast<Window*>(w))
        return win->GetWindowText();
    return {};
}

bool Dialog::SetDlgItemText(int id, const std::string& text) {
    return SetControlText(GetDlgItem(id), text);
}

void Dialog::ShowDlgItems(std::initializer_list<int> ids, bool show) {
    for (int id : ids)
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(show);
}

// Returns false for a null widget and for kinds that carry no text here, such as lists and
// progress bars.
bool Dialog::SetControlText(QWidget* w, const std::string& text) {
    QString t = QString::fromStdString(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->setPlainText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(t);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(t);
    else if (auto* win = dynamic_cast<Window*>(w))
        win->SetWindowText(text);
    else
        return false;
    return true;
}

bool Dialog::CheckDlgButton(int id, int check) {
    // IsDlgButtonChecked makes the same hook test. The two have to agree, or one would write to
    // the hook and the other read Qt's own button.
    if (QWidget* w = GetDlgItem(id); ControlHook::Of(w)) {
        SendControlMessage(w, BM_SETCHECK, WPARAM(check), 0);
        return true;
    }
    auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    if (!b)
        return false;
    // State 2, the undecided one, exists for check boxes alone; for another button 2 counts as
    // checked.
    if (auto* c = qobject_cast<QCheckBox*>(b); c && check == 2) {
        c->setCheckState(Qt::PartiallyChecked);
        return true;
    }
    b->setChecked(check != 0);
    return true;
}

int Dialog::IsDlgButtonChecked(int id) const {
    QWidget* w = GetDlgItem(id);
    if (ControlHook::Of(w))
        return int(SendControlMessage(w, BM_GETCHECK, 0, 0));
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b)
        return 0;
    // The partial state is asked for first because Qt's isChecked() is also true for a partially
    // checked box, which would then read as 1.
    if (auto* c = qobject_cast<QCheckBox*>(b))
        return c->checkState() == Qt::PartiallyChecked ? 2 : c->isChecked() ? 1 : 0;
    return b->isChecked() ? 1 : 0;
}

// Takes texts and direction from the template as it is found now, while sizes and positions stay
// those of the first Build. Returns false before Build has run.
bool Dialog::ReloadFromTemplate() {
    const ResourceModule* module = nullptr;
    const DialogTemplate* t = Resources::FindDialog(m_templateId, &module);
    if (!t || !m_template)
        return false;
    SetWindowText(t->caption);
    // The sets hold the same items in the same order, so statics without an id are found
    // by their place; otherwise by id.
    const bool samePlaces = t->controls.size() == m_items.size();
    for (std::size_t i = 0; i < t->controls.size(); ++i) {
        const ControlTemplate& item = t->controls[i];
        // A widget that is gone, or a template with a different number of items, falls back to the
        // id. Items with id -1 are then left out, since that id names no single control.
        if (samePlaces && m_items[i])
            SetControlText(m_items[i], item.text);
        else if (item.id != -1)
            SetDlgItemText(item.id, item.text);
    }
    bool rtl = t->rtl;
    // Must be stored before PlaceControls below, which reads the direction from m_template and not
    // from the widget.
    m_template->rtl = rtl;
    m_template->caption = t->caption;
    m_module = module;
    setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    PlaceControls();
    return true;
}

LRESULT Dialog::DefWindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    // The high word holds the notification code, so an EN_CHANGE from a control whose id is IDOK
    // does not close the dialog. Clicks with other ids go on to Window.
    if (msg == WM_COMMAND && ((wParam >> 16) & 0xFFFF) == BN_CLICKED) {
        int id = int(wParam & 0xFFFF);
        if (id == IDOK) {
            OnOK();
            return 0;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return 0;
        }
    }
    if (msg == WM_CLOSE) {
        OnCancel();
        return 0;
    }
    if (msg == DM_REPOSITION) {
        // Moves a top-level dialog back onto the screen that holds most of it.
        if (isWindow()) {
            QScreen* s = screen();
            if (s) {
                QRect area = s->availableGeometry();
                QRect g = frameGeometry();
                // The inner max keeps the upper bound from falling below the lower one, which
                // std::clamp does not allow. On a screen from 0 to 1919 a dialog 400 wide may
                // start at 1520 at most; one 2000 wide is held at 0, so its left edge stays
                // visible.
                int x = std::clamp(g.x(), area.left(),
                                   std::max(area.left(), area.right() - g.width() + 1));
                int y = std::clamp(g.y(), area.top(),
                                   std::max(area.top(), area.bottom() - g.height() + 1));
                if (x != g.x() || y != g.y())
                    move(x, y);
            }
        }
        return 0;
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

void Dialog::closeEvent(QCloseEvent* e) {
    if (m_loop) {
        // Closing a modal dialog is Cancel, as with the platform's dialogs.
        e->ignore();
        // With the event ignored Qt leaves the window open; whether it goes away is up to
        // OnCancel.
        OnCancel();
        return;
    }
    Window::closeEvent(e);
}

bool Dialog::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* m = static_cast<QMouseEvent*>(e);
        // The style is read at the moment of the release, so SS_NOTIFY given later through
        // SetControlStyle takes effect. A release outside the label is no click, as when the user
        // drags off it.
        if (w && m->button() == Qt::LeftButton && (ControlStyle(w) & SS_NOTIFY) &&
            w->rect().contains(m->position().toPoint())) {
            SendMessage(WM_COMMAND, MakeWParam(ControlId(w), STN_CLICKED), 0);
            return true;
        }
    }
    return Window::eventFilter(watched, e);
}

// Sees the keys that the focused control did not accept itself, since Qt passes ignored key events
// up to the parent.
void Dialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Sent whether or not the dialog has a Cancel button; DefWindowProc turns it into
        // OnCancel.
        SendMessage(WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter presses the focused push button, else the default one (IDOK).
        int id = IDOK;
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && ControlId(b) > 0)
            id = ControlId(b);
        QWidget* target = GetDlgItem(id);
        // The command is sent directly and not through the button, so a missing, disabled or
        // hidden target has to be ruled out here. The key then goes to Window.
        if (target && target->isEnabled() && target->isVisible()) {
            SendMessage(WM_COMMAND, MakeWParam(id, BN_CLICKED), 0);
            return;
        }
    }
    Window::keyPressEvent(e);
}

// Centres on the owner's window, or on the screen when there is no owner or it is hidden or
// minimized. Without a screen the dialog stays where it is.
void CentreOverOwner(QWidget& dialog) {
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (owner && (!owner->isVisible() || owner->isMinimized()))
        owner = nullptr;
    const QScreen* screen = owner ? owner->screen() : dialog.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect over = owner ? owner->frameGeometry() : area;
    const QRect frame = dialog.frameGeometry();
    // Halves the frame, not the client: an owner at (100, 100) of 800 x 600 has its centre at
    // (499, 399), and a 400 x 300 dialog goes to (299, 249). The clamping below then keeps it on
    // the owner's screen.
    QPoint at = over.center() - QPoint(frame.width() / 2, frame.height() / 2);
    at.setX(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
    at.setY(
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
    dialog.move(at);
}

// Changes the stored number alone; the widget's look and behaviour stay as MakeStandardControl set
// them, apart from code that reads ControlStyle again, as eventFilter does.
void SetControlStyle(QWidget* control, std::uint32_t style) {
    if (control)
        control->setProperty(kStyleProperty, style);
}

// A result of 0 can mean a null control, one that was given no style, or a style that is really 0.
std::uint32_t ControlStyle(const QWidget* control) {
    QVariant v = control ? control->property(kStyleProperty) : QVariant();
    return v.isValid() ? v.toUInt() : 0;
}

std::uint16_t ControlAtom(const QWidget* control) {
    QVariant v = control ? control->property(kAtomProperty) : QVariant();
    return v.isValid() ? std::uint16_t(v.toUInt()) : 0;
}

std::string ControlClassName(const QWidget* control) {
    QVariant v = control ? control->property(kClassProperty) : QVariant();
    return v.isValid() ? v.toString().toStdString() : std::string();
}

} // namespace platform::gui
