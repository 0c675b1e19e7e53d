#pragma once

#include <string>

#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"

// One text message with its title: read-only, or composed by the user (club messages).
namespace olbem {

class NRichView;

class TextMsg : public platform::gui::Dialog {
    Q_OBJECT

public:
    static constexpr int kRichViewId = 2000;

    explicit TextMsg(QWidget* parent = nullptr);
    ~TextMsg() override;

    int editable = 0;      // 0 reads a message, 1 composes one
    std::string text;      // RTF when taken from the view
    std::string plainText; // filled when the dialog closes with OK
    std::string title;

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    // False when the text is empty.
    bool GetText(std::string& out) const;

    NRichView* RichView() const { return m_richView; }

private:
    NRichView* m_richView = nullptr;
};

} // namespace olbem
