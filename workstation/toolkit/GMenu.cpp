#include "workstation/toolkit/GMenu.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include <QDebug>
#include <QFontMetrics>
#include <QPointer>

#include "platform/gui/Font.h"
#include "platform/gui/Resources.h"
#include "platform/gui/Window.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/GdiDraw.h"
#include "workstation/toolkit/TPalette.h"

namespace olbem {

using namespace platform::gui;

namespace {

// Records by id; ids are never reused, so a stale or foreign data value finds nothing.
struct RecordTable {
    std::uintptr_t next = 1;
    std::unordered_map<std::uintptr_t, GMenuRecord> live;
    // Records of menus that are not GMenus: dropped once their menu is gone.
    std::vector<std::uintptr_t> loose;
};

RecordTable& Records() {
    static RecordTable t;
    return t;
}

void DropDeadLooseRecords() {
    RecordTable& t = Records();
    auto dead = [&t](std::uintptr_t id) {
        auto it = t.live.find(id);
        if (it != t.live.end() && IsMenu(it->second.menu))
            return false;
        t.live.erase(id);
        return true;
    };
    t.loose.erase(std::remove_if(t.loose.begin(), t.loose.end(), dead), t.loose.end());
}

struct SharedState {
    GMenu* current = nullptr;
    THeme* style = nullptr;
    bool smallFont = false;
    std::map<std::string, int> iconIds;
    bool iconMapFilled = false;
    std::map<std::string, QImage> icons;
    std::uint32_t watchWindow = 0; // Window::Handle, 0 for no watch
    std::uint32_t watchCommand = 0;
};

SharedState& Shared() {
    static SharedState s;
    return s;
}

void FillIconMap() {
    SharedState& s = Shared();
    // The items are known by their texts, so each language names them.
    s.iconIds = {{"Graphs", 145}, {"History", 149}, {"Orders", 151},
                 {"الرسوم", 145}, {"التاريخ", 149}, {"الأوامر", 151}};
    s.iconMapFilled = true;
}

// Palette slots with the defaults that apply without a palette or a slot.
COLORREF SlotColor(int slot, COLORREF fallback) {
    int out = 0;
    if (TPalette* p = GetCurrentPalette(); p && p->GetColorBySlot(slot, out))
        return COLORREF(out) & 0xFFFFFF;
    return fallback;
}

int SlotNumber(int slot, int fallback) {
    int out = 0;
    if (TPalette* p = GetCurrentPalette(); p && p->GetIntBySlot(slot, out))
        return out;
    return fallback;
}

constexpr COLORREF kMenuCol1 = 0xE6E6E6, kMenuCol2 = 0x96FFFF, kMenuSelCol1 = 0x646464,
                   kMenuSelCol2 = 0x64FFFF, kMenuPen = 0xFF0000, kMenuSepCol1 = 0xDC6464,
                   kMenuSepCol2 = 0xFFFFFF;

// The item's current position: the item whose data value is the record's id, looked for
// from the recorded position to the end and then from the start, so that insertions and
// removals before it do not lose it. -1 when the menu no longer holds it.
int FindItemOfRecord(HMENU menu, std::uintptr_t id, int from) {
    const int count = platform::gui::GetMenuItemCount(menu);
    auto holds = [&](int pos) {
        MENUITEMINFO info;
        info.fMask = MIIM_DATA;
        return GetMenuItemInfo(menu, std::uint32_t(pos), true, info) && info.dwItemData == id;
    };
    for (int pos = std::max(0, from); pos < count; ++pos)
        if (holds(pos))
            return pos;
    for (int pos = 0; pos < std::min(from, count); ++pos)
        if (holds(pos))
            return pos;
    return -1;
}

std::string ItemText(HMENU menu, int pos) {
    MENUITEMINFO info;
    info.fMask = MIIM_STATE | MIIM_STRING;
    GetMenuItemInfo(menu, std::uint32_t(pos), true, info);
    return info.text;
}

void MakeOwnerDrawn(HMENU menu, GMenu* owner, std::vector<std::uintptr_t>* ownedBy) {
    DropDeadLooseRecords();
    const int count = platform::gui::GetMenuItemCount(menu);
    const bool bar = owner && owner->IsBar();
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE;
        if (!GetMenuItemInfo(menu, std::uint32_t(pos), true, info) || (info.fType & MFT_OWNERDRAW))
            continue;
        const std::uint32_t state =
            platform::gui::GetMenuState(menu, std::uint32_t(pos), MF_BYPOSITION);
        GMenuRecord rec;
        rec.menu = menu;
        rec.index = pos;
        rec.separator = (state & MF_SEPARATOR) && !(state & MF_POPUP);
        rec.bar = bar;
        rec.last = bar && pos == count - 1;
        const std::uintptr_t id = Records().next++;
        Records().live[id] = rec;
        (ownedBy ? *ownedBy : Records().loose).push_back(id);
        MENUITEMINFO set;
        set.fMask = MIIM_FTYPE | MIIM_DATA;
        set.fType = info.fType | MFT_OWNERDRAW;
        set.dwItemData = id;
        SetMenuItemInfo(menu, std::uint32_t(pos), true, set);
    }
}

// What DC::GetTextExtent gives in the menu font, without a context per item; menus are
// measured again on every opening, so the extents are kept per text while the font stays.
QSize MenuTextExtent(const std::string& text) {
    static QFont font;
    static std::optional<QFontMetrics> metrics;
    static std::unordered_map<std::string, QSize> extents;
    if (!metrics || font != MenuFont()) {
        font = MenuFont();
        metrics.emplace(font);
        extents.clear();
    }
    if (auto it = extents.find(text); it != extents.end())
        return it->second;
    if (extents.size() > 4096)
        extents.clear();
    const QSize extent(metrics->horizontalAdvance(QString::fromStdString(text)), metrics->height());
    extents.emplace(text, extent);
    return extent;
}

// Every item of a popup has the same size and colours: the gradient is made once per look
// and copied, giving the pixels FillGradientRect gives.
void FillItemGradient(DC& dc, const QRect& rect, COLORREF c1, COLORREF c2, bool mirrored,
                      bool vertical) {
    struct Look {
        QSize size;
        COLORREF c1 = 0, c2 = 0;
        bool mirrored = false, vertical = false;
        QImage image;
    };
    static Look cache[4];
    static int nextSlot = 0;
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    Look* hit = nullptr;
    for (Look& l : cache)
        if (l.size == rect.size() && l.c1 == c1 && l.c2 == c2 && l.mirrored == mirrored &&
            l.vertical == vertical && !l.image.isNull())
            hit = &l;
    if (!hit) {
        hit = &cache[nextSlot];
        nextSlot = (nextSlot + 1) % 4;
        *hit = Look{rect.size(), c1,       c2,
                    mirrored,    vertical, QImage(rect.size(), QImage::Format_RGB32)};
        DC mem(&hit->image);
        FillGradientRect(mem, QRect(QPoint(0, 0), rect.size()), c1, c2, mirrored, vertical);
    }
    dc.BitBlt(rect.left(), rect.top(), rect.width(), rect.height(), hit->image, 0, 0, SRCCOPY);
}

void DrawIcon(DC& dc, const QImage& icon, const QRect& box) {
    dc.Painter().save();
    dc.Painter().setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc.Painter().drawImage(box, icon);
    dc.Painter().restore();
}

} // namespace

