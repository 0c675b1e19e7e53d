#pragma once

#include <QImage>

#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"

// The properties dialogs of the designer's objects: each edits the object it is given and
// writes back only on OK; without an object the fields stay empty and OK changes nothing.
namespace olbem::designer {

class Banner;
class Button;
class Image;
class View;

// Dialog 241: a view's name, file ("..." browses for a .sav), display and query.
class ViewDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit ViewDlg(View* view, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();

private:
    View* m_view;
};

// Dialog 240: a banner's name, rebar (Top, Left, Bottom, Right = 0..3) and its buttons in
// order, moved with the spin control and removed with "X".
class BannerDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit BannerDlg(Banner* banner, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    // A positive delta moves the selected entry one place down, a negative one up.
    int OnMoveItem(int delta);
    void OnRemoveItem();
    int EntryCount() const { return m_count; }

private:
    Banner* m_banner;
    int m_count = 0;
    int m_spinValue = 0;
};

// Dialog 239: a button's name and image name; the prompt shows the object it runs.
class ButtonDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit ButtonDlg(Button* button, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Button* m_button;
};

// Dialog 238: an image's name and bitmap file, previewed unscaled.
class ImageDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit ImageDlg(Image* image, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    const QImage& Bitmap() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void LoadBitmap(const std::string& file);
    Image* m_image;
    QImage m_bitmap;
};

} // namespace olbem::designer
