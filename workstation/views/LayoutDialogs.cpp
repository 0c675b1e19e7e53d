/*
 * Four dialogs that edit a layout's views, banners, buttons and images through pointers they do
 * not own. OnInitDialog copies the object into the controls and OnOK copies the controls back
 * before ending the dialog; until then the object is left as it was. The edited object must
 * therefore outlive its dialog. A null object is allowed: the fields are not filled and OK stores
 * nothing.
 */
#include "workstation/views/LayoutDialogs.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/core/PathMap.h"
#include "platform/gui/CommonDialogs.h"
#include "workstation/views/DialogClicks.h"
#include "workstation/views/FileRequests.h"
#include "workstation/views/ZObj.h"

namespace olbem::designer {
namespace pg = platform::gui;

namespace {

// The item data role under which a banner list item keeps the address of its Button.
constexpr int kButtonRole = Qt::UserRole;

} // namespace

// --- ViewDlg ---

ViewDlg::ViewDlg(View* view, QWidget* parent)
    : pg::Dialog(res::IDD_VIEW_DLG, parent), m_view(view) {
    OnClicks(*this, {{res::IDC_VIEW_DLG_BROWSE, [this] { OnBrowse(); }}});
}

bool ViewDlg::OnInitDialog() {
    if (m_view) {
        SetDlgItemText(res::IDC_VIEW_DLG_NAME, m_view->name);
        SetDlgItemText(res::IDC_VIEW_DLG_FILE, m_view->file);
        SetDlgItemText(res::IDC_VIEW_DLG_QUERY, m_view->queryName);
        SetDlgItemText(res::IDC_VIEW_DLG_DISPLAY, m_view->displayName);
    }
    return true;
}

void ViewDlg::OnBrowse() {
    pg::FileDialogRequest request = FileRequest(this, true, "Save", "sav");
    // The chooser starts from the field's current text, and its answer goes back only to the
    // field. The view gets it in OnOK.
    request.fileName = GetDlgItemText(res::IDC_VIEW_DLG_FILE);
    if (auto chosen = pg::GetFileName(request))
        SetDlgItemText(res::IDC_VIEW_DLG_FILE, *chosen);
}

void ViewDlg::OnOK() {
    if (m_view) {
        m_view->name = GetDlgItemText(res::IDC_VIEW_DLG_NAME);
        m_view->file = GetDlgItemText(res::IDC_VIEW_DLG_FILE);
        m_view->queryName = GetDlgItemText(res::IDC_VIEW_DLG_QUERY);
        m_view->displayName = GetDlgItemText(res::IDC_VIEW_DLG_DISPLAY);
    }
    EndDialog(pg::IDOK);
}

// --- BannerDlg ---

BannerDlg::BannerDlg(Banner* banner, QWidget* parent)
    : pg::Dialog(res::IDD_BANNER, parent), m_banner(banner) {
    OnClicks(*this, {{res::IDC_BANNER_REMOVE, [this] { OnRemoveItem(); }}});
}

bool BannerDlg::OnInitDialog() {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_BANNER_LIST));
    if (m_banner) {
        SetDlgItemText(res::IDC_BANNER_NAME, m_banner->name);
        // The alignment is an offset from the first radio button's id, so 2 checks the third one.
        // OnOK relies on the same run of four ids.
        if (auto* radio = qobject_cast<QRadioButton*>(
                GetDlgItem(res::IDC_BANNER_FIRST_ALIGNMENT + m_banner->alignment)))
            radio->setChecked(true);
        for (int i = 0; list; ++i) {
            // Buttons are read until the first null, and m_count counts the items listed.
            Button* b = m_banner->GetButton(i);
            if (!b)
                break;
            auto* item = new QListWidgetItem(QString::fromStdString(b->name), list);
            // The item carries the Button's address as an integer and does not own it. The buttons
            // have to stay alive until OnOK turns these back into pointers.
            item->setData(kButtonRole, QVariant::fromValue(qulonglong(std::uintptr_t(b))));
            ++m_count;
        }
    }
    if (auto* spin = qobject_cast<QSpinBox*>(GetDlgItem(res::IDC_BANNER_SPIN))) {
        // The spin box serves as a pair of up and down arrows and its number means nothing in
        // itself. The wide range keeps the steps from running out at an end.
        spin->setRange(-1000000, 1000000);
        // Set before the signal is connected, so that setting it up moves no item.
        spin->setValue(0);
        connect(spin, &QSpinBox::valueChanged, this, [this](int v) {
            // Only the step since the last value matters: going from 3 to 2 gives -1 and moves the
            // selected item up.
            const int delta = v - m_spinValue;
            m_spinValue = v;
            OnMoveItem(delta);
        });
    }
    return true;
}

int BannerDlg::OnMoveItem(int delta) {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_BANNER_LIST));
    if (!list || delta == 0)
        return 0;
    const int row = list->currentRow();
    // A list can have a current row that is not selected, so both are checked.
    if (row < 0 || !list->item(row)->isSelected())
        return 0;
    // Only the sign of delta counts: a jump of 5 still moves the item one row. At either end of
    // the list nothing moves.
    const int to = delta > 0 ? row + 1 : row - 1;
    if (to < 0 || to >= list->count())
        return 0;
    // takeItem hands the item over to the caller and insertItem gives it back to the list.
    // Selecting it again lets the next step move the same item.
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(to, item);
    list->setCurrentRow(to);
    item->setSelected(true);
    return 0;
}

