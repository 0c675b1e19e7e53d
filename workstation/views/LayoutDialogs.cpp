#include "workstation/views/LayoutDialogs.h"

#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

#include "platform/core/PathMap.h"

namespace olbem {

namespace {

using namespace platform::gui;

constexpr int kBitmapWidth = 26, kBitmapHeight = 23;

bool IsClick(std::uint32_t msg, WPARAM w, int id) {
    return msg == WM_COMMAND && ((w >> 16) & 0xFFFF) == Dialog::BN_CLICKED && int(w & 0xFFFF) == id;
}

QListWidgetItem* MakeEntry(LayoutButton* button) {
    auto* item = new QListWidgetItem(QString::fromStdString(button ? button->Name() : ""));
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(button)));
    return item;
}

LayoutButton* ButtonOf(const QListWidgetItem* item) {
    return item ? static_cast<LayoutButton*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

} // namespace

QImage LoadButtonBitmap(const std::string& file) {
    if (file.empty())
        return {};
    const std::optional<std::filesystem::path> path = platform::PathMap::ResolveOrHost(file);
    QImage image;
    if (!path || !image.load(QString::fromStdString(path->string()), "BMP"))
        return {};
    return image.scaled(kBitmapWidth, kBitmapHeight);
}

// --- BannerDlg ---

BannerDlg::BannerDlg(LayoutBanner* banner, QWidget* parent)
    : Dialog(kTemplate, parent), m_banner(banner) {}

bool BannerDlg::OnInitDialog() {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kButtons));
    if (m_banner) {
        for (int i = 0; list; ++i) {
            LayoutButton* b = m_banner->GetButton(i);
            if (b == nullptr)
                break;
            list->addItem(MakeEntry(b));
        }
        m_count = list ? list->count() : 0;
        SetDlgItemText(kName, m_banner->Name());
        const int ids[] = {kTop, kLeft, kBottom, kRight};
        const int a = m_banner->Alignment();
        if (a >= 0 && a <= 3)
            CheckDlgButton(ids[a], 1);
    }
    if (auto* spin = qobject_cast<QSpinBox*>(GetDlgItem(kSpin))) {
        spin->setRange(-1000000, 1000000);
        spin->setValue(0);
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        connect(spin, &QSpinBox::valueChanged, this, [this, spin](int value) {
            // The up arrow lowers the platform's position: a negative delta, one place up.
            const int delta = m_spinValue - value;
            m_spinValue = value;
            OnMoveItem(delta);
        });
    }
    return true;
}

int BannerDlg::Selected() const {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kButtons));
    return list ? list->currentRow() : -1;
}

void BannerDlg::Select(int index) {
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(kButtons)))
        list->setCurrentRow(index);
}

std::vector<LayoutButton*> BannerDlg::Entries() const {
    std::vector<LayoutButton*> out;
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(kButtons)))
        for (int i = 0; i < list->count(); ++i)
            out.push_back(ButtonOf(list->item(i)));
    return out;
}

int BannerDlg::OnMoveItem(int delta) {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kButtons));
    const int at = list ? list->currentRow() : -1;
    if (at < 0 || delta == 0)
        return 0;
    const int to = delta > 0 ? at + 1 : at - 1;
    if (to < 0 || to >= list->count())
        return 0;
    QListWidgetItem* item = list->takeItem(at);
    LayoutButton* button = ButtonOf(item);
    delete item;
    list->insertItem(to, MakeEntry(button));
    list->setCurrentRow(to);
    return 0;
}

void BannerDlg::OnRemoveItem() {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kButtons));
    const int at = list ? list->currentRow() : -1;
    if (at < 0)
        return;
    delete list->takeItem(at);
    --m_count;
}

void BannerDlg::OnOK() {
    if (m_banner) {
        m_banner->SetName(GetDlgItemText(kName));
        const int ids[] = {kTop, kLeft, kBottom, kRight};
        for (int a = 0; a < 4; ++a)
            if (IsDlgButtonChecked(ids[a]))
                m_banner->SetAlignment(a);
        const std::vector<LayoutButton*> entries = Entries();
        for (int i = 0; i < m_count && i < int(entries.size()); ++i)
            m_banner->SetButton(i, entries[std::size_t(i)]);
        m_banner->SetButtonCount(m_count);
    }
    Dialog::OnOK();
}

LRESULT BannerDlg::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (IsClick(msg, w, kRemove)) {
        OnRemoveItem();
        return 0;
    }
    return Dialog::WindowProc(msg, w, l);
}

// --- ButtonDlg ---

ButtonDlg::ButtonDlg(LayoutButton* button, QWidget* parent)
    : Dialog(kTemplate, parent), m_button(button) {}

bool ButtonDlg::OnInitDialog() {
    if (m_button) {
        SetDlgItemText(kName, m_button->Name());
        SetDlgItemText(kImage, m_button->ImageName());
        SetDlgItemText(kPrompt, m_button->RunsName());
    }
    return true;
}

void ButtonDlg::OnOK() {
    if (m_button) {
        m_button->SetName(GetDlgItemText(kName));
        m_button->SetImageName(GetDlgItemText(kImage));
    }
    Dialog::OnOK();
}

// --- ImageDlg ---

ImageDlg::ImageDlg(LayoutImage* image, QWidget* parent)
    : Dialog(kTemplate, parent), m_image(image) {}

bool ImageDlg::OnInitDialog() {
    if (m_image) {
        SetDlgItemText(kName, m_image->Name());
        SetDlgItemText(kFile, m_image->File());
        m_bitmap = LoadButtonBitmap(m_image->File());
    }
    return true;
}

void ImageDlg::OnBrowse() {
    if (m_image == nullptr)
        return;
    std::string path = GetDlgItemText(kFile);
    if (!m_image->BrowseFile(path))
        return;
    SetDlgItemText(kFile, path);
    m_bitmap = LoadButtonBitmap(path);
    update();
}

QRect ImageDlg::PreviewRect() const {
    QWidget* preview = GetDlgItem(kPreview);
    return preview ? preview->geometry() : QRect();
}

void ImageDlg::paintEvent(QPaintEvent* e) {
    Dialog::paintEvent(e);
    if (m_bitmap.isNull() || GetDlgItem(kPreview) == nullptr)
        return;
    // A plain copy into the preview's place, cut to it.
    QPainter p(this);
    const QRect r = PreviewRect();
    p.setClipRect(r);
    p.drawImage(r.topLeft(), m_bitmap);
}

void ImageDlg::hideEvent(QHideEvent* e) {
    Dialog::hideEvent(e);
    m_bitmap = QImage();
}

void ImageDlg::OnOK() {
    if (m_image) {
        m_image->SetName(GetDlgItemText(kName));
        m_image->SetFile(GetDlgItemText(kFile));
    }
    Dialog::OnOK();
}

LRESULT ImageDlg::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (IsClick(msg, w, kBrowse)) {
        OnBrowse();
        return 0;
    }
    return Dialog::WindowProc(msg, w, l);
}

} // namespace olbem
