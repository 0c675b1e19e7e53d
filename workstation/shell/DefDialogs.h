#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/PropertySheet.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TPropertyPage.h"

// The "Defaults" sheet: five settings pages over the settings table. A page reads its
// settings when the sheet is built and writes them on OK or Apply only once it has been
// shown; a write the table refuses is collected and told once, after the pages were applied.
// A number out of its range keeps the sheet open with the focus on that field.
namespace olbem {

class PropDefs;

// A settings page: control exchange helpers and the "opened" mark.
class DefPage : public GPropPage {
    Q_OBJECT

public:
    explicit DefPage(int templateId);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;
    bool Opened() const { return m_opened; }

protected:
    void ExchangeCheck(int id, int& member, bool save);
    void ExchangeText(int id, std::string& member, bool save);
    // False (focus on the field, the refusal told) for a number outside min..max.
    bool ExchangeNumber(int id, int& member, int min, int max, bool save);
    // The chosen button's position in `ids`, -1 for none.
    void ExchangeRadio(const std::vector<int>& ids, int& member, bool save);

public:
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

private:
    bool m_opened = false;
    bool m_loading = false; // the controls are being filled: no change marks the page
};

class DefVesk : public DefPage {
    Q_OBJECT

public:
    DefVesk();
    bool DoDataExchange(bool save) override;
    void SaveToMembers() override;

    int buy = 0, sell = 0, fixed = 0, sameDay = 0, orderTypes = -1, noMarketOrders = 0, pki = 0;
};

class DefGraph : public DefPage {
    Q_OBJECT

public:
    DefGraph();
    bool DoDataExchange(bool save) override;
    void SaveToMembers() override;

    int price = 0, volume = 0, axis = 0, horizontal = 0, vertical = 0;
    std::array<int, 8> pens{};
};

class PropMisc : public DefPage {
    Q_OBJECT

public:
    PropMisc();
    bool DoDataExchange(bool save) override;
    void SaveToMembers() override;
    void LoadFromMembers() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    int arabicStart = 0, autoLogin = 0, ignoreClub = 0, count = 0;
    std::string timeZone, profile, names;
    // What the controls show: the radio choice, the other profile's name, the five names.
    int choice = -1;
    std::string otherProfile;
    std::array<std::string, 5> nameEdits;
    // The edits of the five workspace names, in order.
    static constexpr std::array<int, 5> kNameControls = {
        res::IDC_PROP_MISC_NAME_1, res::IDC_PROP_MISC_NAME_2, res::IDC_PROP_MISC_NAME_3,
        res::IDC_PROP_MISC_NAME_4, res::IDC_PROP_MISC_NAME_5};
    // Run when the page is saved with Auto Login ticked.
    std::function<void()> onAutoLogin;
};

class DefPos : public DefPage {
    Q_OBJECT

public:
    DefPos();
    bool DoDataExchange(bool save) override;

    std::array<int, 6> colours{};
    int perRow = 0;
};

class DefWatch : public DefPage {
    Q_OBJECT

public:
    DefWatch();
    bool DoDataExchange(bool save) override;
    void SaveToMembers() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    int allTrades = 0, marketByPrice = 0;
};

class DefDialogs : public platform::gui::PropertySheet {
    Q_OBJECT

public:
    // The set is not owned; null leaves every page empty and writes nothing.
    DefDialogs(PropDefs* set, QWidget* parent = nullptr);
    ~DefDialogs() override;

    // The five pages are added in their order; Create or DoModal builds them.
    DefVesk& Vesk() { return *m_vesk; }
    DefGraph& Graph() { return *m_graph; }
    PropMisc& Misc() { return *m_misc; }
    DefPos& Pos() { return *m_pos; }
    DefWatch& Watch() { return *m_watch; }

    // How refusals and failed writes are told; the themed message box by default.
    using TellFn = std::function<void(const std::string&)>;
    void SetTell(TellFn tell) { m_tell = std::move(tell); }
    void Tell(const std::string& text) const;
    // The names whose writes the table refused since the last report.
    const std::vector<std::string>& FailedWrites() const { return m_failed; }

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

protected:
    void OnApplied() override;

private:
    void ReportFailedWrites();

    PropDefs* m_set;
    std::unique_ptr<DefVesk> m_vesk;
    std::unique_ptr<DefGraph> m_graph;
    std::unique_ptr<PropMisc> m_misc;
    std::unique_ptr<DefPos> m_pos;
    std::unique_ptr<DefWatch> m_watch;
    std::vector<std::string> m_failed;
    TellFn m_tell;
};

} // namespace olbem
