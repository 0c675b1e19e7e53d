/*
 * Drives a grid view's printing and print preview through the callbacks of the print framework.
 * OnPreparePrinting settles whether the job runs and, for a preview, may change the definition and
 * reopen the query. OnBeginPrinting then builds the print job, OnPrint paints one page of it at a
 * time, and OnEndPrinting drops it. The job and layout members carry the state between these
 * calls, so the order matters. The sector list serves only the report dialog.
 */
#include "workstation/views/ViewPrinting.h"

#include <algorithm>
#include <cstdlib>

#include <QPrinter>

#include "platform/core/Text.h"
#include "platform/gui/CmdTarget.h"
#include "platform/gui/DC.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/gui/Window.h"
#include "workstation/toolkit/TList.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridPrinter.h"
#include "workstation/views/GridTimers.h"
#include "workstation/views/GridViewCore.h"
#include "workstation/views/Reports.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ZRset.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// The query has no ORDER BY, so the sectors come in whatever order the database gives them. Codes
// are read as text, and atol turns text that does not start with a number into 0.
std::vector<std::pair<std::int32_t, std::string>> ReadSectors() {
    std::vector<std::pair<std::int32_t, std::string>> sectors;
    ZRset set;
    try {
        set.Open(2, "Select Sector_Code, Eng_Name from Sectors ", 0);
    } catch (...) {
        return sectors; // no sectors table: nothing to restrict by
    }
    if (!set.IsOpen())
        return sectors;
    for (set.MoveFirst(); !set.IsEOF(); set.MoveNext()) {
        std::string code, name;
        set.GetFieldValue(0, code);
        set.GetFieldValue(1, name);
        sectors.emplace_back(static_cast<std::int32_t>(std::atol(code.c_str())),
                             platform::TrimBlanks(name));
    }
    set.Close();
    return sectors;
}

} // namespace

// Both commands capture this, so the object must stay at its address for as long as the target can
// still dispatch them.
GridPrinting::GridPrinting(Host host) : m_host(std::move(host)) {
    m_host.target.AddCommand(res::ID_FILE_PRINT, [this] { OnFilePrint(); });
    m_host.target.AddCommand(res::ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

std::string GridPrinting::PreviewTitle() const {
    return pg::Resources::LoadStringOr(res::IDS_PRINT_PREVIEW_TITLE, "Print Preview");
}

bool GridPrinting::OnPreparePrinting(pg::PrintInfo& info) {
    // For a real print of a print-only view, OnEndPrinting closes the frame, so the timer must not
    // close it in the middle of the job.
    if (m_printOnly && !info.preview)
        m_host.window->KillTimer(kCloseFrameTimer);
    if (!DoPreparePrinting(info))
        return false;
    if (!info.preview)
        return true;
    ViewDefinition& def = m_host.core.Definition();
    ReportSubject subject;
    for (const GridColumnHead& head : m_host.core.Columns(m_host.language()))
        subject.columns.emplace_back(head.label, head.field);
    // The dialog edits this copy of the order and filter, so a cancel leaves the definition as it
    // was.
    subject.order = def.orderBy;
    subject.filter = def.filter;
    RepParams dialog(subject, ReadSectors(), m_host.window);
    if (RunGridDialog(dialog) != pg::IDOK)
        return false;
    // An unchanged order and filter keep the rows already loaded. Otherwise both are stored before
    // the query opens again, and the old rows and the open core are cleared first.
    if (subject.order != def.orderBy || subject.filter != def.filter) {
        m_host.core.SetOrderBy(subject.order);
        def.filter = subject.filter;
        m_host.list().DeleteAllItems();
        m_host.core.Close();
        m_host.openQuery();
    }
    return true;
}

void GridPrinting::OnBeginPrinting(pg::DC&, pg::PrintInfo& info) {
    // Pages are measured at the printer's resolution, with 600 dpi standing in when there is no
    // printer.
    const int dpi = info.printer != nullptr ? info.printer->resolution() : 600;
    m_job = m_host.printer.MakePrintJob(dpi, info.drawRect.height(), &m_layout);
    // An empty view still prints its page of captions.
    info.maxPage = std::max(1, m_job.pageCount);
}

void GridPrinting::OnPrint(pg::DC& dc, pg::PrintInfo& info) {
    // The paint function is empty outside a job, and then the page stays blank.
    if (m_job.paintPage)
        m_job.paintPage(dc, info.currentPage, info.drawRect);
}

void GridPrinting::OnEndPrinting(pg::DC*, pg::PrintInfo& info) {
    m_job = {};
    if (!m_printOnly)
        return;
    // A preview leaves the closing to the grid printer. After a real print the close is posted,
    // not sent, so this callback returns before the frame handles it.
    if (info.preview)
        m_host.printer.ClosePrintedFrameLater();
    else if (pg::MDIChildWnd* frame = m_host.frame())
        frame->PostMessage(pg::WM_CLOSE, 0, 0);
}

} // namespace olbem