// ---- GMenu ----

GMenu::GMenu() {
    if (Shared().iconIds.empty() && !Shared().iconMapFilled)
        FillIconMap();
    Shared().current = this;
    m_theme.SetSection("Menu");
    m_theme.SetTheme(Shared().style);
}

GMenu::~GMenu() {
    Shared().current = nullptr;
    for (std::uintptr_t id : m_records)
        Records().live.erase(id);
    DestroyMenu();
}

GMenu* GMenu::Current() {
    return Shared().current;
}

const GMenuRecord* GMenu::RecordOf(std::uintptr_t data) {
    auto it = Records().live.find(data);
    return it == Records().live.end() ? nullptr : &it->second;
}

void GMenu::DrawItem(MenuDrawItemStruct* item) {
    // The item's own menu: a submenu's items come here too when their owner passes them on.
    DrawMenuItem(item && IsMenu(item->hwndItem) ? item->hwndItem : m_hMenu, item);
}

void GMenu::MeasureItem(MeasureItemStruct* item) {
    MeasureMenuItem(item && IsMenu(item->menu) ? item->menu : m_hMenu, item);
}

void GMenu::MakeOwnerDraw(CMenu* menu) {
    if (!menu)
        return;
    auto* g = dynamic_cast<GMenu*>(menu);
    if (g)
        Shared().current = g;
    MakeOwnerDrawn(menu->m_hMenu, g, g ? &g->m_records : nullptr);
}

