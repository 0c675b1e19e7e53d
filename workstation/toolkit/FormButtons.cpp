/*
 * Turns the text of a plain control into a working form button. The text before the first '|' is
 * the caption and the key=value pairs after it choose the kind, image, tip and flags; a text
 * starting with '#' names a stored TButtonInfo that builds the same syntax. CreateForControl picks
 * the class and ApplySpec keeps the parsed result, which the later calls read. UpdateState asks
 * the command target for the state through a TCmdUI, the event filter tracks the mouse, and Fire
 * posts WM_COMMAND or opens a popup menu.
 */
#include "workstation/toolkit/FormButtons.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>

#include "platform/core/ArchiveFields.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/toolkit/GdiDraw.h"
#include "workstation/toolkit/PopupTracker.h"
#include "workstation/toolkit/ResourceSymbols.h"

namespace olbem {

using namespace platform::gui;

QEB_IMPLEMENT_SERIAL_NAMED(TButtonInfo, void, "TButtonInfo", 0)

namespace {

// The language follows the layout direction of the resources: whatever is not right-to-left counts
// as English.
bool InterfaceIsEnglish() {
    return Resources::CurrentLayoutDirection() != Qt::RightToLeft;
}

platform::Language InterfaceLanguage() {
    return InterfaceIsEnglish() ? platform::Language::English : platform::Language::Arabic;
}

// The update records alive, by their CmdUI part: a handler's CmdUI is a TCmdUI exactly when
// its address is here.
std::set<const CmdUI*>& LiveUis() {
    // Built on first use, so a TCmdUI constructed during static initialisation still finds the set
    // ready.
    static std::set<const CmdUI*> live;
    return live;
}

std::map<std::string, std::unique_ptr<TButtonInfo>>& Infos() {
    static std::map<std::string, std::unique_ptr<TButtonInfo>> infos;
    return infos;
}

} // namespace

// Only a piece closed by the separator counts: "t=i;g=2" yields t alone, while "t=i;g=2;" yields
// both. A piece without '=' or with nothing before it is skipped, a repeated key keeps its last
// value, and values are trimmed while keys are not. The split is at the first '=', so a value may
// contain more of them.
std::map<std::string, std::string> ParseKeyValues(std::string_view text, char separator) {
    std::map<std::string, std::string> out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = text.find(separator, pos);
        // A missing separator, or one that stands first, ends the list.
        if (end == std::string_view::npos || end == pos)
            break;
        const std::string_view piece = text.substr(pos, end - pos);
        const std::size_t eq = piece.find('=');
        if (eq != std::string_view::npos && eq > 0)
            out[std::string(piece.substr(0, eq))] =
                std::string(platform::TrimBlanks(piece.substr(eq + 1)));
        pos = end + 1;
    }
    return out;
}

// The first '=' divides the languages: "Open=X" gives "Open" in English and "X" in Arabic. A
// caption without '=' serves both.
std::string PickCaptionLanguage(std::string_view caption, platform::Language language) {
    const std::size_t eq = caption.find('=');
    if (eq == std::string_view::npos)
        return std::string(caption);
    return std::string(!platform::IsArabic(language) ? caption.substr(0, eq)
                                                     : caption.substr(eq + 1));
}

const std::string* FormButtonText::Value(const std::string& key) const {
    auto it = pairs.find(key);
    return it == pairs.end() ? nullptr : &it->second;
}

FormButtonText FormButtonText::Parse(std::string_view text) {
    FormButtonText parsed;
    const std::size_t bar = text.find('|');
    // Without a bar the text is a caption only: hasPairs stays unset and the kind keeps its
    // initial value.
    if (bar == std::string_view::npos) {
        parsed.caption = std::string(text);
        return parsed;
    }
    parsed.caption = std::string(text.substr(0, bar));
    parsed.hasPairs = true;
    const std::string_view rest = text.substr(bar + 1);
    parsed.pairs = ParseKeyValues(rest, ';');
    const std::string* t = parsed.Value("t");
    // The short form has no "t" pair, and then everything after the bar serves as the letters:
    // "Save|i" gives "i", just as "Save|t=i;" does.
    parsed.typeLetters = t ? *t : std::string(rest);
    // The first match wins, so letters that ask for both an icon and a menu make an icon.
    parsed.kind = parsed.Has('i')   ? FormButtonKind::Icon
                  : parsed.Has('k') ? FormButtonKind::Tick
                  : parsed.Has('m') ? FormButtonKind::Menu
                  : parsed.Has('l') ? FormButtonKind::Label
                                    : FormButtonKind::Button;
    return parsed;
}

