#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "platform/gui/Dialog.h"

// The property dialogs of the designer's layout objects: a tool bar (banner) with its buttons
// in order and its rebar, a tool-bar button with its image, and an image with its bitmap
// file. Each edits the object it is given and writes back only on OK.
namespace olbem {

// The designer objects as the dialogs edit them; the designer implements them.
class LayoutObject {
public:
    virtual ~LayoutObject() = default;
    virtual std::string Name() const = 0;
    virtual void SetName(const std::string& name) = 0;
};

class LayoutButton : public LayoutObject {
public:
    virtual std::string ImageName() const = 0;
    virtual void SetImageName(const std::string& name) = 0;
    // The name of the view or query object the button runs; empty when none.
    virtual std::string RunsName() const = 0;
};

class LayoutBanner : public LayoutObject {
public:
    // The rebar: 0 top, 1 left, 2 bottom, 3 right.
    virtual int Alignment() const = 0;
    virtual void SetAlignment(int alignment) = 0;
    // Null outside 0 to count - 1.
    virtual LayoutButton* GetButton(int index) const = 0;
    virtual bool SetButton(int index, LayoutButton* button) = 0;
    virtual bool SetButtonCount(int count) = 0;
};

class LayoutImage : public LayoutObject {
public:
    virtual std::string File() const = 0;
    virtual void SetFile(const std::string& file) = 0;
    // The object's file chooser; false when cancelled.
    virtual bool BrowseFile(std::string& path) = 0;
};

// A bitmap file as the buttons show it, 26 x 23; a null image when the file is no bitmap.
QImage LoadButtonBitmap(const std::string& file);

class BannerDlg : public platform::gui::Dialog {
public:
    static constexpr int kTemplate = 240;
    enum Control { kName = 1167, kTop = 1172, kLeft = 1173, kBottom = 1174, kRight = 1175,
                   kButtons = 1142, kSpin = 1171, kRemove = 1031 };

    explicit BannerDlg(LayoutBanner* banner, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    // The up-down's notice: a positive delta moves the selected entry down, a negative one up.
    int OnMoveItem(int delta);
    void OnRemoveItem();
    // The list as it stands: each entry's button, in order.
    std::vector<LayoutButton*> Entries() const;
    int Selected() const;
    void Select(int index);

private:
    LayoutBanner* m_banner;
    int m_count = 0;
    int m_spinValue = 0;
};

class ButtonDlg : public platform::gui::Dialog {
public:
    static constexpr int kTemplate = 239;
    enum Control { kName = 1167, kPrompt = 1170, kImage = 1171 };

    explicit ButtonDlg(LayoutButton* button, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    LayoutButton* m_button;
};

class ImageDlg : public platform::gui::Dialog {
public:
    static constexpr int kTemplate = 238;
    enum Control { kName = 1167, kFile = 1015, kPreview = 1168, kBrowse = 1169 };

    explicit ImageDlg(LayoutImage* image, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    void OnBrowse();
    const QImage& Bitmap() const { return m_bitmap; }
    // The preview's place in the dialog's client coordinates.
    QRect PreviewRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    LayoutImage* m_image;
    QImage m_bitmap;
};

} // namespace olbem
