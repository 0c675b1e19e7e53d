/*
 * Paints tool bar buttons from stored bitmaps and fills the bars from the designer's banners. Each
 * bitmap becomes a cell holding its masked and greyed forms; a button's image index, together with
 * the variant chosen for its command, picks the cell. Painting is driven by custom-draw
 * notifications: prepaint reads the theme colour and clears the record of items, each item draws
 * itself and notes its rectangle, and postpaint fills what is left of the bar. The designer bar
 * adds cells and buttons in step, so indexes match, and the rebar answers tool tip requests from
 * the language resources.
 */
#include "workstation/toolkit/XToolbar.h"

#include <QPainter>

#include <algorithm>

#include "platform/gui/Color.h"
#include "platform/gui/DC.h"
#include "platform/gui/Resources.h"
#include "workstation/toolkit/PopupMenus.h"

namespace olbem {

using namespace platform::gui;

namespace {
constexpr int kSlotRibbonBg = 23;

ToolkitServices* Services() {
    return GetToolkitServices();
}

// A disabled button's picture: its own pixels in light greys that keep their shading, so
// that an image drawn in dark colours still shows its details rather than a dark block.
QImage Greyed(const QImage& masked) {
    // Plain ARGB is needed here because premultiplied pixels would have their colours scaled by
    // alpha before the grey is computed.
    QImage out = masked.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                // Maps grey 0..255 onto 128..255: black gives 128, mid grey 100 gives 178 and
                // white gives 255. Fully transparent pixels are skipped, so the background stays
                // clear; qRgb makes every other pixel opaque.
                const int grey = 128 + qGray(line[x]) / 2;
                line[x] = qRgb(grey, grey, grey);
            }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

// ---- XToolbar ----

XToolbar::XToolbar(QWidget* parent) : ToolBarCtrl(parent), XThemeBase(this, 10) {
    // Gives the theme slot the widget's own button colour as a default. It has no effect while
    // ThemeDefaultsSuppressed is set, and Background then depends on the other look-ups or the
    // fallback.
    SetDefaultColor(kSlotRibbonBg, FromQColor(palette().color(QPalette::Button)));
}

XToolbar::~XToolbar() = default;

COLORREF XToolbar::Background() const {
    int c = 0;
    // The statuses for a found value (0x1000, 0x2000) lack the 0x8000 bit, while kNotFound
    // (0x8001) has it, so c is used only after a successful look-up.
    return (GetColorBySlot(kSlotRibbonBg, c) & 0x8000) ? kRibbonFallback : COLORREF(c);
}

void XToolbar::SetSizes(int buttonWidth, int buttonHeight, int imageWidth, int imageHeight) {
    ToolBarCtrl::SetSizes(QSize(buttonWidth, buttonHeight), QSize(imageWidth, imageHeight));
}

// The masked and greyed images are worked out once here, not at each paint. The rest tile stays
// null until CustomDraw composes it, so storing a new cell over an old one also drops the old
// tile.
XToolbar::Cell XToolbar::MakeCell(const QImage& bitmap) {
    Cell c;
    c.bitmap = bitmap;
    c.masked = MaskedByTopLeft(bitmap);
    c.greyed = Greyed(c.masked);
    return c;
}

bool XToolbar::LoadButtonBitmaps(int bitmapId) {
    if (m_stripLoaded)
        return false;
    const QImage strip = Resources::LoadImage("BITMAP", bitmapId);
    if (strip.isNull())
        return false;
    // Set only once the image is in hand, so a call that failed on a missing bitmap can be
    // repeated.
    m_stripLoaded = true;
    const QSize cell = ImageSize();
    // Only whole cells are cut: with 26-pixel cells an 80-pixel strip gives x = 0, 26 and 52, and
    // the last 2 columns are dropped. The width test stops an endless loop when the image size is
    // empty.
    for (int x = 0; cell.width() > 0 && x + cell.width() <= strip.width(); x += cell.width()) {
        QImage img(cell, QImage::Format_RGB32);
        // A strip shorter than the cell leaves the lower rows undrawn, so they need a defined
        // colour.
        img.fill(Qt::black);
        QPainter p(&img);
        p.drawImage(QPoint(0, 0), strip, QRect(x, 0, cell.width(), cell.height()));
        // The painter must release the image before MakeCell copies and reads it.
        p.end();
        m_variants[0].push_back(MakeCell(img));
    }
    update();
    return true;
}

bool XToolbar::SetButtonBitmap(std::uint32_t id, int variant, const QImage& bitmap) {
    if (variant < 0 || variant > 1 || bitmap.isNull())
        return false;
    const TBBUTTON* b = GetButton(CommandToIndex(id));
    if (!b || b->iBitmap < 0)
        return false;
    // The vector grows to reach the button's index. Storing at index 4 in an empty variant makes
    // five cells, the first four with null bitmaps; CustomDraw shows only the state fill for
    // those.
    auto& cells = m_variants[std::size_t(variant)];
    if (cells.size() <= std::size_t(b->iBitmap))
        cells.resize(std::size_t(b->iBitmap) + 1);
    cells[std::size_t(b->iBitmap)] = MakeCell(bitmap);
    update();
    return true;
}

int XToolbar::SelectButtonBitmap(std::uint32_t id, int variant) {
    if (variant < 0 || variant > 1)
        return 0;
    // Only 0 or 1 ever gets into this map, which lets CustomDraw index m_variants with VariantOf's
    // result unchecked. The command needs no button yet.
    m_variantOf[id] = variant;
    update();
    return 1;
}

int XToolbar::VariantOf(std::uint32_t id) const {
    auto it = m_variantOf.find(id);
    return it == m_variantOf.end() ? 0 : it->second;
}

int XToolbar::BitmapCount(int variant) const {
    return variant < 0 || variant > 1 ? 0 : int(m_variants[std::size_t(variant)].size());
}

// The reference points into the variant's vector, so it must not be kept across a call that stores
// or appends bitmaps. Out-of-range arguments give a shared null image.
const QImage& XToolbar::Bitmap(int variant, int index) const {
    static const QImage none;
    if (variant < 0 || variant > 1 || index < 0 || index >= BitmapCount(variant))
        return none;
    return m_variants[std::size_t(variant)][std::size_t(index)].bitmap;
}

int XToolbar::AppendBitmap(const QImage& bitmap) {
    m_variants[0].push_back(MakeCell(bitmap));
    return int(m_variants[0].size()) - 1;
}

// Called once per stage of a paint. The background colour, the item rectangles and the region live
// in members because they must last from one call to the next.
int XToolbar::CustomDraw(NMTBCUSTOMDRAW& cd) {
    QPainter& p = cd.dc->Painter();
    if (cd.dwDrawStage == CDDS_PREPAINT)
        m_paintBackground = ToQColor(Background()); // one theme look-up per paint
    const QColor bg = m_paintBackground;
    switch (cd.dwDrawStage) {
    case CDDS_PREPAINT:
        m_painted = QRegion();
        m_paintedRects.clear();
        // The items and the postpaint cover the whole bar: no erase of its own first.
        return CDRF_SKIPDEFAULT | CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT: {
        const TBBUTTON* b = GetButton(CommandToIndex(cd.dwItemSpec));
        const int image = b ? b->iBitmap : -1;
        auto& cells = m_variants[std::size_t(VariantOf(cd.dwItemSpec))];
        const bool pressed = cd.uItemState & CDIS_SELECTED;
        // Pressed wins over hot, so a button held down under the pointer is red.
        const QColor fill = pressed                      ? ToQColor(kPressedFill)
                            : (cd.uItemState & CDIS_HOT) ? ToQColor(kHotFill)
                                                         : bg;
        Cell* cell = image >= 0 && std::size_t(image) < cells.size() &&
                             !cells[std::size_t(image)].bitmap.isNull()
                         ? &cells[std::size_t(image)]
                         : nullptr;
        // An item at rest skips the fill because its opaque tile covers the whole rectangle.
        const bool atRest = cell && !pressed && !(cd.uItemState & (CDIS_HOT | CDIS_DISABLED));
        if (!atRest)
            p.fillRect(cd.rc, fill);
        if (cell && pressed) {
            // The image through its mask onto the item's fill, stretched over the item: the
            // pressed button shows red around its enlarged image.
            QImage picture(cell->masked.size(), QImage::Format_ARGB32_Premultiplied);
            // Image and fill are joined at the image's own size first, then stretched together
            // over the item.
            picture.fill(fill);
            QPainter(&picture).drawImage(QPoint(0, 0), cell->masked);
            p.drawImage(cd.rc, picture);
        } else if (cell) {
            const bool disabled = cd.uItemState & CDIS_DISABLED;
            const QImage& img = disabled ? cell->greyed : cell->masked;
            // Centres the image: a 26 x 23 image in a 40 x 30 item starts 7 pixels in and 3 down,
            // as 7 / 2 rounds to 3.
            const QPoint at(cd.rc.x() + (cd.rc.width() - img.width()) / 2,
                            cd.rc.y() + (cd.rc.height() - img.height()) / 2);
            if (!atRest) {
                p.drawImage(at, img);
            } else {
                // At rest (most buttons, most paints) the item is the same picture each
                // time: composed once per bitmap, colour and size, then copied.
                Cell& c = *cell;
                // A theme or size change shows up here as a mismatch and the tile is composed
                // anew, so nothing else has to clear it. The tile belongs to the bitmap, not the
                // button.
                if (c.restTile.size() != cd.rc.size() || c.restBackground != fill) {
                    c.restTile = QImage(cd.rc.size(), QImage::Format_RGB32);
                    c.restTile.fill(fill);
                    // The tile has its own origin at 0, 0, so the item's corner is taken off the
                    // position.
                    QPainter(&c.restTile).drawImage(at - cd.rc.topLeft(), img);
                    c.restBackground = fill;
                }
                p.drawImage(cd.rc.topLeft(), c.restTile);
            }
        }
        // Without a bitmap the state fill alone shows, and stays.
        m_paintedRects.push_back(cd.rc);
        return CDRF_SKIPDEFAULT;
    }
    case CDDS_POSTPAINT: {
        // One region of the items at once: they do not overlap, and in band order (top,
        // then left) as the region wants them, whatever the direction they were drawn in.
        std::sort(m_paintedRects.begin(), m_paintedRects.end(), [](const QRect& a, const QRect& b) {
            return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
        });
        m_painted.setRects(m_paintedRects.data(), int(m_paintedRects.size()));
        // The gaps between and around the buttons, which nothing has painted because prepaint
        // skipped the default drawing.
        const QRegion rest = QRegion(rect()) - m_painted;
        for (const QRect& r : rest)
            p.fillRect(r, bg);
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

// The code is tested before the cast, since only a custom-draw notification carries an
// NMTBCUSTOMDRAW. For other codes result is left untouched.
bool XToolbar::OnReflectedNotify(NMHDR& hdr, LPARAM l, LRESULT& result) {
    if (hdr.code != NM_CUSTOMDRAW)
        return false;
    result = CustomDraw(*reinterpret_cast<NMTBCUSTOMDRAW*>(l));
    return true;
}

LRESULT XToolbar::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    // A repaint is enough: the next prepaint reads the ribbon colour again, and tiles made on the
    // old colour no longer match.
    if (msg == std::uint32_t(res::WmThemeRelayout)) {
        update();
        return 0;
    }
    return ToolBarCtrl::WindowProc(msg, w, l);
}

// ---- TToolBar ----

TToolBar::TToolBar(QWidget* parent) : XToolbar(parent) {}

TToolBar::~TToolBar() = default;

// Runs at the first AddButton, and the flag keeps later calls from replacing lists that already
// hold images.
void TToolBar::PrepareForButtons() {
    if (m_prepared)
        return;
    m_prepared = true;
    SetSizes(40, 30, 26, 23);
    SetHeight(32);
    m_normal = ImageList(26, 23, ILC_COLOR8 | ILC_MASK);
    m_hot = ImageList(26, 23, ILC_COLOR8 | ILC_MASK);
    // The bar receives the addresses of member lists, so both must stay in place as long as it
    // uses them.
    SetImageList(&m_normal);
    SetHotImageList(&m_hot);
}

int TToolBar::AddButtons(Banner* banner, int nextId) {
    if (!banner)
        return nextId;
    // The id is threaded through the loop. Starting at 500, buttons with commands 0, 7 and 0 end
    // up as 500, 7 and 501, and 502 is returned.
    for (Button* b : banner->Buttons())
        nextId = AddButton(b, QImage(), nextId);
    return nextId;
}

int TToolBar::AddButton(Button* button, const QImage& image, int nextId) {
    PrepareForButtons();
    if (!button)
        return nextId;
    // The id is stored in the button before the main window hears of it, so the receiver can read
    // it from the button. It is used up even when there are no services to tell.
    if (button->CommandId() < 1) {
        button->SetCommandId(nextId++);
        if (ToolkitServices* s = Services())
            s->SendToMainWindow(res::WmToolbarCommand, 0, LPARAM(button));
    }
    const QImage img = image.isNull() ? button->LoadImage() : image;
    TBBUTTON tb;
    tb.idCommand = std::uint32_t(button->CommandId());
    tb.fsState = TBSTATE_ENABLED;
    tb.fsStyle = TBSTYLE_BUTTON;
    if (!img.isNull()) {
        // The image lists treat black as background, while the cell made by AppendBitmap takes the
        // colour of the top-left pixel.
        m_normal.Add(img, qRgb(0, 0, 0));
        m_hot.Add(img, qRgb(0, 0, 0));
        // The index comes from the cell just stored, not from the button's position, so a button
        // without an image does not shift the later ones.
        tb.iBitmap = AppendBitmap(img);
    }
    ToolBarCtrl::AddButtons({tb});
    return nextId;
}

LRESULT TToolBar::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (msg != WM_CONTEXTMENU)
        return XToolbar::WindowProc(msg, w, l);
    // Only a bar sitting directly in a rebar has a menu; elsewhere the message ends here with 0.
    if (!dynamic_cast<ReBarCtrl*>(parentWidget()))
        return 0;
    // Sent before the menu opens, so the main window already holds this bar when a choice is made.
    if (ToolkitServices* s = Services())
        s->SendToMainWindow(res::WmBandContextTarget, 0, LPARAM(this));
    if (std::optional<Menu> menu = Resources::LoadMenu(res::IDR_TTOOLBAR))
        if (const Menu* popup = menu->GetSubMenu(0))
            ShowPopupMenu(*popup, QPoint(PointParamX(l), PointParamY(l)), kPopupRightButton, this);
    return 1;
}

// ---- TReBar ----

TReBar::TReBar(QWidget* parent, std::uint32_t style) : ReBarCtrl(parent, style) {}

TReBar::~TReBar() = default;

bool TReBar::CentreFirstBand(int width) {
    REBARBANDINFO info;
    info.fMask = RBBIM_CHILD;
    if (!GetBandInfo(0, info) || !info.hwndChild)
        return false;
    // A child 300 wide in 800 goes to x = 250. One wider than the space gets a negative x and
    // sticks out on both sides.
    info.hwndChild->move((width - info.hwndChild->width()) / 2, 0);
    return true;
}

LRESULT TReBar::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (msg == WM_NOTIFY && l) {
        auto* hdr = reinterpret_cast<NMHDR*>(l);
        if (hdr->code == TTN_NEEDTEXTA && hdr->idFrom != 0) {
            auto* info = reinterpret_cast<NMTTDISPINFO*>(l);
            // Holding the shared pointer keeps the current module alive through the look-up below,
            // even if the language changes meanwhile. Without a current module the program's own
            // is used.
            std::shared_ptr<ResourceModule> current = Resources::Current();
            const ResourceModule* module =
                current ? current.get() : Resources::ProgramModule().get();
            // An id with no string of its own (a band's designer or server button) is the
            // frame's to answer.
            if (module && !module->FindString(int(hdr->idFrom)))
                if (Window* owner = Window::FromWidget(parentWidget()))
                    return owner->SendMessage(msg, w, l);
            // The answer is an id and a module, not text. It is also given when the string is
            // missing but no owner window was found to ask.
            info->resourceId = int(hdr->idFrom);
            info->module = module;
            return 1;
        }
    }
    return ReBarCtrl::WindowProc(msg, w, l);
}

} // namespace olbem
