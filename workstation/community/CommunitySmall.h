#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Archive.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Document.h"
#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"

// The small classes of the community: the content-less document and view of template 133,
// the note editor of the club items and a serialisable pair of integers.
namespace olbem {

class CCricheDoc : public platform::gui::Document {
public:
    // The first view archives itself; CrView keeps nothing, so nothing is stored.
    void Serialize(platform::Archive& ar) override;
};

class CrView : public platform::gui::View {
    Q_OBJECT

public:
    explicit CrView(QWidget* parent = nullptr);
    void Serialize(platform::Archive&) {}
};

// The English and Arabic notes of a club item, edited in dialog 316.
class ClubDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    explicit ClubDlg(QWidget* parent = nullptr);
    bool DoDataExchange(bool save) override;
    bool OnInitDialog() override;
    void OnOK() override;

    std::string noteEng;
    std::string noteArab;
};

class CNlist : public platform::Serializable {
    QEB_DECLARE_SERIAL(CNlist)

public:
    void Serialize(platform::Archive& ar) override;
    std::int32_t first = 0;
    std::int32_t second = 0;
};

} // namespace olbem