// ---- TButtonInfo ----

std::string TButtonInfo::BuildSpec() const {
    // Builds what FormButtonText::Parse reads back: captions "Buy" and "Y", type "i" and the
    // English tip "Now" give "Buy=Y|t=i;x=Now|;". Each pair must end with ';', since
    // ParseKeyValues drops an unclosed last piece. The bar inside the tip does no harm because
    // Parse splits at the first one.
    std::string s;
    if (captionEnglish.empty() && captionArabic.empty())
        s = "|";
    else
        s = captionEnglish + "=" + captionArabic + "|";
    s += "t=" + type + ";";
    if (!tipEnglish.empty() || !tipArabic.empty())
        s += "x=" + tipEnglish + "|" + tipArabic + ";";
    for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"g", &group},
                                     {"p", &image},
                                     {"f", &flags},
                                     {"r", &placement}})
        if (!value->empty())
            s += std::string(key) + "=" + *value + ";";
    if (popupToMain)
        s += "pm=1;";
    // Written as soon as one of the two numbers is set, with the other as 0: 24 and 0 give
    // "s=24,0;".
    if (s1 || s2)
        s += "s=" + std::to_string(s1) + "," + std::to_string(s2) + ";";
    if (c1 || c2)
        s += "c=" + std::to_string(c1) + "," + std::to_string(c2) + ";";
    return s;
}

void TButtonInfo::Serialize(platform::Archive& ar) {
    // Storing and loading share this list, so both keep the same field order. That order is the
    // record's layout: moving or inserting a field changes how existing records are read.
    auto fields = [&ar](TButtonInfo& b) {
        platform::SerializeFields(ar, b.unused, b.captionEnglish, b.captionArabic, b.type,
                                  b.tipEnglish, b.tipArabic, b.group, b.flags, b.image,
                                  b.popupToMain, b.c1, b.c2, b.s1, b.s2, b.placement);
    };
    if (ar.IsStoring()) {
        fields(*this);
        return;
    }
    // Read whole before applying, so a short record leaves the description as it was.
    TButtonInfo read;
    fields(read);
    // The command id is not part of the record, so the present one is carried over before the
    // whole object is replaced.
    read.commandId = commandId;
    *this = std::move(read);
}

TButtonInfo* FindButtonInfo(const std::string& name) {
    auto it = Infos().find(name);
    return it == Infos().end() ? nullptr : it->second.get();
}

// Destroys the descriptions, which the map owns, so pointers obtained from FindButtonInfo must not
// be used afterwards. Buttons already set up work from their own parsed text.
void DeleteAllButtonInfos() {
    Infos().clear();
}

// ---- TCmdUI ----

TCmdUI::TCmdUI() : CmdUI(0) {
    LiveUis().insert(static_cast<const CmdUI*>(this));
}

TCmdUI::~TCmdUI() {
    LiveUis().erase(static_cast<const CmdUI*>(this));
}

// The address is looked up before the downcast, so a plain CmdUI from another source gives null
// instead of being read as a TCmdUI.
TCmdUI* TCmdUI::From(CmdUI& ui) {
    return LiveUis().count(&ui) ? static_cast<TCmdUI*>(&ui) : nullptr;
}

// The mask bit records that a value was supplied, even one equal to the initial value; the change
// mark is set only when the value differs, so a handler that repeats itself causes no repaint. Bit
// 1 is the colour, 2 the text and 4 the icon.
void TCmdUI::SetColor(std::uint32_t color) {
    if (color != m_color) {
        m_color = color;
        m_changed = 1;
    }
    m_mask |= 1;
}

int TCmdUI::SetText(const std::string& text) {
    if (text != m_textValue) {
        m_textValue = text;
        m_changed = 1;
    }
    m_mask |= 2;
    return 1;
}

int TCmdUI::SetIcon(const QImage& icon) {
    if (icon != m_icon) {
        m_icon = icon;
        m_changed = 1;
    }
    m_mask |= 4;
    return 1;
}

// Leaves out untouched when no colour was ever supplied. The drawing code depends on this in all
// three getters: it fills the variable with its default first and ignores the result.
int TCmdUI::GetColor(std::uint32_t& out) const {
    if (!(m_mask & 1))
        return 0;
    out = m_color;
    return 1;
}

int TCmdUI::GetText(std::string& out) const {
    if (!(m_mask & 2))
        return 0;
    out = m_textValue;
    return 1;
}

