#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <QImage>
#include <QRegion>

#include "platform/gui/ReBar.h"
#include "platform/gui/ToolBar.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/toolkit/XThemeBase.h"

// The themed bars: tool bars that paint every button from per-button bitmaps on the theme's
// ribbon colour, the designer's banners as tool bars, and the rebar that holds them.
namespace olbem {

// Ribbon background when the theme has no RibbonBg (slot 23): RGB(253, 207, 135).
constexpr platform::gui::COLORREF kRibbonFallback = 0x87CFFD;
constexpr platform::gui::COLORREF kPressedFill = 0x0000FF; // red
constexpr platform::gui::COLORREF kHotFill = 0x59BFFF;     // RGB(255, 191, 89)

// A tool bar drawing each button itself: the state fill (pressed red, hot orange, else the
// ribbon colour) and the button's bitmap through its mask, stretched over the item while
// pressed, in light greys while disabled. Each button has two bitmap variants; a command's chosen
// variant shows from the next repaint.
//
// Bitmaps are indexed by the button's own image index (as TB_ADDBUTTONS gave it; -1: none).
// The mask of each bitmap (pixels of its top-left colour are background) is made once, when
// the bitmap is stored, and kept beside it.
class XToolbar : public platform::gui::ToolBarCtrl, public XThemeBase {
    Q_OBJECT

public:
    explicit XToolbar(QWidget* parent = nullptr);
    ~XToolbar() override;

    void SetSizes(int buttonWidth, int buttonHeight, int imageWidth, int imageHeight);
    // Once per bar: cuts the bitmap resource into cells of the image size, variant 0 at
    // index 0, 1, 2 ...; false when the strip was loaded before or the bitmap is missing.
    bool LoadButtonBitmaps(int bitmapId);
    // False for a variant of 2 or more, a command without a button or image index, or a
    // null bitmap; then nothing changes.
    bool SetButtonBitmap(std::uint32_t id, int variant, const QImage& bitmap);
    // 0 for a variant above 1; else the command's variant, 1.
    int SelectButtonBitmap(std::uint32_t id, int variant);
    int VariantOf(std::uint32_t id) const;
    // Bitmaps stored in a variant (null entries included).
    int BitmapCount(int variant) const;
    const QImage& Bitmap(int variant, int index) const;
    bool StripLoaded() const { return m_stripLoaded; }
    // The items drawn in the last paint.
    const QRegion& PaintedRegion() const { return m_painted; }
    platform::gui::COLORREF Background() const;
    // Help finds topics by the command of the button under the pointer.
    bool HasButtonTopics() const override { return true; }

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

protected:
    bool OnReflectedNotify(platform::gui::NMHDR& hdr, platform::gui::LPARAM l,
                           platform::gui::LRESULT& result) override;
    // Appends a bitmap to variant 0 (the designer bars); its index.
    int AppendBitmap(const QImage& bitmap);

private:
    struct Cell {
        QImage bitmap;   // as given
        QImage masked;   // transparent where the mask says background
        QImage greyed;   // the masked image in light greys, for disabled buttons
        QImage restTile; // the item at rest: the image on its fill, made at first use
        QColor restBackground;
    };
    static Cell MakeCell(const QImage& bitmap);
    int CustomDraw(platform::gui::NMTBCUSTOMDRAW& cd);

    std::array<std::vector<Cell>, 2> m_variants;
    std::map<std::uint32_t, int> m_variantOf;
    QRegion m_painted;
    std::vector<QRect> m_paintedRects; // this paint's items, made a region at postpaint
    QColor m_paintBackground;          // the ribbon colour, read at each prepaint
    bool m_stripLoaded = false;
};

// A tool bar of the designer's banner buttons, in 40 x 30 buttons with 26 x 23 images.
// Each button draws the image it came with (its array position), so a button without an
// image leaves the later ones their own.
class TToolBar : public XToolbar {
    Q_OBJECT

public:
    explicit TToolBar(QWidget* parent = nullptr);
    ~TToolBar() override;

    // One button per Button of the banner, in order; a Button without a command gets
    // `nextId` (announced to the main window with WmToolbarCommand). The next free id.
    int AddButtons(Banner* banner, int nextId);
    // The same for one Button; a null `image` asks the Button for its own.
    int AddButton(Button* button, const QImage& image, int nextId);

    const platform::gui::ImageList& Images() const { return m_normal; }

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

private:
    void PrepareForButtons();

    platform::gui::ImageList m_normal;
    platform::gui::ImageList m_hot;
    bool m_prepared = false;
};

// The rebar of the themed frames: tool tips read the string of the tool's id from the
// current language's resources, so they follow a language switch.
class TReBar : public platform::gui::ReBarCtrl {
    Q_OBJECT

public:
    explicit TReBar(QWidget* parent = nullptr, std::uint32_t style = platform::gui::RBS_AUTOSIZE |
                                                                     platform::gui::RBS_VARHEIGHT);
    ~TReBar() override;

    // Moves band 0's child to x = (width - child width) / 2, y = 0; false without a band.
    bool CentreFirstBand(int width);

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
};

} // namespace olbem
