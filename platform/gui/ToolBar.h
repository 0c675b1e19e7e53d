#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QMetaObject>
#include <QRegion>

#include "platform/gui/Resources.h"
#include "platform/gui/Window.h"

class QTimer;
class QToolBar;
class QWidget;

namespace platform::gui {

class CmdTarget;
class Dialog;

// A Qt tool bar from a tool-bar template: button i shows cell i of the strip (cells of the
// template's button width; the strip's top-left colour is transparent) and sends its
// command through `onCommand`. Tooltips come from the command's string in the resource
// chain, the part after its '\n' ("prompt\ntip").
QToolBar* BuildToolBar(const ToolBarTemplate& t, const QImage& strip, QWidget* parent,
                       std::function<void(std::uint32_t)> onCommand);
// Runs the update handlers of every button (enabled, checked), as frames do when idle.
void UpdateToolBar(QToolBar* bar, CmdTarget& router);

// ---- the tool-bar control ----
// Button states and styles, custom-draw stages, item states and answers keep the
// platform's values, so the bars' owners read as they were designed.
constexpr std::uint8_t TBSTATE_CHECKED = 0x01;
constexpr std::uint8_t TBSTATE_PRESSED = 0x02;
constexpr std::uint8_t TBSTATE_ENABLED = 0x04;
constexpr std::uint8_t TBSTATE_HIDDEN = 0x08;
constexpr std::uint8_t TBSTYLE_BUTTON = 0x00;
constexpr std::uint8_t TBSTYLE_SEP = 0x01;

constexpr std::uint32_t CDDS_PREPAINT = 0x00001;
constexpr std::uint32_t CDDS_POSTPAINT = 0x00002;
constexpr std::uint32_t CDDS_ITEM = 0x10000;
constexpr std::uint32_t CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr std::uint32_t CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr std::uint32_t CDIS_SELECTED = 0x0001;
constexpr std::uint32_t CDIS_DISABLED = 0x0004;
constexpr std::uint32_t CDIS_CHECKED = 0x0008;
constexpr std::uint32_t CDIS_HOT = 0x0040;
constexpr int CDRF_DODEFAULT = 0x00;
constexpr int CDRF_SKIPDEFAULT = 0x04;
constexpr int CDRF_NOTIFYPOSTPAINT = 0x10;
constexpr int CDRF_NOTIFYITEMDRAW = 0x20;

// Notification codes (negative, as the platform numbers them) and the message they ride.
constexpr std::uint32_t WM_NOTIFY = 0x004E;
constexpr int NM_CUSTOMDRAW = -12;
constexpr int TTN_NEEDTEXTA = -520;

// Image list creation flags.
constexpr std::uint32_t ILC_MASK = 0x0001;
constexpr std::uint32_t ILC_COLOR8 = 0x0008;

struct NMHDR {
    Window* hwndFrom = nullptr;
    std::uint32_t idFrom = 0;
    int code = 0;
};

// One custom-draw notification (WM_NOTIFY, lParam = this). `rc` is the item's rectangle
// (the bar's for the whole-bar stages) in the bar's coordinates; itemSpec is the command id.
struct NMTBCUSTOMDRAW {
    NMHDR hdr;
    std::uint32_t dwDrawStage = 0;
    DC* dc = nullptr;
    QRect rc;
    std::uint32_t dwItemSpec = 0;
    std::uint32_t uItemState = 0;
};

// A tool tip asking for its text (WM_NOTIFY, lParam = this; hdr.idFrom = the tool's id).
// The answer is `text`, or a string resource: `resourceId` looked up in `module` (null: the
// resource chain).
struct NMTTDISPINFO {
    NMHDR hdr;
    std::string text;
    int resourceId = 0;
    const ResourceModule* module = nullptr;
};

struct TBBUTTON {
    int iBitmap = -1; // image index, -1 for none
    std::uint32_t idCommand = 0;
    std::uint8_t fsState = TBSTATE_ENABLED;
    std::uint8_t fsStyle = TBSTYLE_BUTTON;
    std::uintptr_t dwData = 0;
    std::intptr_t iString = 0;
};

// Images of one size; with ILC_MASK each image's pixels of the mask colour are transparent,
// the mask being made once when the image is added.
class ImageList {
public:
    ImageList() = default;
    ImageList(int width, int height, std::uint32_t flags) : m_size(width, height), m_flags(flags) {}

    // The bitmap scaled to the list's size; -1 for a null bitmap. `maskColour` (0x00RRGGBB)
    // marks the transparent pixels when the list is masked.
    int Add(const QImage& bitmap, QRgb maskColour);
    int Count() const { return int(m_images.size()); }
    QSize Size() const { return m_size; }
    // The masked image (transparent where masked); a null image out of range.
    const QImage& Image(int index) const;
    // Draws the image with its top-left corner at `at`; false out of range.
    bool Draw(QPainter& p, int index, QPoint at) const;

private:
    QSize m_size{16, 15};
    std::uint32_t m_flags = 0;
    std::vector<QImage> m_images;
};

// The bitmap with every pixel equal to its top-left pixel made transparent: the mask that
// the tool bars draw their images through.
QImage MaskedByTopLeft(const QImage& bitmap);
// The bitmap's shape in one colour (the masked pixels stay transparent).
QImage Silhouette(const QImage& masked, QRgb colour);

// A tool bar that paints its buttons itself, over the platform's tool-bar model: buttons
// with image indexes, separators and hidden buttons; each paint announces itself to the
// owner with NM_CUSTOMDRAW (the whole bar, each visible item, postpaint), the owner's
// answer deciding what the bar's own drawing still does. Clicks send WM_COMMAND (id) to the
// owner; tool tips ask for their text with TTN_NEEDTEXTA.
//
// A prepaint answer with CDRF_SKIPDEFAULT skips the bar's own background (items are still
// announced when the answer asks for them).
//
// The owner is the window the notifications go to: by default the nearest Window above the
// bar, or the bar itself when it handles WM_NOTIFY (a derived bar's reflected handling).
// Reentrancy: a custom-draw handler may paint into the context it is given but must not
// add or remove buttons.
class ToolBarCtrl : public Window {
    Q_OBJECT

public:
    explicit ToolBarCtrl(QWidget* parent = nullptr);
    ~ToolBarCtrl() override;