int TCmdUI::GetIcon(QImage& out) const {
    if (!(m_mask & 4))
        return 0;
    out = m_icon;
    return 1;
}

// Reading clears the mark, so the next call reports a change only if a setter brought a new value
// in between.
int TCmdUI::TakeChanged() {
    const int c = m_changed;
    m_changed = 0;
    return c;
}

// Puts the standard answers back before each query: enabled, unchecked, not handled. Colour, text,
// icon and their mask are kept on purpose, because the setters compare against them to detect a
// change.
void TCmdUI::Restart(std::uint32_t id) {
    m_nID = id;
    m_enabled = true;
    m_enableChanged = false;
    m_checked = 0;
    m_text.reset();
    m_handled = false;
}

// ---- TButton ----

std::unique_ptr<TButton> TButton::CreateForControl(QWidget* control) {
    // Parsed here just to choose the class; ApplySpec parses again for the new object. A '#' name
    // without a stored description is treated as ordinary text.
    std::string text = control->property("text").toString().toStdString();
    int overrideId = 0;
    if (!text.empty() && text[0] == '#')
        if (TButtonInfo* info = FindButtonInfo(text.substr(1))) {
            text = info->BuildSpec();
            overrideId = info->commandId;
        }
    std::unique_ptr<TButton> b;
    switch (FormButtonText::Parse(text).kind) {
    case FormButtonKind::Icon:
        b = std::make_unique<TIcon>(control);
        break;
    case FormButtonKind::Tick:
        b = std::make_unique<TTick>(control);
        break;
    case FormButtonKind::Menu:
        b = std::make_unique<TMenu>(control);
        break;
    case FormButtonKind::Label:
        b = std::make_unique<TLabel>(control);
        break;
    default:
        b = std::make_unique<TButton>(control);
        break;
    }
    b->m_commandOverride = overrideId;
    // Has to run before the button is used: it stores the parsed text, loads the image and makes
    // the first state query.
    b->ApplySpec();
    return b;
}

TButton::TButton(QWidget* control) : ControlHook(control) {
    // Without tracking, Qt delivers mouse moves only while a button is held, and the hover look
    // would not start. Refusing focus leaves the keyboard focus where it was when the button is
    // clicked.
    control->setMouseTracking(true);
    control->setFocusPolicy(Qt::NoFocus);
}

void TButton::ApplySpec() {
    std::string text = Control()->property("text").toString().toStdString();
    if (!text.empty() && text[0] == '#')
        if (TButtonInfo* info = FindButtonInfo(text.substr(1))) {
            text = info->BuildSpec();
            m_commandOverride = info->commandId;
        }
    m_parsed = FormButtonText::Parse(text);
    if (m_parsed.hasPairs) {
        // From here on the control holds the bare caption. Calling ApplySpec again would find no
        // pairs in it and replace m_parsed with a plain caption, unless the full text is set
        // first.
        Control()->setProperty("text", QString::fromStdString(m_parsed.caption));
        if (m_parsed.Has('k'))
            m_tick = 1;
        else if (m_parsed.Has('i'))
            LoadImageFromSpec();
        // The letter l anywhere in the flags pair, as in "f=l;", marks the button inert.
        const std::string* f = m_parsed.Value("f");
        if (f && f->find('l') != std::string::npos)
            m_inert |= 1;
    }
    UpdateState(GetMainWnd());
}

// The first character of the "p" value selects the source: '#' a number the main window is asked
// about, '@' a bitmap resource, '$' an image file, '!' no image, anything else the name of an icon
// resource. Without "p" the command id doubles as the icon id. A source that cannot be found
// leaves the image null and the control at its present size.
void TButton::LoadImageFromSpec() {
    const std::string* p = m_parsed.Value("p");
    QImage image;
    if (!p) {
        image = Resources::LoadImage("ICON", GetCommandId());
    } else if (!p->empty() && (*p)[0] == '#') {
        if (Window* main = GetMainWnd()) {
            const LRESULT r =
                main->SendMessage(WmGetButtonIcon, WPARAM(std::atoi(p->c_str() + 1)), 0);
            // The answer is a pointer to an image; the QImage is copied at once, so the pointer is
            // not kept.
            if (r)
                image = *reinterpret_cast<const QImage*>(r);
        }
    } else if (!p->empty() && (*p)[0] == '@') {
        if (int id = LookupResourceId(p->substr(1)))
            image = BitmapToIcon(Resources::LoadImage("BITMAP", id), 1, 1);
    } else if (!p->empty() && (*p)[0] == '$') {
        // Our own templates name these files; the resolver keeps them under the data root.
        const auto path = platform::PathMap::Resolve("c:\\Qeb\\Images\\" + p->substr(1));
        QImage bitmap(path ? QString::fromStdString(path->string()) : QString());
        if (!bitmap.isNull())
            image = BitmapToIcon(bitmap, 1, 1);
    } else if (!p->empty() && (*p)[0] == '!') {
        // The designer's objects are not reachable from here: no image, no command id.
        m_commandOverride = -1;
    } else if (int id = LookupResourceId(*p)) {
        image = Resources::LoadImage("ICON", id);
    }
    m_image = image;
    // The 4 extra pixels make a margin of 2 on each side, matching the offset of 2 at which TIcon
    // draws: a 16 x 16 icon gives a 20 x 20 control.
    if (!m_image.isNull())
        Control()->resize(m_image.width() + 4, m_image.height() + 4);
}

