// The main frame's bands in workspaces, the server buttons of the left rebar and the left
// rebar's fit.
#include <QPainter>

#include "platform/core/Text.h"
#include "platform/gui/Color.h"
#include "platform/gui/ReBar.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/toolkit/XToolbar.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// Puts toolbars and tickers into the frame's four rebars as bands and keeps a record for them in
// m_bands. Serialize stores those records in band order; on loading it clears the bands and
// rebuilds them through AddBand. FrameBandButtons parses server entries into one-button bars,
// which go through AddBand into rebar 1, followed by FitLeftBar. Banner bars and server buttons
// draw on the same m_nextBarId and m_nextCommandId counters, so each step must store the advanced
// value back.
constexpr std::uint32_t kGripperAlways = 0x0080; // RBBS_GRIPPERALWAYS

pg::ReBarCtrl* RebarAt(const CMainFrame& frame, int i) {
    return dynamic_cast<pg::ReBarCtrl*>(frame.GetRebar(i));
}

// A null rebar or child fails the loop condition at once, so both give -1.
int BandIndexOf(pg::ReBarCtrl* rebar, QWidget* child) {
    for (int b = 0; rebar && child && b < rebar->GetBandCount(); ++b) {
        pg::REBARBANDINFO info;
        info.fMask = pg::RBBIM_CHILD;
        rebar->GetBandInfo(b, info);
        if (info.hwndChild == child)
            return b;
    }
    return -1;
}

} // namespace

// The frame takes the record in every case, but its window is set here only when a band was really
// inserted. Index -1 appends the band after the existing ones.
void CMainFrame::AddBand(int rebar, std::unique_ptr<ReBarInfo> record, QWidget* child,
                         const std::string& text) {
    pg::ReBarCtrl* r = RebarAt(*this, rebar);
    if (r && child) {
        pg::REBARBANDINFO band;
        band.fMask =
            pg::RBBIM_STYLE | pg::RBBIM_TEXT | pg::RBBIM_CHILD | pg::RBBIM_CHILDSIZE | pg::RBBIM_ID;
        band.fStyle = kGripperAlways;
        band.text = text;
        band.hwndChild = child;
        band.cxMinChild = child->sizeHint().width();
        band.cyMinChild = child->sizeHint().height();
        // wID is unsigned, so a negative control id is turned into 0 instead of wrapping to a huge
        // number.
        band.wID = std::uint32_t(pg::ControlId(child) < 0 ? 0 : pg::ControlId(child));
        r->InsertBand(-1, band);
        r->show();
        // This pointer is the only link between a record and its band: lookups compare it with the
        // band's child, not with an index, since indexes shift.
        record->window = child;
    }
    m_bands.push_back(std::move(record));
}

// Returns the first match in band order, or null. Detaching removes the band only; the record
// stays in m_bands.
QWidget* CMainFrame::FindBandWindow(int rebar, std::int32_t kind, bool detach) {
    pg::ReBarCtrl* r = RebarAt(*this, rebar);
    if (!r)
        return nullptr;
    for (int b = 0; b < r->GetBandCount(); ++b) {
        pg::REBARBANDINFO info;
        info.fMask = pg::RBBIM_CHILD;
        r->GetBandInfo(b, info);
        for (const auto& record : m_bands)
            if (record->window == info.hwndChild && record->kind == kind) {
                // Deleting shifts the later bands down, which is harmless here because the loop
                // ends with the return.
                if (detach)
                    r->DeleteBand(b);
                return info.hwndChild;
            }
    }
    return nullptr;
}