void GMenu::MakeOwnerDraw(HMENU menu) {
    if (CMenu* attached = CMenu::FromHandlePermanent(menu))
        MakeOwnerDraw(attached);
    else
        MakeOwnerDrawn(menu, nullptr, nullptr);
}

void GMenu::MeasureMenuItem(HMENU menu, MeasureItemStruct* item) {
    if (!item)
        return;
    const GMenuRecord* rec = RecordOf(item->itemData);
    if (!rec) {
        qDebug().noquote() << "GMenu:Measure:k=0";
        return;
    }
    const int pos = rec->separator ? -1 : FindItemOfRecord(menu, item->itemData, rec->index);
    if (pos < 0) {
        item->itemWidth = 20;
        item->itemHeight = 2;
        return;
    }
    std::string text = ItemText(menu, pos);
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    const QSize extent = MenuTextExtent(text);
    auto* g = dynamic_cast<GMenu*>(CMenu::FromHandlePermanent(menu));
    const bool bar = g && g->IsBar();
    const bool popup =
        platform::gui::GetMenuState(menu, std::uint32_t(pos), MF_BYPOSITION) & MF_POPUP;
    item->itemWidth = bar ? extent.width() : extent.width() + (popup ? 60 : 30);
    // A shortcut is drawn apart, ending 30 pixels before the trailing edge: room for the
    // text, a 30-pixel gap, the shortcut and that margin, so the two never run together.
    if (const auto tab = text.find('\t'); !bar && tab != std::string::npos)
        item->itemWidth = MenuTextExtent(text.substr(0, tab)).width() +
                          MenuTextExtent(text.substr(tab + 1)).width() + 90;
    item->itemHeight = std::max(extent.height() + 8, 20);
}

