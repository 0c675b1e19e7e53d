/*
 * Gives property pages the themed look and lets settings pages exchange named settings with their
 * sheet. The base page takes over its controls once and stops the caption animation whenever the
 * page closes or hides. A settings page registers pointers to its members before it is
 * initialised; initialising asks the sheet to fill them and then shows them, and applying runs the
 * same path backwards.
 */
#include "workstation/toolkit/TPropertyPage.h"

#include <QHideEvent>
#include <QPaintEvent>

#include "platform/gui/ColorDialog.h"

namespace olbem {

using namespace platform::gui;

TPropertyPage::TPropertyPage(int templateId)
    : PropertyPage(templateId), XThemeBase(this, 14), m_caption(*this, *this) {
    EnableNonClient();
}

// Members are destroyed in reverse order, which would drop the caption before the control hooks;
// clearing here releases the hooks first.
TPropertyPage::~TPropertyPage() {
    m_caption.StopAnimation();
    m_substituted.clear();
}

bool TPropertyPage::OnInitDialog() {
    PropertyPage::OnInitDialog();
    UpdateData(false);
    SubstituteControls();
    return true;
}

bool TPropertyPage::OnSetActive() {
    const bool r = PropertyPage::OnSetActive();
    SubstituteControls();
    return r;
}

// Called from both OnInitDialog and OnSetActive, so the first call does the work. The flag is set
// beforehand so that a nested call returns at once.
void TPropertyPage::SubstituteControls() {
    if (m_substitutedOnce)
        return;
    m_substitutedOnce = true;
    CreateCaptionButtons();
    // The qualifier is needed: the member of the same name hides the free function.
    olbem::SubstituteControls(*this, SharedDialogFont(), m_substituted);
}

void TPropertyPage::CreateCaptionButtons() {
    m_caption.CreateCaptionButtons(1);
}

void TPropertyPage::OnOK() {
    m_caption.StopAnimation();
    PropertyPage::OnOK();
}

void TPropertyPage::OnCancel() {
    m_caption.StopAnimation();
    PropertyPage::OnCancel();
}

void TPropertyPage::PaintClient(DC& dc) {
    PaintThemedClient(dc, ClientRect(), *this, nullptr, &m_background);
}

LRESULT TPropertyPage::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (msg == WM_GETFONT)
        return LRESULT(&SharedDialogFont());
    LRESULT result = 0;
    if (m_caption.HandleDialogMessage(*this, true, msg, w, l, result))
        return result;
    return PropertyPage::WindowProc(msg, w, l);
}

void TPropertyPage::paintEvent(QPaintEvent* e) {
    PropertyPage::paintEvent(e);
    DC dc(this);
    // Translate first, because QPainter takes the clip rectangle in the current logical
    // coordinates.
    dc.Painter().translate(ClientOrigin());
    dc.Painter().setClipRect(ClientRect());
    PaintClient(dc);
}

void TPropertyPage::hideEvent(QHideEvent* e) {
    m_caption.StopAnimation();
    PropertyPage::hideEvent(e);
}

// ---- GPropPage ----

GPropPage::GPropPage(int templateId) : TPropertyPage(templateId) {}

GPropPage::~GPropPage() = default;

// The binding keeps the member's address, so the member must outlive its use by the page.
void GPropPage::BindString(const std::string& name, std::string& member) {
    auto b = std::make_unique<PropBinding>();
    b->type = 0;
    b->name = name;
    b->text = &member;
    m_bindings.push_back(std::move(b));
}

void GPropPage::BindInt(const std::string& name, int& member) {
    auto b = std::make_unique<PropBinding>();
    b->type = 1;
    b->name = name;
    b->integer = &member;
    m_bindings.push_back(std::move(b));
}

void GPropPage::BindColor(const std::string& name, int& member, int controlId) {
    auto b = std::make_unique<PropBinding>();
    b->type = 2;
    b->name = name;
    b->colour = &member;
    m_bindings.push_back(std::move(b));
    if (controlId != 0)
        m_swatches[controlId] = &member;
}

// Each binding lives on the heap, so the pointer passed to the sheet stays valid when the vector
// grows.
void GPropPage::SendBindings(std::uint32_t msg) {
    auto* sheet = dynamic_cast<Window*>(parentWidget());
    if (!sheet)
        return;
    for (auto& b : m_bindings)
        sheet->SendMessage(msg, WPARAM(b->type), LPARAM(b.get()));
}

bool GPropPage::OnInitDialog() {
    TPropertyPage::OnInitDialog();
    SendBindings(WmGetProperty);
    for (auto [id, member] : m_swatches) {
        (void)member;
        if (QWidget* w = GetDlgItem(id)) {
            SetControlStyle(w, ControlStyle(w) | SS_NOTIFY);
            w->resize(16, 16);
        }
    }
    LoadFromMembers();
    // The base class transferred data before the sheet had filled the members, so it is repeated
    // here.
    UpdateData(false);
    return true;
}

bool GPropPage::OnApply() {
    UpdateData(true);
    SaveToMembers();
    SendBindings(WmSetProperty);
    return TPropertyPage::OnApply();
}

// Writes straight into the bound member; the sheet's property set receives the colour on OnApply.
void GPropPage::PickColor(int controlId) {
    auto it = m_swatches.find(controlId);
    if (it == m_swatches.end())
        return;
    ColorDialog dialog(COLORREF(*it->second), this);
    if (dialog.DoModal() != IDOK)
        return;
    *it->second = int(dialog.GetColor());
    update();
    SetModified(true);
}

void GPropPage::paintEvent(QPaintEvent* e) {
    // Settings pages show their swatches instead of the themed client.
    PropertyPage::paintEvent(e);
    DC dc(this);
    // With a null brush, Rectangle draws an outline and leaves the fill visible.
    dc.SelectBrush(Brush::Null());
    for (auto [id, member] : m_swatches) {
        QWidget* w = GetDlgItem(id);
        if (!w)
            continue;
        QRect r = w->geometry();
        dc.FillSolidRect(r, COLORREF(*member));
        dc.Rectangle(r);
    }
}

} // namespace olbem
