#pragma once

#include <string>

#include "platform/gui/Dialog.h"

// The library's small modal dialogs, built from its own templates inside the resource
// switch. Values are exchanged on OK; a field that does not read as a number refuses OK.
namespace vantrel {

// A dialog of the library whose fields show its values once built; OK takes them back, and
// stays open while a field refuses.
class LibraryDialog : public platform::gui::Dialog {
public:
    using Dialog::Dialog;
    // Builds the window from the template under the resource switch.
    bool CreateFromLibrary();
    bool OnInitDialog() override;
    void OnOK() override;
};

// Indicator parameters: one or two numbers, titled "<name> Parameters".
class FuncParams : public LibraryDialog {
public:
    explicit FuncParams(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;

    std::string m_Label1 = "Period";
    std::string m_Label2; // empty: the second label and edit are hidden
    std::string m_FuncName = "Function";
    double m_Param2 = 0.1;
    double m_Param1 = 0;
};

// Fixed axis limits.
class MinMax : public LibraryDialog {
public:
    explicit MinMax(QWidget* parent = nullptr);
    bool DoDataExchange(bool save) override;

    double m_Min = 0;
    double m_Max = 0;
    int m_MinFixed = 0;
    int m_MaxFixed = 0;
};

// An angle in whole degrees.
class Angle : public LibraryDialog {
public:
    explicit Angle(QWidget* parent = nullptr);
    bool DoDataExchange(bool save) override;

    unsigned m_Angle = 0;
};

} // namespace vantrel