    // TB_ADDBUTTONS: appends the buttons; true.
    bool AddButtons(const std::vector<TBBUTTON>& buttons);
    // Buttons from a template: the template's commands in order (0: a separator), button i
    // without separators using image i.
    void LoadToolBar(const ToolBarTemplate& t);
    int GetButtonCount() const { return int(m_buttons.size()); }
    const TBBUTTON* GetButton(int index) const;
    // The index of the button with the command, -1 when none.
    int CommandToIndex(std::uint32_t id) const;
    // TB_GETRECT: the rectangle of the button with that command; false when there is no
    // such button or it is hidden.
    bool GetRect(std::uint32_t id, QRect& out) const;
    bool GetItemRect(int index, QRect& out) const;
    bool HideButton(std::uint32_t id, bool hide = true);
    bool IsButtonHidden(std::uint32_t id) const;
    bool EnableButton(std::uint32_t id, bool enable = true);
    bool CheckButton(std::uint32_t id, bool check = true);
    std::uint8_t GetState(std::uint32_t id) const;

    void SetSizes(QSize button, QSize image);
    QSize ButtonSize() const { return m_buttonSize; }
    QSize ImageSize() const { return m_imageSize; }
    // The lists are the caller's; they must outlive their use by the bar (null: none).
    void SetImageList(const ImageList* list) { m_images = list; }
    void SetHotImageList(const ImageList* list) { m_hotImages = list; }
    // Bar height; 0 takes the button height.
    void SetHeight(int height);
    // Buttons stacked top to bottom (a bar docked on a side edge).
    void SetVertical(bool vertical) {
        m_vertical = vertical;
        m_layoutDirty = true;
        updateGeometry();
    }
    bool IsVertical() const { return m_vertical; }
    QSize sizeHint() const override;

    void SetOwner(Window* owner) { m_owner = owner; }
    Window* GetOwner() const;

    // The button under the point (bar coordinates), -1 when none; and the hot one.
    int HitTestButton(QPoint p) const;
    int HotItem() const { return m_hot; }
    int PressedItem() const { return m_pressed; }
    // The tool tip of the button under the point, as TTN_NEEDTEXTA answers it; empty when
    // none. The bar's own tool tips show exactly this.
    std::string ToolTipAt(QPoint p);

    // The update handlers of every button through `router` (enabled, checked), now; with
    // EnableIdleUpdate they run now, when the event loop goes idle (at once after the user's
    // input, otherwise at most every 200 ms) and every 100 ms while it is busy, repainting
    // only buttons whose state changed. Null stops it.
    void UpdateStates(CmdTarget& router);
    void EnableIdleUpdate(CmdTarget* router);

    // Hot and pressed from outside (tests, keyboard): repaints the items.
    void SetHotItem(int index);
    void SetPressedItem(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    // The bar's own drawing of an item the owner left to it.
    virtual void DrawItemDefault(DC& dc, int index, const QRect& r, std::uint32_t state);
    // Sends the notification to the bar's own handling, then (when that declines) to the
    // owner; the answer.
    int Notify(NMHDR& hdr, LPARAM l);
    // The bar's handling of its own notifications (the class library's reflection); true
    // when it answered, with `result`.
    virtual bool OnReflectedNotify(NMHDR& hdr, LPARAM l, LRESULT& result) { return false; }

private:
    void Layout() const;
    std::uint32_t ItemState(int index) const;

    std::vector<TBBUTTON> m_buttons;
    mutable std::vector<QRect> m_rects; // by button; empty for hidden ones
    mutable bool m_layoutDirty = true;
    QSize m_buttonSize{23, 22};
    QSize m_imageSize{16, 15};
    int m_height = 0;
    bool m_vertical = false;
    const ImageList* m_images = nullptr;
    const ImageList* m_hotImages = nullptr;
    Window* m_owner = nullptr;
    int m_hot = -1;
    int m_pressed = -1;
    CmdTarget* m_idleRouter = nullptr;
    QMetaObject::Connection m_idle;
    QMetaObject::Connection m_busy; // starts the clock below when the loop wakes
    QTimer* m_idleTimer = nullptr;  // child of the bar
};

// ---- dialog bars ----
// A bar built from a dialog template, living inside a frame: its controls' commands go to
// the frame (the nearest Window above it), not to the bar.
class DialogBar : public Window {
    Q_OBJECT

public:
    DialogBar(int templateId, QWidget* parent);
    ~DialogBar() override;
    // Builds the controls from the template in the resource chain; false when missing.
    bool Create();
    QWidget* GetDlgItem(int id) const;
    QSize sizeHint() const override;
    // The dialog that holds the controls; null before Create.
    Dialog* Body() const { return m_body; }

private:
    int m_templateId;
    Dialog* m_body = nullptr; // a child of the bar
};

} // namespace platform::gui
