#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/XThemeBase.h"
#include "workstation/views/ConditionBuilder.h"

// The condition helper (dialog 137): single conditions picked from the view's columns,
// combined into "or" terms joined by "and", and the full condition sent to the view.
namespace olbem {

class CondHelp : public platform::gui::Dialog, public HelpBase {
    Q_OBJECT

public:
    // Owned by the view, which deletes it; made without a parent window.
    explicit CondHelp(platform::gui::Window* view);

    bool OnInitDialog() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    // OK and Cancel only hide the helper; its lists stay until Clear.
    void OnOK() override { hide(); }
    void OnCancel() override { hide(); }

    // Appends a column (kept sorted) with its value class; its index.
    int AddColumn(const std::string& name, int valueClass);
    void SetCondition(const std::string& text);
    // The text Apply sent last; the view's message points at it.
    const std::string& AppliedText() const { return m_applied; }
    const ConditionBuilder& Builder() const { return m_builder; }

    // The folder whose "*.lst" files the selection picker lists.
    void SetListFolder(std::filesystem::path folder) { m_listFolder = std::move(folder); }
    // Runs the selection picker; on OK applies the chosen name to the full condition.
    void OnSelections();

    // Input errors go here; the default shows the themed message box.
    using Reporter = std::function<void(const std::string& text, const std::string& caption)>;
    void SetReporter(Reporter reporter) { m_report = std::move(reporter); }
    // Answers the selection picker in tests; null runs it modally.
    using Picker = std::function<int(class MList&)>;
    void SetPicker(Picker picker) { m_picker = std::move(picker); }

private:
    void OnCommand(int id, int code);
    void OnOperatorChanged();
    void OnPushSingle();
    void RefillLists();
    void Rebuild();
    int Selected(int listId) const;

    platform::gui::Window* m_view;
    ConditionBuilder m_builder;
    std::string m_applied;
    std::filesystem::path m_listFolder;
    Reporter m_report;
    Picker m_picker;
};

// The symbol-list picker (dialog 191): one combo box of list names; its text is the result.
class MList : public platform::gui::Dialog {
    Q_OBJECT

public:
    MList(std::vector<std::string> names, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    const std::string& Result() const { return m_result; }
    void SetResultText(const std::string& text);

private:
    std::vector<std::string> m_names;
    std::string m_result;
};

// The names of the "*.lst" files in `folder`, everything from the first '.' cut, sorted.
std::vector<std::string> ListFile(const std::filesystem::path& folder);

} // namespace olbem
