#pragma once

#include <cstdint>
#include <vector>

#include "workstation/shell/OlbemDoc.h"
#include "workstation/views/AllView.h"
#include "workstation/views/PView.h"
#include "workstation/views/PosView.h"
#include "workstation/views/SymbolViews.h"
#include "workstation/views/ZorvView.h"

// The grid template's document and view. A document opened from a file reads it before its
// view exists: the checked bytes wait for the view's first update.
namespace olbem {

class GridDocument : public COlbemDoc, public GridDefinitionSource {
public:
    void Serialize(platform::Archive& ar) override;
    bool TakeDefinition(std::vector<std::uint8_t>& bytes) override;

private:
    std::vector<std::uint8_t> m_pending;
    bool m_hasPending = false;
};

class GridDocView : public ZorvView, public DocArchiver {
public:
    GridDocView();
    void SerializeForDocument(platform::Archive& ar) override { SerializeDefinition(ar); }
};

// The full quote's: the view file, then its cells.
class FullQuoteDocView : public AllView, public DocArchiver {
public:
    FullQuoteDocView();
    void SerializeForDocument(platform::Archive& ar) override { SerializeDefinition(ar); }
};

class HistDocView : public HistView, public DocArchiver {
public:
    HistDocView();
    void SerializeForDocument(platform::Archive& ar) override { SerializeDefinition(ar); }
};

class AllOrdersDocView : public AllOrdersView, public DocArchiver {
public:
    AllOrdersDocView();
    void SerializeForDocument(platform::Archive& ar) override { SerializeDefinition(ar); }
};

// The depth view's and the trades list's, over their templates' documents.
class DepthDocView : public PView, public DocArchiver {
public:
    DepthDocView();
    void SerializeForDocument(platform::Archive& ar) override { SerializeDefinition(ar); }
};

class TradesDocView : public TradesAllView, public DocArchiver {
public:
    TradesDocView();
    void SerializeForDocument(platform::Archive& ar) override { SerializeDefinition(ar); }
};

// The position display's: the position file, and the frame rectangle a workspace saved.
class PosDocView : public PosView, public DocArchiver, public SavedFrameTaker {
public:
    void SerializeForDocument(platform::Archive& ar) override { SerializePositions(ar); }
    void SetSavedFrameRect(const QRect& rect) override;
};

} // namespace olbem