// Returns 1 when it asked for a repaint, else 0. An inert button skips the query and so takes the
// enabled, unchecked state that Restart sets.
int TButton::UpdateState(CmdTarget* main) {
    m_ui.Restart(std::uint32_t(GetCommandId()));
    if (IsInert()) {
        m_routing = 0;
    } else {
        // The command counts as served when the target answers, when the record was marked
        // handled, or when a handler merely exists. A null target serves nothing, which leaves the
        // button disabled.
        const bool answered = main && main->OnCmdMsg(m_ui.m_nID, CmdTarget::Kind::Update, &m_ui);
        if (answered || m_ui.m_handled || (main && main->HasHandler(m_ui.m_nID))) {
            m_routing = 0;
        } else {
            // No handler at all: the item comes out disabled.
            if (m_enabled) {
                // Repaints only on the step from enabled to disabled; later calls with still no
                // handler return 0.
                m_enabled = 0;
                Control()->update();
                return 1;
            }
            return 0;
        }
    }
    const int checked = m_ui.m_checked ? 1 : 0;
    const int enabled = m_ui.m_enabled ? 1 : 0;
    int changed = 0;
    if (checked != m_checked) {
        m_checked = checked;
        changed = 1;
    } else if (enabled != m_enabled) {
        m_enabled = enabled;
        changed = 1;
    } else {
        changed = m_ui.TakeChanged();
    }
    if (changed)
        Control()->update();
    return changed;
}

void TButton::Fire() {
    if (IsInert())
        return;
    Control()->update();
    // UpdateState sets the routing to 0 once the command is served; until then a click sends
    // nothing.
    if (m_routing != 0)
        return;
    const int id = GetCommandId();
    // Ids of 0 and below are not commands. Posting instead of sending lets the mouse event finish
    // before the command's handler runs.
    if (id > 0)
        if (Window* main = GetMainWnd())
            main->PostMessage(WM_COMMAND, WPARAM(id), 0);
}

// With the letter c the text is a hexadecimal colour: "ff" gives 255, and text that is not
// hexadecimal gives 0. The colour goes through SetColor, whose change mark lets a later
// UpdateState repaint. Otherwise the text replaces the caption.
int TButton::SetValue(const std::string& text) {
    if (m_parsed.Has('c'))
        m_ui.SetColor(std::uint32_t(std::strtoul(text.c_str(), nullptr, 16)));
    else
        Control()->setProperty("text", QString::fromStdString(text));
    return 1;
}

// "x=Save|Y;" gives "Save" in English and "Y" in Arabic; a tip without a bar serves both. Returns
// 0 and leaves out alone when there is no tip.
int TButton::GetTooltipText(std::string& out) const {
    const std::string* x = m_parsed.Value("x");
    if (!x)
        return 0;
    const std::size_t bar = x->find('|');
    out = bar == std::string::npos ? *x
          : InterfaceIsEnglish()   ? x->substr(0, bar)
                                   : x->substr(bar + 1);
    return 1;
}

int TButton::GetGroup(std::string& out) const {
    const std::string* g = m_parsed.Value("g");
    if (!g)
        return 0;
    out = *g;
    return 1;
}

// Reads the control's text on every call, so a caption set through SetValue shows at the next
// paint.
std::string TButton::Caption() const {
    std::string text = Control()->property("text").toString().toStdString();
    // The search starts at the second character: "A|B" is cut to "A", while "|A" stays whole.
    const std::size_t bar = text.find('|', 1);
    if (bar != std::string::npos)
        text.resize(bar);
    return PickCaptionLanguage(text, InterfaceLanguage());
}

