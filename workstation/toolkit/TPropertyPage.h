#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/PropertySheet.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TD1.h"

// Themed property pages (the look of the themed dialogs) and the settings pages that bind
// named settings of the sheet's property set to their members.
namespace olbem {

// To the sheet: store the binding's member into the property set / fill it from there.
constexpr std::uint32_t WmSetProperty = res::WmSetProperty;
constexpr std::uint32_t WmGetProperty = res::WmGetProperty;

class TPropertyPage : public platform::gui::PropertyPage, public XThemeBase {
    Q_OBJECT

public:
    explicit TPropertyPage(int templateId);
    ~TPropertyPage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;
    void OnCancel() override;
    virtual void PaintClient(platform::gui::DC& dc);
    virtual void CreateCaptionButtons();
    // Once: caption buttons and the control take-over of the themed dialogs.
    virtual void SubstituteControls();

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    CaptionHost& Caption() { return m_caption; }
    bool ControlsSubstituted() const { return m_substitutedOnce; }
    std::size_t SubstitutedCount() const { return m_substituted.size(); }
    void SetAnimatedTitle(int on) { m_caption.animatedTitle = on; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    std::vector<std::unique_ptr<platform::gui::ControlHook>> m_substituted;
    CaptionHost m_caption;
    QImage m_background;
    bool m_substitutedOnce = false;
};

struct PropBinding {
    int type = 0; // 0 text, 1 integer, 2 colour
    std::string name;
    std::string* text = nullptr;
    int* integer = nullptr;
    int* colour = nullptr;
};

class GPropPage : public TPropertyPage {
    Q_OBJECT

public:
    explicit GPropPage(int templateId = 100);
    ~GPropPage() override;

    void BindString(const std::string& name, std::string& member);
    void BindInt(const std::string& name, int& member);
    // A control id other than 0 makes that control a 16 x 16 swatch of the member's colour.
    void BindColor(const std::string& name, int& member, int controlId);

    bool OnInitDialog() override;
    bool OnApply() override;
    // Opens the colour dialog on a swatch's colour; OK stores it and marks the page modified.
    void PickColor(int controlId);

    virtual void SaveToMembers() {}
    virtual void LoadFromMembers() {}
    const std::vector<std::unique_ptr<PropBinding>>& Bindings() const { return m_bindings; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void SendBindings(std::uint32_t msg);

    std::vector<std::unique_ptr<PropBinding>> m_bindings;
    std::map<int, int*> m_swatches;
};

} // namespace olbem
