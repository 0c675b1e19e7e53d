#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/Printing.h"
#include "platform/gui/ViewPrinting.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/GridCommands.h"

// A grid view's pages: Print and Print Preview over the view's rows, the report parameters
// asked before a preview.
namespace olbem {

class GridView;

class GridPrinting : public platform::gui::PrintableView {
public:
    // Adds the print commands to the view.
    explicit GridPrinting(GridView& view);

    // A view opened only to be printed: its frame closes once the job ends.
    void SetPrintOnly(bool on) { m_printOnly = on; }
    bool PrintOnly() const { return m_printOnly; }

    bool OnPreparePrinting(platform::gui::PrintInfo& info) override;
    void OnBeginPrinting(platform::gui::DC& dc, platform::gui::PrintInfo& info) override;
    void OnPrint(platform::gui::DC& dc, platform::gui::PrintInfo& info) override;
    void OnEndPrinting(platform::gui::DC* dc, platform::gui::PrintInfo& info) override;

    const PrintLayout& Layout() const { return m_layout; }

protected:
    std::string PreviewTitle() const override;

private:
    GridView& m_view;
    bool m_printOnly = false;
    PrintLayout m_layout;
    platform::gui::PrintJob m_job;
};

} // namespace olbem