void TButton::DrawCaption(DC& dc, QRect r, std::uint32_t format, bool disabledLook) {
    std::string text = Caption();
    // A text supplied through the update record replaces the caption; if none was, the caption
    // stays.
    m_ui.GetText(text);
    if (Control()->layoutDirection() == Qt::RightToLeft)
        format |= DT_RTLREADING;
    if (disabledLook)
        DrawEmbossedText(dc, r, text, format);
    else
        dc.DrawText(text, r, format);
}

void TButton::Draw(DC& dc) {
    const QRect client = Control()->rect();
    dc.SetBkMode(TRANSPARENT);
    // The hover background goes first because the colour square and the caption are painted over
    // it.
    if (m_hover && m_enabled)
        FillRoundGradientRect(dc, client, QSize(3, 3), m_pressed, 0x006464, 0x00FFFF, 0xFF0000,
                              true);
    if (m_parsed.Has('c')) {
        // This default stands until a handler or SetValue supplies a colour.
        std::uint32_t c = 0x0000FF;
        m_ui.GetColor(c);
        // QRect::right() is the last pixel inside, hence the + 1. In a control 100 wide and 20
        // high the square covers x 82 to 95 and y 2 to 15, leaving 4 pixels free on the right.
        dc.FillSolidRect(QRect(client.right() + 1 - 18, client.center().y() - 7, 14, 14), c);
    }
    DrawCaption(dc, client.adjusted(2, 0, 0, 0), DT_SINGLELINE | DT_VCENTER, !m_enabled);
}

// Returning true keeps an event from the control itself. Moves and leaves of an active button are
// passed on, while presses, double clicks and releases stop here, so the control's own click does
// not run beside Fire.
bool TButton::eventFilter(QObject* watched, QEvent* e) {
    if (watched != Control())
        return ControlHook::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseMove:
        if (IsInert())
            return true;
        // Repaints on entry only, not for every move inside the control.
        if (!m_hover) {
            m_hover = 1;
            Control()->update();
        }
        return false;
    case QEvent::Leave:
        if (m_hover) {
            m_hover = 0;
            Control()->update();
        }
        // Leaving drops the pressed state, so the button does not look pressed when the mouse
        // comes back.
        m_pressed = 0;
        return false;
    case QEvent::MouseButtonPress:
        if (IsInert())
            return true;
        m_pressed = 1;
        Control()->update();
        return true; // no capture, no click of the control's own
    // Qt sends this in place of the second press, so the pressed look has to be set here too; the
    // release that follows fires again.
    case QEvent::MouseButtonDblClick:
        m_pressed = 1;
        Control()->update();
        return true;
    case QEvent::MouseButtonRelease:
        // Cleared before Fire, so the repaint requested there, and the time a popup menu stays
        // open, show the button released.
        m_pressed = 0;
        Fire();
        return true;
    default:
        return ControlHook::eventFilter(watched, e);
    }
}

// ---- the kinds ----

void TIcon::Draw(DC& dc) {
    const QRect client = Control()->rect();
    QImage image = m_image;
    // An icon supplied through the update record replaces the one loaded from the text.
    m_ui.GetIcon(image);
    // An override of -1, which a '!' image sets, keeps the icon in its live look even while the
    // button is disabled.
    const bool live = m_enabled || m_commandOverride == -1;
    dc.SetBkMode(TRANSPARENT);
    if (m_hover && live)
        FillRoundGradientRect(dc, client, QSize(5, 5), m_pressed, 0x006464, 0x00FFFF, 0xFF0000,
                              true);
    if (!image.isNull()) {
        if (live) {
            dc.Painter().drawImage(QPoint(2, 2), image);
        } else {
            // Dimmed: grey blended over the icon at constant alpha 150, through its mask.
            QImage dim = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter p(&dim);
            p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            // 150 of 255 is about 59 % grey: a white channel of 255 comes out near 164 (0.59 x 100
            // + 0.41 x 255). SourceAtop keeps the icon's own alpha, so transparent pixels stay
            // transparent.
            p.setOpacity(150.0 / 255.0);
            p.fillRect(dim.rect(), ToQColor(0x646464));
            // The painter must be finished before the image it paints on is drawn elsewhere.
            p.end();
            dc.Painter().drawImage(QPoint(client.left() + 2, client.top() + 2), dim);
        }
    }
    // The caption takes the lowest 15 rows: 25 to 39 in a control 40 high.
    DrawCaption(dc, QRect(client.left(), client.bottom() + 1 - 15, client.width(), 15),
                DT_SINGLELINE | DT_VCENTER | DT_CENTER, !m_enabled);
}

