#pragma once

#include <functional>
#include <string>

#include "platform/gui/View.h"
#include "workstation/community/WebPageView.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TMDIChildWnd.h"

class QWebEngineProfile;
class QWebEngineView;

// The workstation's web browser: the view of the "Surfer" documents and its frame with Back,
// Forward and Home.
namespace olbem {

class NToolBar;

class Surfer : public platform::gui::View, public WebPageView {
    Q_OBJECT

public:
    // Off the record: nothing of the session (cookies, cache, history) is kept after it.
    explicit Surfer(bool offTheRecord = false, QWidget* parent = nullptr);
    ~Surfer() override;

    // The bars are the frame's; the browser shows none of its own.
    void SetBars(int, int) override {}
    // Keeps the address as the Home address and goes there. Only http and https addresses
    // are followed; another one is shown in a message box and nothing is loaded.
    void NavigateTo(const std::string& address) override;
    const std::string& Url() const { return m_url; }
    void Back();
    void Forward();
    void Home();
    QWebEngineView* Browser() const { return m_browser; }
    bool IsOffTheRecord() const { return m_offTheRecord; }

    static bool IsWebAddress(const std::string& address);
    // Where a refused address is told; the themed message box unless set.
    static void SetRefusalReporter(std::function<void(const std::string& address)> reporter);
    // The profile that keeps cookies and cache under the data root.
    static QWebEngineProfile* StoredProfile();

private:
    void OnLoadFinished(bool ok);

    QWebEngineView* m_browser = nullptr;
    std::string m_url;
    bool m_offTheRecord = false;
};

// The browser's frame: a themed child frame with the tool bar of resource 225 over the view.
class SurferFrm : public TMDIChildWnd {
    Q_OBJECT

public:
    explicit SurferFrm(QWidget* parent = nullptr);
    ~SurferFrm() override;

    // The tool bar from its resource; -1 when it cannot be made.
    int Create();
    NToolBar* BrowserBar() const { return m_bar; }
    // The whole address: it has no extension to drop.
    std::string CaptionTitle() const override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Surfer* ActiveSurfer() const;
    NToolBar* m_bar = nullptr;
};

} // namespace olbem