void GMenu::DrawMenuItem(HMENU menu, MenuDrawItemStruct* item) {
    if (!item || !item->hDC || item->CtlType != ODT_MENU ||
        !(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    auto* g = dynamic_cast<GMenu*>(CMenu::FromHandlePermanent(menu));
    const bool bar = g && g->IsBar();
    const GMenuRecord* rec = RecordOf(item->itemData);
    if (!rec) {
        qDebug().noquote() << "GMenu:DrawItem:k=0";
        return;
    }
    DC& dc = *item->hDC;
    const QRect r = item->rcItem;
    const int pos = FindItemOfRecord(menu, item->itemData, rec->index);
    const bool separator = rec->separator || pos < 0;
    const std::uint32_t state =
        pos >= 0 ? platform::gui::GetMenuState(menu, std::uint32_t(pos), MF_BYPOSITION) : 0;
    const bool highlighted =
        !separator && ((state & MF_HILITE) || (item->itemState & ODS_HOTLIGHT));

    if (separator) {
        const QRect lines = r.adjusted(4, 0, -4, 0);
        dc.FillSolidRect(QRect(lines.left(), r.top(), lines.width(), 1),
                         SlotColor(29, kMenuSepCol1));
        dc.FillSolidRect(QRect(lines.left(), r.top() + 1, lines.width(), 1),
                         SlotColor(30, kMenuSepCol2));
        return;
    }

    const QFont oldFont = dc.SelectFont(MenuFont());
    QRect painted = r;
    // The bar's colour reaches across the window from its last item: to the right edge, or
    // to the left one when the bar runs right to left.
    if (bar && rec->last && !highlighted) {
        if (item->rightToLeft)
            painted.setLeft(std::min(r.left(), dc.Painter().window().left()));
        else
            painted.setRight(std::max(r.right(), dc.Painter().window().right()));
    }
    const COLORREF c1 = highlighted ? SlotColor(26, kMenuSelCol1) : SlotColor(24, kMenuCol1);
    const COLORREF c2 = highlighted ? SlotColor(27, kMenuSelCol2) : SlotColor(25, kMenuCol2);
    FillItemGradient(dc, painted, c1, c2, SlotNumber(2004, 1) != 0, SlotNumber(2005, 1) == 1);

    const bool rtl = item->rightToLeft;
    // The layout is made left to right and mirrored whole in a right-to-left menu: check
    // mark and icon at the right, the text right-aligned after them, the submenu arrow
    // (pointing left) and the shortcut at the left.
    auto place = [&](const QRect& box) {
        return rtl ? QRect(r.left() + r.right() - box.right(), box.top(), box.width(), box.height())
                   : box;
    };
    std::string text = pos >= 0 ? ItemText(menu, pos) : std::string();
    std::string shortcut;
    if (auto tab = text.find('\t'); tab != std::string::npos) {
        shortcut = text.substr(tab + 1);
        text.erase(tab);
    }
    QRect textRect = r;
    if (!bar) {
        const QImage icon = MenuIcon(text);
        if (!icon.isNull())
            DrawIcon(dc, icon, place(QRect(r.left() + 7, r.top() + (r.height() - 16) / 2, 16, 16)));
        textRect.setLeft(r.left() + 30);
    }
    const bool enabled = !(state & (MF_GRAYED | MF_DISABLED));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(SlotColor(28, kMenuPen));
    // Under DT_RTLREADING the context mirrors the alignment too, so one format serves both.
    const std::uint32_t reading = rtl ? DT_RTLREADING : 0;
    std::uint32_t format = DT_SINGLELINE | DT_VCENTER | reading;
    if (bar)
        format |= DT_CENTER;
    auto draw = [&](const std::string& t, QRect place, std::uint32_t f) {
        if (enabled)
            dc.DrawText(t, place, f);
        else
            DrawEmbossedText(dc, place, t, f);
    };
    draw(text, place(textRect), format);
    if (!shortcut.empty() && !bar)
        draw(shortcut, place(textRect.adjusted(0, 0, -30, 0)),
             DT_SINGLELINE | DT_VCENTER | DT_RIGHT | reading);
    if (!bar && (state & MF_POPUP)) {
        const int middle = r.top() + r.height() / 2;
        DrawMenuArrow(dc, place(QRect(r.right() + 1 - 30, middle - 10, 30, 20)), enabled, rtl);
    }
    if (state & MF_CHECKED)
        DrawMenuCheck(dc, place(QRect(r.left() + 5, r.top(), 20, r.height())), enabled);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
    dc.ExcludeClipRect(painted);

    SharedState& s = Shared();
    if (highlighted && s.watchWindow != 0 && item->itemID == s.watchCommand) {
        const std::uint32_t window = s.watchWindow;
        s.watchWindow = 0;
        s.watchCommand = 0;
        Window::PostToHandle(window, std::uint32_t(res::WmMenuItemHighlighted), 0, 0);
    }
}

// ---- shared state ----

void SetMenuTheme(THeme* style) {
    Shared().style = style;
}

THeme* GetMenuTheme() {
    return Shared().style;
}

void SetMenuSmallFont(bool small) {
    Shared().smallFont = small;
}

bool HasMenuSmallFont() {
    return Shared().smallFont;
}

const QFont& MenuFont() {
    static const QFont big = MakePointFont("Arial", 110, 1000);
    static const QFont little = MakePointFont("Arial", 90, 1000);
    return Shared().smallFont ? little : big;
}

void WatchMenuHighlight(Window* window, std::uint32_t commandId) {
    Shared().watchWindow = window ? window->Handle() : 0;
    Shared().watchCommand = commandId;
}

QImage MenuIcon(const std::string& text) {
    SharedState& s = Shared();
    auto id = s.iconIds.find(text);
    if (id == s.iconIds.end())
        return {};
    if (auto cached = s.icons.find(text); cached != s.icons.end())
        return cached->second;
    QImage icon = Resources::LoadImage("ICON", id->second);
    if (icon.isNull()) {
        s.iconIds.erase(id); // not tried again
        return {};
    }
    s.icons[text] = icon;
    return icon;
}

bool MenuIconKnown(const std::string& text) {
    return Shared().iconIds.count(text) != 0;
}

void ResetMenuIcons() {
    Shared().icons.clear();
    FillIconMap();
}

int TrackGMenuPopup(CMenu* menu, std::uint32_t flags, int x, int y, Window* window) {
    if (!menu)
        return 0;
    const HMENU h = menu->Detach();
    GMenu popup;
    if (!popup.Attach(h))
        return 0;
    GMenu::MakeOwnerDraw(&popup);
    return TrackPopupMenu(h, flags, x, y, window);
}

} // namespace olbem