// The archive holds, for each of the four rebars in turn, a count and then that many records. Both
// branches must keep this layout.
void CMainFrame::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        for (int i = 0; i < 4; ++i) {
            // Collected first because the count precedes the records, and bands without a storable
            // record must not be counted.
            std::vector<ReBarInfo*> stored;
            pg::ReBarCtrl* r = RebarAt(*this, i);
            for (int b = 0; r && b < r->GetBandCount(); ++b) {
                pg::REBARBANDINFO info;
                info.fMask = pg::RBBIM_CHILD;
                r->GetBandInfo(b, info);
                // The null test keeps a record without a window from matching a band without a
                // child. Server buttons are skipped because loading recreates them from parameter
                // 14.
                for (const auto& record : m_bands)
                    if (record->window && record->window == info.hwndChild &&
                        !(record->kind & kBandServerButton)) {
                        record->rect = r->BandRect(b);
                        // Only a ticker carries a font, and only one its tape reports.
                        record->hasFont = false;
                        vantrel::LogFont font;
                        if ((record->kind == kBandNewsTicker ||
                             record->kind == kBandSymbolTicker) &&
                            TickerFont(record->window, font)) {
                            record->font.SetLogFont(font);
                            record->hasFont = true;
                        }
                        stored.push_back(record.get());
                        break;
                    }
            }
            ar.WriteLong(std::int32_t(stored.size()));
            for (ReBarInfo* record : stored)
                ar.WriteObject(record);
        }
        return;
    }

    // Loading: the bands go; the frame's own bars come back by their records, the windows
    // the frame made for the others are dropped.
    QWidget* info = InformationBar();
    QWidget* tools = reinterpret_cast<QWidget*>(m_mainToolBar);
    for (int i = 0; i < 4; ++i)
        if (pg::ReBarCtrl* r = RebarAt(*this, i))
            while (r->GetBandCount() > 0)
                r->DeleteBand(0);
    // Must run before m_bands is cleared, as the records hold the window pointers. Tickers are not
    // deleted; TickerTapeWindow is asked for them again below.
    for (const auto& record : m_bands)
        if (record->window && record->window != info && record->window != tools &&
            (record->kind == kBandNamedBar || record->kind == kBandServerButton))
            record->window->deleteLater();
    m_bands.clear();
    m_bandButtons.ForgetServerButtons();
    // Both could point at bars just scheduled for deletion. The null also lets the first banner
    // bar loaded into rebar 1 become the left toolbar.
    m_leftToolBar = nullptr;
    m_bottomToolBar = nullptr;

    for (int i = 0; i < 4; ++i) {
        const std::int32_t n = ar.ReadLong();
        // A negative count is checked as 0, and the loop below then reads nothing.
        ar.CheckAvailable(std::uint64_t(std::max(n, 0)), 2);
        for (std::int32_t k = 0; k < n; ++k) {
            std::unique_ptr<ReBarInfo> record = ar.ReadOwnedObjectAs<ReBarInfo>();
            if (!record)
                throw platform::ArchiveError("null band record");
            QWidget* child = nullptr;
            std::string text;
            if (record->kind == kBandInformation) {
                child = info;
            } else if (record->kind == kBandMainToolBar) {
                child = tools;
            } else if (record->kind == kBandNewsTicker || record->kind == kBandSymbolTicker) {
                // The tape number is the distance from kBandNewsTicker, so the news ticker is 0
                // and the spacing of the two constants matters.
                child = TickerTapeWindow(record->kind - kBandNewsTicker);
                if (child && record->hasFont)
                    if (auto f = record->font.CreateFont())
                        child->setFont(*f);
            } else if (record->kind == kBandNamedBar && record->name == "$Index") {
                // Tested before the general named bar, which would look this name up as a banner.
                if (GetFrameServices().indexBar)
                    child = GetFrameServices().indexBar(*this, m_nextBarId++);
                if (child)
                    child->resize(300, 32);
            } else if (record->kind == kBandNamedBar) {
                Banner* banner = GetFrameServices().findBanner
                                     ? GetFrameServices().findBanner(record->name)
                                     : nullptr;
                if (banner) {
                    TToolBar* bar = MakeBannerBar(banner, m_nextBarId++);
                    child = bar;
                    if (i == 0 || i == 2)
                        text = record->name;
                    // In rebar 1 the first banner bar wins, while in rebar 2 the last one does.
                    if (i == 1 && !m_leftToolBar)
                        m_leftToolBar = bar;
                    if (i == 2)
                        m_bottomToolBar = bar;
                }
            }
            // A record whose window is missing stays in the list without a band.
            const std::int32_t kind = record->kind;
            // The record is empty after the move, which is why its kind was copied beforehand.
            AddBand(i, std::move(record), child, text);
            if (kind == kBandNewsTicker || kind == kBandSymbolTicker)
                StartTicker(child, kind - kBandNewsTicker);
        }
        // AddBand shows a rebar only when it inserts a band; this also covers records that found
        // no window.
        if (n > 0)
            if (QWidget* r = GetRebar(i))
                r->show();
    }
    // Added after the stored bands, so server buttons end up behind them in rebar 1.
    std::string buttons;
    if (m_app.GetParam(14, buttons))
        m_bandButtons.AddServerButtons(buttons);
    // Needed even though AddServerButton fits the bar too, since there may be no entry to add.
    FitLeftBar();
}

TToolBar* CMainFrame::MakeBannerBar(Banner* banner, int barId) {
    auto* bar = new TToolBar(this);
    bar->SetDlgCtrlID(barId);
    bar->SetOwner(this);
    // The bar announces the buttons it gives ids; those that had theirs are read here.
    std::vector<const Button*> numbered;
    for (const Button* b : banner->Buttons())
        if (b && b->CommandId() > 0)
            numbered.push_back(b);
    // Takes the first free command id and returns the next one. It must follow the loop above,
    // because afterwards old and new ids look alike.
    m_nextCommandId = bar->AddButtons(banner, m_nextCommandId);
    for (const Button* b : numbered)
        m_bandButtons.OnToolbarCommand(b);
    return bar;
}