void BannerDlg::OnRemoveItem() {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_BANNER_LIST));
    if (!list)
        return;
    const int row = list->currentRow();
    if (row < 0 || !list->item(row)->isSelected())
        return;
    // Deletes the list item alone, not the Button it refers to. The banner keeps its buttons until
    // OnOK.
    delete list->takeItem(row);
    --m_count;
}

void BannerDlg::OnOK() {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_BANNER_LIST));
    if (m_banner) {
        m_banner->name = GetDlgItemText(res::IDC_BANNER_NAME);
        // If no radio button is checked, the banner keeps its old alignment.
        for (int i = 0; i < 4; ++i)
            if (IsDlgButtonChecked(res::IDC_BANNER_FIRST_ALIGNMENT + i))
                m_banner->alignment = i;
        // The list order becomes the banner's order. With one of four buttons removed, slots 0 to
        // 2 are written and the count becomes 3.
        for (int i = 0; list && i < m_count && i < list->count(); ++i)
            m_banner->SetButton(i, reinterpret_cast<Button*>(std::uintptr_t(
                                       list->item(i)->data(kButtonRole).toULongLong())));
        m_banner->SetButtonCount(m_count);
    }
    EndDialog(pg::IDOK);
}

// --- ButtonDlg ---

ButtonDlg::ButtonDlg(Button* button, QWidget* parent)
    : pg::Dialog(res::IDD_BUTTON_DLG, parent), m_button(button) {}

bool ButtonDlg::OnInitDialog() {
    if (m_button) {
        SetDlgItemText(res::IDC_BUTTON_DLG_NAME, m_button->name);
        SetDlgItemText(res::IDC_BUTTON_DLG_IMAGE, m_button->imageName);
        // A negative target kind leaves the prompt unfilled.
        if (m_button->targetKind >= 0)
            SetDlgItemText(res::IDC_BUTTON_DLG_PROMPT, m_button->targetName);
    }
    return true;
}

void ButtonDlg::OnOK() {
    if (m_button) {
        // Only the name and image are stored; the target shown in the prompt is not changed here.
        m_button->name = GetDlgItemText(res::IDC_BUTTON_DLG_NAME);
        m_button->imageName = GetDlgItemText(res::IDC_BUTTON_DLG_IMAGE);
    }
    EndDialog(pg::IDOK);
}

// --- ImageDlg ---

ImageDlg::ImageDlg(Image* image, QWidget* parent)
    : pg::Dialog(res::IDD_IMAGE, parent), m_image(image) {
    OnClicks(*this, {{res::IDC_IMAGE_BROWSE, [this] { OnBrowse(); }}});
}

void ImageDlg::LoadBitmap(const std::string& file) {
    // Cleared first, so an empty, unresolved or unreadable file leaves no preview instead of the
    // previous picture.
    m_bitmap = QImage();
    if (file.empty())
        return;
    const auto path = platform::PathMap::ResolveOrHost(file);
    QImage loaded;
    // Scaled to exactly 26 by 23 without keeping the proportions, so a square picture comes out
    // slightly flattened.
    if (path && loaded.load(QString::fromStdString(path->string())))
        m_bitmap = loaded.scaled(26, 23);
}

bool ImageDlg::OnInitDialog() {
    if (m_image) {
        SetDlgItemText(res::IDC_IMAGE_NAME, m_image->name);
        SetDlgItemText(res::IDC_IMAGE_FILE, m_image->file);
        LoadBitmap(m_image->file);
    }
    return true;
}

void ImageDlg::OnBrowse() {
    if (!m_image)
        return;
    // The chooser starts from what the field holds now.
    Image probe;
    // A temporary Image runs the chooser, so m_image is untouched if the user later cancels.
    probe.file = GetDlgItemText(res::IDC_IMAGE_FILE);
    std::string path;
    if (!probe.BrowseFile(path))
        return;
    SetDlgItemText(res::IDC_IMAGE_FILE, path);
    LoadBitmap(path);
    update();
}

void ImageDlg::paintEvent(QPaintEvent* e) {
    pg::Dialog::paintEvent(e);
    QWidget* preview = GetDlgItem(res::IDC_IMAGE_PREVIEW);
    if (m_bitmap.isNull() || !preview)
        return;
    QPainter p(this);
    // Painted on the dialog itself at the preview control's corner. geometry() is relative to the
    // control's parent, so this fits as long as the control is a direct child of the dialog.
    p.drawImage(preview->geometry().topLeft(), m_bitmap);
}

void ImageDlg::OnOK() {
    if (m_image) {
        m_image->name = GetDlgItemText(res::IDC_IMAGE_NAME);
        m_image->file = GetDlgItemText(res::IDC_IMAGE_FILE);
    }
    EndDialog(pg::IDOK);
}

} // namespace olbem::designer