void TTick::Draw(DC& dc) {
    const QRect client = Control()->rect();
    const bool hot = m_hover && m_enabled;
    const std::uint32_t fill = hot && !m_pressed ? 0x5A96FF : 0x00FFFF;
    // The box covers x 4 to 17, and the caption starts at 22, which leaves a gap of 4 pixels.
    const QRect box(client.left() + 4, client.center().y() - 7, 14, 14);
    dc.SelectPen(Pen{PS_SOLID, 1, 0});
    dc.SelectBrush(Brush::Solid(fill));
    dc.Rectangle(box);
    // The mark shows the state UpdateState last took from the command's handler; a click does not
    // flip it here. The inset of 1 keeps the box's outline visible.
    if (m_checked)
        DrawMenuCheck(dc, box.adjusted(1, 1, -1, -1), true);
    dc.SetBkMode(TRANSPARENT);
    DrawCaption(dc, client.adjusted(22, 0, 0, 0), DT_SINGLELINE | DT_VCENTER, !m_enabled);
}

void TMenu::Draw(DC& dc) {
    const QRect client = Control()->rect();
    if (m_hover) {
        dc.SelectPen(Pen{PS_SOLID, 1, m_pressed ? 0x646464u : 0xC8C8C8u});
        dc.SelectBrush(Brush::Null());
        dc.RoundRect(client, 5, 5);
    }
    // The arrow takes the last 16 columns, 84 to 99 in a control 100 wide, and the caption below
    // stops 16 short of the edge so the two do not overlap.
    DrawMenuArrow(dc,
                  QRect(client.right() + 1 - 16, client.top() + client.height() / 2 - 8, 16, 16),
                  m_enabled);
    dc.SetBkMode(TRANSPARENT);
    DrawCaption(dc, client.adjusted(2, 0, -16, 0), DT_SINGLELINE | DT_VCENTER, !m_enabled);
}

// Opens a popup instead of posting the button's own command. The "p" value is a menu resource name
// followed by submenu positions: "NAME,1,2" shows submenu 2 of submenu 1, and "NAME" alone shows
// submenu 0. A disabled button, an unknown name or a missing menu shows nothing.
void TMenu::Fire() {
    if (!m_enabled)
        return;
    Control()->update();
    const std::string* p = m_parsed.Value("p");
    if (!p)
        return;
    std::vector<std::string> parts = platform::SplitKeepingEmpty(*p, ',');
    const std::string name = p->find(',') == 0 ? *p : parts[0];
    const int id = LookupResourceId(name);
    if (!id)
        return;
    const std::optional<Menu> menu = Resources::LoadMenu(id);
    // Until UpdateState has found the command served there is no owner, and the popup stays
    // closed.
    Window* owner = m_routing == 0 ? GetMainWnd() : nullptr;
    // Without "pm" the popup's commands are the active view's, and with none nothing shows.
    if (owner && !m_parsed.Value("pm")) {
        auto* frame = dynamic_cast<MDIFrameWnd*>(owner);
        MDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
        owner = child ? child->GetActiveView() : nullptr;
    }
    if (!menu || !owner)
        return;
    // The submenu at the first position, then at each further one; a missing one shows
    // nothing, as a menu that fails to load.
    const Menu* level = menu->GetSubMenu(parts.size() > 1 ? std::atoi(parts[1].c_str()) : 0);
    // Starts at 2 because part 0 is the name and part 1 was used just above.
    for (std::size_t i = 2; level && i < parts.size(); ++i)
        level = level->GetSubMenu(std::atoi(parts[i].c_str()));
    if (!level)
        return;
    const QPoint at = Control()->mapToGlobal(QPoint(0, Control()->height() + 2));
    // Zero means nothing was chosen. A chosen command goes to the same window that owned the
    // popup, be it the main window or the active view.
    if (const std::uint32_t chosen = TrackPopupReturnCmd(*level, at, owner, true))
        owner->PostMessage(WM_COMMAND, chosen, 0);
}

// Passes false for the disabled look, so a label with no command behind it still draws as normal
// text.
void TLabel::Draw(DC& dc) {
    dc.SetBkMode(TRANSPARENT);
    DrawCaption(dc, Control()->rect().adjusted(2, 0, 0, 0), DT_SINGLELINE | DT_VCENTER, false);
}

} // namespace olbem