// An entry counts only when a semicolon ends it: "a;b;" gives two entries, "a;b" only the first.
void FrameBandButtons::AddServerButtons(const std::string& entries) {
    std::size_t start = 0;
    for (std::size_t semi; (semi = entries.find(';', start)) != std::string::npos; start = semi + 1)
        AddServerButton(entries.substr(start, semi - start));
}

// A record alone is not enough; its window must still be a band of rebar 1, so a button whose band
// was removed can be added again.
bool FrameBandButtons::HasServerButton(const std::string& name) const {
    for (const auto& record : m_frame.m_bands)
        if (record->kind == kBandServerButton && record->buttonName == name && record->window &&
            BandIndexOf(RebarAt(m_frame, 1), record->window) >= 0)
            return true;
    return false;
}

QImage ServerButtonImage(const std::string& label) {
    QImage image(26, 23, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    // Plain pixels, as a small label on a button image is drawn: no smoothing into black.
    QFont font = p.font();
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // Colours are in blue-green-red order, so 0xFF0000 is blue and the 0x0000FF of the underline
    // is red.
    p.setPen(pg::ToQColor(0xFF0000)); // blue
    const QString text = QString::fromStdString(label);
    p.drawText(QRect(0, 0, 26, 23), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
    const int width = p.fontMetrics().horizontalAdvance(text);
    // The underline spans x to 25 - x inclusive. A width of 10 gives 8 to 17, ten pixels; an empty
    // label gives 13 to 12, so nothing is drawn.
    const int x = (26 - width) / 2;
    // Three pixels wide, centred on y 19.
    if (25 - x >= x)
        p.fillRect(QRect(QPoint(x, 18), QPoint(25 - x, 20)), pg::ToQColor(0x0000FF));
    return image;
}

// An entry is name'caption'target'label. Fewer than three quotes, an empty name or a name already
// shown adds nothing. Further quotes belong to the label: "A'B'C'D'E" has the label "D'E".
void FrameBandButtons::AddServerButton(const std::string& entry) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        const std::size_t quote = entry.find('\'', start);
        if (quote == std::string::npos)
            return;
        fields.push_back(entry.substr(start, quote - start));
        start = quote + 1;
    }
    fields.push_back(entry.substr(start));
    const std::string& name = fields[0];
    if (name.empty() || HasServerButton(name))
        return;
    auto button = std::make_unique<ServerButton>();
    button->name = name;
    button->caption = fields[1];
    button->target = fields[2];
    button->image = ServerButtonImage(fields[3]);
    auto* bar = new TToolBar(&m_frame);
    bar->SetDlgCtrlID(m_frame.m_nextBarId++);
    bar->SetOwner(&m_frame);
    m_frame.m_nextCommandId = bar->AddButton(button.get(), button->image, m_frame.m_nextCommandId);
    // Moving the unique_ptr leaves the object where it is, so the pointer passed to AddButton
    // stays valid.
    m_serverButtons.push_back(std::move(button));
    auto record = std::make_unique<ReBarInfo>();
    record->kind = kBandServerButton;
    record->buttonName = name;
    m_frame.AddBand(1, std::move(record), bar);
    m_frame.FitLeftBar();
}

// Gives the first band of the left rebar the height that the other bands leave over.
void CMainFrame::FitLeftBar() {
    pg::ReBarCtrl* left = RebarAt(*this, 1);
    if (!left || left->GetBandCount() == 0)
        return;
    pg::REBARBANDINFO band0;
    band0.fMask = pg::RBBIM_CHILDSIZE | pg::RBBIM_CHILD;
    left->GetBandInfo(0, band0);
    // A height of 600 with a visible bottom rebar of 40 and two further bands of 30 leaves 500. A
    // lone band gets the full height, with the bottom rebar not subtracted.
    int height = left->height();
    if (left->GetBandCount() > 1) {
        if (QWidget* bottom = GetRebar(2); bottom && bottom->isVisible())
            height -= bottom->height();
        for (int b = 1; b < left->GetBandCount(); ++b)
            height -= left->BandRect(b).height();
    }
    // The child was needed only for reading. The size mask also covers the minimum width, which
    // goes back as it was read.
    band0.fMask = pg::RBBIM_CHILDSIZE;
    // The other bands can need more than the full height, so the result is held at 0.
    band0.cyMinChild = std::max(0, height);
    left->SetBandInfo(0, band0);
}

} // namespace olbem
