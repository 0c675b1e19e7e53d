#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/gui/Font.h"
#include "platform/gui/Resources.h"
#include "platform/gui/Window.h"

class QEventLoop;

// A dialog built from a resource template: controls created at their template positions
// converted from dialog units with the template's own font, each carrying its control id,
// class atom and style bits. Buttons send WM_COMMAND (id, BN_CLICKED) to the dialog; IDOK and
// IDCANCEL end it through OnOK and OnCancel.
namespace platform::gui {

class Dialog : public Window {
    Q_OBJECT

public:
    static constexpr std::uint32_t BN_CLICKED = 0;
    static constexpr std::uint32_t EN_CHANGE = 0x0300;
    static constexpr std::uint32_t STN_CLICKED = 0;

    explicit Dialog(int templateId, QWidget* parent = nullptr);
    ~Dialog() override;
    // A dialog inside another window (a property page): no window flags of its own.
    Dialog(int templateId, QWidget* parent, Qt::WindowFlags flags);

    // Builds the window from the template found in the resource chain and runs
    // OnInitDialog. False when no module has the template.
    bool Create();
    // Creates (when needed), shows and runs a nested loop until EndDialog; the result is
    // what EndDialog was given, or -1 when the template is missing.
    int DoModal();
    void EndDialog(int result);
    bool IsModalRunning() const { return m_loop != nullptr; }

    virtual bool OnInitDialog() { return true; }
    // Data exchange between the controls and the dialog's members: save true reads the
    // controls. UpdateData runs it; false when it refuses.
    virtual bool DoDataExchange(bool save) { return true; }
    bool UpdateData(bool save = true) { return DoDataExchange(save); }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    int TemplateId() const { return m_templateId; }
    // The template the dialog was built from (a copy), and its module; null before Create.
    const DialogTemplate* Template() const { return m_template.get(); }
    const ResourceModule* TemplateModule() const { return m_module; }
    const QFont& TemplateFont() const { return m_templateFont; }
    DialogBaseUnits BaseUnits() const { return m_base; }
    // The template's dialog units in pixels of this dialog's font, in client coordinates.
    QRect MapDialogRect(const DluRect& rect) const {
        return platform::gui::MapDialogRect(rect, m_base);
    }

    QWidget* GetDlgItem(int id) const { return FindControl(this, id); }
    std::string GetDlgItemText(int id) const;
    bool SetDlgItemText(int id, const std::string& text);
    // Shows or hides the controls of those ids; an id the dialog lacks is passed over.
    void ShowDlgItems(std::initializer_list<int> ids, bool show);
    bool CheckDlgButton(int id, int check);
    int IsDlgButtonChecked(int id) const;

    // Looks the template up again in the chain (after a language switch), takes the
    // caption and the control texts from it and, when it is a right-to-left template,
    // turns the dialog right-to-left with its controls mirrored. False when no template.
    bool ReloadFromTemplate();

    LRESULT DefWindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) override;

protected:
    // Makes the widget for one template item; the base makes the standard Qt widget for
    // the class. A derived dialog may return its own (themed) control instead.
    virtual QWidget* CreateControl(const ControlTemplate& item);
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Statics with SS_NOTIFY report clicks (WM_COMMAND, STN_CLICKED).
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Build(const DialogTemplate& t, const ResourceModule* module);
    void PlaceControls();
    void GiveStaticsTheirMnemonics();
    QWidget* MakeStandardControl(const ControlTemplate& item);
    static bool SetControlText(QWidget* w, const std::string& text);

    int m_templateId;
    std::unique_ptr<DialogTemplate> m_template;
    const ResourceModule* m_module = nullptr;
    QFont m_templateFont;
    DialogBaseUnits m_base;
    std::vector<QPointer<QWidget>> m_items; // one per template item, in template order
    QEventLoop* m_loop = nullptr;
    int m_result = -1;
    bool m_created = false;
};

// Where a modal dialog opens when it has not placed itself: centred over its owner's window
// (over the screen's work area without a shown owner), kept on that screen.
void CentreOverOwner(QWidget& dialog);
// Shows a created window modal to its owner (to the application without one), placed by
// CentreOverOwner unless it placed itself, and runs its loop, `loop` pointing at it meanwhile.
// Answers the result EndModal gave, -1 without one.
int RunModal(QWidget& window, QEventLoop*& loop, int& result);
void EndModal(QWidget& window, QEventLoop* loop, int& result, int value);

// The template properties each control carries (Qt dynamic properties of the widget).
// SetControlStyle changes the bits the control is known by (a themed control that draws
// itself takes BS_OWNERDRAW).
void SetControlStyle(QWidget* control, std::uint32_t style);
std::uint32_t ControlStyle(const QWidget* control);
std::uint16_t ControlAtom(const QWidget* control);
std::string ControlClassName(const QWidget* control);

} // namespace platform::gui
