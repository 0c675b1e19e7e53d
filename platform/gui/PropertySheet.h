#pragma once

#include <string>
#include <vector>

#include <QPointer>

#include "platform/gui/Dialog.h"

class QEventLoop;
class QPushButton;
class QTabBar;

// Property sheets: pages built from dialog templates under a row of tabs named by the pages'
// captions, with OK, Cancel and Apply. The pages are created with the sheet (which fits the
// largest); OK and Apply apply every page, Apply is enabled while a page says it is modified.
namespace platform::gui {

class PropertySheet;

class PropertyPage : public Dialog {
    Q_OBJECT

public:
    explicit PropertyPage(int templateId);

    // The page becomes the visible one (true lets it) or stops being it.
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive() { return true; }
    // OK or Apply: the page takes its values; the base clears the modified mark and calls
    // OnOK. False keeps the sheet open.
    virtual bool OnApply();
    // The sheet is cancelled.
    virtual void OnReset() { OnCancel(); }
    // Inside a sheet, OK and Cancel are the sheet's: the page does not end.
    void OnOK() override {}
    void OnCancel() override {}

    void SetModified(bool modified = true);
    bool IsModified() const { return m_modified; }
    PropertySheet* Sheet() const;
    // The tab's text: the template's caption.
    std::string Caption() const;

private:
    bool m_modified = false;
};

class PropertySheet : public Window {
    Q_OBJECT

public:
    static constexpr int ID_APPLY_NOW = 0x3021;

    explicit PropertySheet(const std::string& caption, QWidget* parent = nullptr);
    ~PropertySheet() override;

    // The sheet does not own its pages.
    void AddPage(PropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    PropertyPage* GetPage(int index) const;
    int GetActiveIndex() const { return m_active; }
    bool SetActivePage(int index);

    // Builds the sheet and shows its first page.
    bool Create();
    int DoModal();
    void EndDialog(int result);
    // IDOK, IDCANCEL or ID_APPLY_NOW, as if clicked.
    void PressButton(int id);
    void PageModifiedChanged();
    QTabBar* Tabs() const { return m_tabs; }

protected:
    void closeEvent(QCloseEvent* e) override;
    // After OK or Apply applied every page.
    virtual void OnApplied() {}

private:
    bool ApplyAll();
    void Layout();

    std::vector<QPointer<PropertyPage>> m_pages;
    QTabBar* m_tabs = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    int m_active = -1;
    bool m_created = false;
    QEventLoop* m_loop = nullptr;
    int m_result = -1;
};

} // namespace platform::gui
