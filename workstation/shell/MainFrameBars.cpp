// The main frame's bars: the four rebars, the information bar and the main tool bar.
#include <QFont>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QVBoxLayout>

#include "platform/gui/Color.h"
#include "platform/gui/Resources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/toolkit/XToolbar.h"

namespace olbem {

namespace {

constexpr int kMainToolBarId = 59392, kRebarId = 59396;

} // namespace

bool CMainFrame::CreateBars() {
    auto* box = qobject_cast<QVBoxLayout*>(layout());

    // The information bar: the dialog bar of the frame's state items.
    auto* info = new platform::gui::DialogBar(res::IDD_STATE, this);
    info->SetDlgCtrlID(kInformationBar);
    if (!info->Create()) {
        delete info;
        return false;
    }
    info->resize(info->sizeHint());

    // The main tool bar: 32 x 32 buttons of 24 x 24 cells; its clicks are the frame's.
    const platform::gui::ToolBarTemplate* t =
        platform::gui::Resources::FindToolBar(res::IDR_MAINFRAME);
    if (!t) {
        delete info;
        return false;
    }
    auto* bar = new XToolbar(this);
    bar->SetDlgCtrlID(kMainToolBarId);
    bar->SetOwner(this);
    bar->SetSizes(32, 32, 24, 24);
    bar->LoadToolBar(*t);
    bar->SetHeight(34);
    if (!bar->LoadButtonBitmaps(res::IDB_BITMAP3)) {
        delete info;
        delete bar;
        return false;
    }
    m_mainToolBar = bar;
    // Its buttons follow the commands' update rules while the loop is idle.
    bar->EnableIdleUpdate(this);

    // Rebars 0 top, 1 left, 2 bottom, 3 right, in the ribbon colour; a rebar shows once it
    // has bands. The top one sits under the menu bar, the bottom one over the status bar.
    const QColor ribbon = platform::gui::ToQColor(GetColor(kSlotRibbonBg));
    for (int i = 0; i < 4; ++i) {
        auto* rebar = new TReBar(this);
        rebar->SetDlgCtrlID(kRebarId);
        rebar->SetBkColor(ribbon);
        rebar->hide();
        m_rebars[std::size_t(i)] = rebar;
    }
    if (box) {
        // The left and right rebars beside the document area.
        const int at = box->indexOf(MdiArea());
        if (at >= 0) {
            box->removeWidget(MdiArea());
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            row->addWidget(m_rebars[1]);
            row->addWidget(MdiArea(), 1);
            row->addWidget(m_rebars[3]);
            box->insertLayout(at, row, 1);
        }
        box->insertWidget(0, m_rebars[0]);
        const int status = m_statusBar ? box->indexOf(m_statusBar) : -1;
        box->insertWidget(status < 0 ? box->count() : status, m_rebars[2]);
    }

    // Band 0 the information bar, band 1 the main tool bar at the same height.
    auto* top = static_cast<TReBar*>(m_rebars[0].data());
    platform::gui::REBARBANDINFO band;
    band.fMask = platform::gui::RBBIM_STYLE | platform::gui::RBBIM_TEXT |
                 platform::gui::RBBIM_CHILD | platform::gui::RBBIM_CHILDSIZE |
                 platform::gui::RBBIM_ID;
    band.hwndChild = info;
    band.cxMinChild = info->width();
    band.cyMinChild = std::max(info->height(), 34);
    band.wID = 0;
    top->InsertBand(-1, band);
    AddBandRecord("State", kBandInformation, info);

    band.fStyle = platform::gui::RBBS_NOGRIPPER;
    band.hwndChild = bar;
    band.cxMinChild = bar->sizeHint().width();
    band.wID = 1;
    top->InsertBand(-1, band);
    AddBandRecord("Toolbar", kBandMainToolBar, bar);
    top->show();
    return true;
}

void CMainFrame::ApplyInformationBarFont() {
    if (m_barFontSet)
        return;
    QWidget* bar = InformationBar();
    if (!bar)
        return;
    m_barFontSet = true;
    QFont font("Arial");
    font.setPointSizeF(8.5);
    bar->setFont(font);
    for (QWidget* w : bar->findChildren<QWidget*>())
        w->setFont(font);
}

void CMainFrame::AddBandRecord(const std::string& name, std::int32_t kind, QWidget* window) {
    auto record = std::make_unique<ReBarInfo>();
    record->name = name;
    record->kind = kind;
    record->window = window;
    m_bands.push_back(std::move(record));
}

} // namespace olbem
