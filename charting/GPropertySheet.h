#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "charting/FontDef.h"
#include "charting/resources/ResourceIds.h"
#include "platform/core/OleDate.h"
#include "platform/gui/Color.h"
#include "platform/gui/PropertySheet.h"

class QComboBox;

// The chart property sheet: one modal sheet for every chart element, which it knows only by
// the property protocol. Pages ask the sheet (0x61A get, 0x619 set, property id and value);
// the sheet asks the element, either a window (0x61B get, 0x61C set) or a Target (GetValue,
// SetValue). An object-valued property passes a pointer to an object of the page that the
// element fills (get) or reads (set): std::string for texts, LogFont for fonts, OleDate for
// dates. Without an element every answer is 0 and nothing is set.
namespace vantrel {

class Target;

enum PropertyId : unsigned {
    kPropLog = 0,
    kPropPercent = 1,
    kPropTicks = 2,
    kPropBackColor = 4,
    kPropColor = 5,
    kPropFillColor = 6,
    kPropFillBackColor = 7,
    kPropFillStyle = 8,
    kPropFont = 9,
    kPropStyle = 10,
    kPropText = 11,
    kPropTextColor = 12,
    kPropTitle = 13,
    kPropLineWidth = 15,
    kPropGridHorz = 23,
    kPropGridVert = 24,
    kPropRefDate = 25,
    kPropPenStyle = 26,
    kCapScale = 28,
    kCapLine = 29,
    kCapLayout = 30,
    kCapTitle = 32,
    kCapFiller = 33,
    kCapText = 34,
};

constexpr std::uint32_t CM_PROPGET = 0x61A;
constexpr std::uint32_t CM_PROPSET = 0x619;

// Pattern codes of the packed pen and fill styles (bits 2-9), per kind (bits 0-1): the
// platform's pen styles, its hatch codes in the order shown, and dash p with gap q as
// p + 16 q.
const std::vector<int>& PatternCodes(int kind);

class GPropertySheet : public platform::gui::PropertySheet {
    Q_OBJECT

public:
    // The element is not owned. firstPage is the page shown first.
    GPropertySheet(const std::string& caption, platform::gui::Window* target,
                   unsigned firstPage = 0);
    GPropertySheet(const std::string& caption, Target* target, unsigned firstPage = 0);
    ~GPropertySheet() override;

    // The pages the element supports, asked in the order Layout, Title, Line, Text, Scale,
    // Filler; a second call adds nothing.
    void BuildPages();
    // Builds the pages and runs the sheet with the library's resources.
    int DoModal();
    // Builds the pages and the window without running it.
    bool Create();

    long GetProperty(unsigned id, long value);
    void SetProperty(unsigned id, long value);

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

private:
    std::vector<std::unique_ptr<platform::gui::PropertyPage>> m_Pages;
    QPointer<platform::gui::Window> m_Window;
    Target* m_Target = nullptr;
    unsigned m_FirstPage = 0;
    bool m_Built = false;
};

// What every page shares: the protocol through its sheet, and the modified mark set by any
// change of its controls after it has been read in.
class GPage : public platform::gui::PropertyPage {
    Q_OBJECT

public:
    explicit GPage(int templateId) : PropertyPage(templateId) {}
    long Get(unsigned id, long value = 0);
    void Set(unsigned id, long value);
    bool OnInitDialog() final;
    void OnOK() final { Apply(); }
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

protected:
    virtual void Read() = 0;
    virtual void Apply() = 0;
    // A control's notification; the base marks the page modified.
    virtual void OnControl(int id, unsigned code);
    // A combo's choice reports as a selection change.
    void WatchCombo(int id);
    static constexpr unsigned kSelChange = 1;
    bool m_Reading = false;
};

class PropGraphLayout : public GPage {
    Q_OBJECT
public:
    PropGraphLayout() : GPage(res::IDD_PAGE_LAYOUT) {}
    int m_StyleIndex = 0;
    std::string m_Title;

protected:
    void Read() override;
    void Apply() override;
};

class PropXWnd : public GPage {
    Q_OBJECT
public:
    PropXWnd();
    std::string m_Title;
    platform::OleDate m_RefDate;

protected:
    void Read() override;
    void Apply() override;
};

class PropLine : public GPage {
    Q_OBJECT
public:
    PropLine() : GPage(res::IDD_PAGE_LINE) {}
    platform::gui::COLORREF m_Colors[2] = {0, 0}; // foreground, background
    int Kind() const { return m_Kind; }
    // The code of the pattern the combo shows, -1 when none.
    int SelectedCode() const;
    void SelectKind(int kind);

protected:
    explicit PropLine(int templateId) : GPage(templateId) {}
    void Read() override;
    void Apply() override;
    void OnControl(int id, unsigned code) override;
    // Fills the pattern combo with the kind's samples and selects the code (else the first).
    void FillPatterns(int kind, int code);
    void PickColor(int swatchId, platform::gui::COLORREF& colour);
    void ShowSwatch(int swatchId, platform::gui::COLORREF colour);
    int m_Kind = 0;
};

class PropFiller : public PropLine {
    Q_OBJECT
public:
    PropFiller() : PropLine(res::IDD_PAGE_FILLER) {}
    platform::gui::COLORREF m_Fill = 0, m_FillBack = 0;

protected:
    void Read() override;
    void Apply() override;
    void OnControl(int id, unsigned code) override;
};

class PropText : public GPage {
    Q_OBJECT
public:
    PropText() : GPage(res::IDD_PAGE_TEXT) {}
    platform::gui::COLORREF m_Color = 0;
    LogFont m_LogFont;
    std::string m_Text;
    // What a double click on the character list appends to the text.
    void AppendCharacter(int row);

protected:
    void Read() override;
    void Apply() override;
    void OnControl(int id, unsigned code) override;
    void ApplyFont();
};

class PropScale : public GPage {
    Q_OBJECT
public:
    PropScale() : GPage(res::IDD_PAGE_SCALE) {}

protected:
    void Read() override;
    void Apply() override;
};

// The characters the Text page lists: codes 32 to 127 and 160 to 255 of the Arabic code page.
std::vector<std::string> TextPageCharacters();

} // namespace vantrel
