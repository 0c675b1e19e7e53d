#include "workstation/views/GridToolWindows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>

#include "charting/FontDef.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Messages.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/TList.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {

using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

constexpr std::uint32_t kCmdColourPalette = res::ID_DATABASE_COLORS;

LRESULT Send(GridView* view, std::uint32_t msg, WPARAM w, LPARAM l) {
    return view != nullptr ? view->SendMessage(msg, w, l) : 0;
}

bool Clicked(std::uint32_t msg, WPARAM w) {
    return msg == platform::gui::WM_COMMAND && ((w >> 16) & 0xFFFF) == 0; // BN_CLICKED, STN_CLICKED
}

void ShowColourPalette() {
    if (ToolkitServices* services = GetToolkitServices())
        services->SendToMainWindow(platform::gui::WM_COMMAND, kCmdColourPalette, 0);
}

} // namespace

// The window's "KovColor" target: the swatch under the pointer decides.
class VisualsWindow::ColourTarget : public platform::gui::DropTarget {
public:
    explicit ColourTarget(VisualsWindow& owner) : m_owner(owner) {}
    int OnDragOver(platform::gui::Window*, const platform::gui::DataObject& data, std::uint32_t,
                   QPoint point) override {
        return DropValue32(data, kKovColor) && m_owner.SwatchAt(point) != 0
                   ? platform::gui::DROPEFFECT_COPY
                   : platform::gui::DROPEFFECT_NONE;
    }
    bool OnDrop(platform::gui::Window*, const platform::gui::DataObject& data, int,
                QPoint point) override {
        const std::optional<std::uint32_t> colour = DropValue32(data, kKovColor);
        return colour && m_owner.DropColour(point, *colour);
    }

private:
    VisualsWindow& m_owner;
};

VisualsWindow::VisualsWindow(int templateId, std::vector<DragHandle> handles,
                             std::vector<Swatch> swatches)
    : Dialog(templateId, nullptr), m_handles(std::move(handles)), m_swatches(std::move(swatches)),
      m_target(std::make_unique<ColourTarget>(*this)) {}

GridView* VisualsWindow::BoundView() const {
    return m_view.data();
}

VisualsWindow::~VisualsWindow() {
    m_target->Revoke();
}

bool VisualsWindow::OnInitDialog() {
    for (const DragHandle& h : m_handles)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(h.control))) {
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Raised);
            label->setAlignment(Qt::AlignCenter);
            label->setCursor(Qt::OpenHandCursor);
            if (h.tip != nullptr && *h.tip != '\0')
                label->setToolTip(QString::fromUtf8(h.tip));
            label->installEventFilter(this);
        }
    for (const Swatch& s : m_swatches)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(s.control)))
            label->setFrameShape(QFrame::Box);
    m_target->Register(this);
    EnableControls(false);
    RepaintSwatches();
    return true;
}

void VisualsWindow::EnableControls(bool bound) {
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int id = platform::gui::ControlId(w);
        if (id > 0 && id != platform::gui::IDOK && id != platform::gui::IDCANCEL)
            w->setEnabled(bound);
    }
}

void VisualsWindow::RepaintSwatches() {
    for (const Swatch& s : m_swatches) {
        auto* label = qobject_cast<QLabel*>(GetDlgItem(s.control));
        if (label == nullptr)
            continue;
        std::uint32_t colour = 0;
        const bool shown = SwatchColour(s.control, colour);
        label->setAutoFillBackground(shown);
        QPalette p = palette();
        if (shown)
            p.setColor(QPalette::Window, platform::gui::ToQColor(colour));
        label->setPalette(p);
        label->update();
    }
}

int VisualsWindow::SwatchAt(const QPoint& point) const {
    for (const Swatch& s : m_swatches) {
        QWidget* w = GetDlgItem(s.control);
        if (w != nullptr && w->isVisible() && w->geometry().contains(point))
            return s.control;
    }
    return 0;
}

bool VisualsWindow::DropColour(const QPoint& point, std::uint32_t colour) {
    const int control = SwatchAt(point);
    if (control == 0 || !m_view)
        return false;
    for (const Swatch& s : m_swatches)
        if (s.control == control) {
            OnColourDropped(s, colour);
            RepaintSwatches();
            return true;
        }
    return false;
}

HandleDrag VisualsWindow::PrepareDrag(const DragHandle& handle) {
    return DragData(handle);
}

bool VisualsWindow::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    const int id = w != nullptr ? platform::gui::ControlId(w) : 0;
    std::size_t index = m_handles.size();
    for (std::size_t i = 0; i < m_handles.size(); ++i)
        if (m_handles[i].control == id)
            index = i;
    if (index < m_handles.size() && m_view) {
        // Only the mouse cases below read it as a mouse event.
        auto* m = dynamic_cast<QMouseEvent*>(e);
        switch (m ? e->type() : QEvent::None) {
        case QEvent::MouseButtonPress:
            if (m->button() == Qt::LeftButton) {
                m_pressed = static_cast<int>(index);
                m_pressedRect = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
            }
            break;
        case QEvent::MouseMove:
            // The drag starts once the pointer leaves the handle.
            if (m_pressed >= 0 && (m->buttons() & Qt::LeftButton) &&
                !m_pressedRect.contains(m->globalPosition().toPoint())) {
                const HandleDrag drag = PrepareDrag(m_handles[static_cast<std::size_t>(m_pressed)]);
                m_pressed = -1;
                QMimeData* data = platform::gui::MakeDragData(
                    {{platform::gui::RegisterClipboardFormat(drag.format), drag.bytes}});
                platform::gui::DoDragDrop(data, platform::gui::DROPEFFECT_COPY, this);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            m_pressed = -1;
            break;
        default:
            break;
        }
    }
    return Dialog::eventFilter(watched, e);
}

// ---- Column Visuals ----

ColVisuals::ColVisuals()
    : VisualsWindow(
          kTemplate, ColumnVisualsHandles(),
          {{kBackSwatch, res::ID_COLUMNS_BACKGROUND}, {kTextSwatch, res::ID_COLUMNS_FOREGROUND}}) {}

bool ColVisuals::OnInitDialog() {
    VisualsWindow::OnInitDialog();
    m_types = new QButtonGroup(this);
    m_aligns = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(kTypeButtons[i])))
            m_types->addButton(b, i);
        if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(kAlignButtons[i])))
            m_aligns->addButton(b, i);
    }
    for (int id : {kFormula, kFormulaLabel})
        if (QWidget* c = GetDlgItem(id))
            c->hide();
    return true;
}

const ColumnDef* ColVisuals::Column() const {
    return m_view ? FindColumnDef(m_view->Core().Definition().columns, m_column) : nullptr;
}

void ColVisuals::BindColumn(GridView* view, const ColumnDef* column) {
    Create();
    m_view = view;
    m_column = column != nullptr ? column->m_id : -1;
    Refresh();
}

bool ColVisuals::DetachView(GridView* view) {
    if (view == nullptr || m_view.data() != view)
        return false;
    m_view = nullptr;
    m_column = -1;
    Refresh();
    return true;
}

void ColVisuals::Refresh() {
    const ColumnDef* def = Column();
    EnableControls(def != nullptr);
    if (def != nullptr) {
        if (QAbstractButton* b = m_types->button(def->GetNumberKind()))
            b->setChecked(true);
        if (QAbstractButton* b = m_aligns->button(def->m_alignment))
            b->setChecked(true);
        CheckDlgButton(kTick, def->m_tick ? 1 : 0);
        CheckDlgButton(kNoTranslate, def->m_noTranslate ? 1 : 0);
        CheckDlgButton(kUseMono, def->m_useMono ? 1 : 0);
        SetDlgItemText(kHeader, def->GetLabel(-1));
        m_computed = !def->m_field.empty() && def->m_field.front() == '&';
        std::string suffix;
        if (m_computed)
            SetDlgItemText(kFormula, def->m_field);
        else
            suffix = "(" + def->m_field + ")";
        for (int id : {kFormula, kFormulaLabel})
            if (QWidget* c = GetDlgItem(id))
                c->setVisible(m_computed);
        const std::string caption = GetWindowText();
        const std::size_t dash = caption.find('-');
        SetWindowText((dash == std::string::npos ? caption : caption.substr(0, dash + 1)) + suffix);
    }
    RepaintSwatches();
}

bool ColVisuals::SwatchColour(int control, std::uint32_t& colour) const {
    const ColumnDef* def = Column();
    if (def == nullptr)
        return false;
    colour = control == kBackSwatch ? def->m_backColor : def->m_textColor;
    return true;
}

void ColVisuals::SendCommand(std::uint32_t command) {
    Send(m_view.data(), platform::gui::WM_COMMAND, command, 0);
    Refresh();
}

void ColVisuals::SendEdit(int part, const std::string& text) {
    // In this process: the view reads the text during the call.
    Send(m_view.data(), kWmColumnDefEdited, WPARAM(m_column + 256 * part),
         reinterpret_cast<LPARAM>(&text));
}

LRESULT ColVisuals::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (!Clicked(msg, w))
        return VisualsWindow::WindowProc(msg, w, l);
    const int id = int(w & 0xFFFF);
    if (id == kBackSwatch || id == kTextSwatch) {
        ShowColourPalette();
        return 0;
    }
    const ColumnDef* def = Column();
    if (def == nullptr)
        return VisualsWindow::WindowProc(msg, w, l);
    static constexpr std::uint32_t types[4] = {res::ID_COLUMNS_TYPE_TEXT, 32886,
                                               res::ID_COLUMNS_TYPE_DOUBLE, 32888};
    static constexpr std::uint32_t aligns[4] = {32864, res::ID_COLUMNS_ALIGNMENT_LEFT,
                                                res::ID_COLUMNS_ALIGNMENT_CENTER,
                                                res::ID_COLUMNS_ALIGNMENT_RIGHT};
    for (int i = 0; i < 4; ++i) {
        if (id == kTypeButtons[i]) {
            SendCommand(types[i]);
            return 0;
        }
        if (id == kAlignButtons[i]) {
            SendCommand(aligns[i]);
            return 0;
        }
    }
    switch (id) {
    case kTick:
        SendCommand(res::ID_COLUMNS_TICK);
        return 0;
    case kNoTranslate:
        SendCommand(res::ID_COLUMNS_NOTRANSLATE);
        return 0;
    case kUseMono:
        SendCommand(res::ID_COLUMNS_USE_MONO);
        return 0;
    case kFormat: {
        const char kind = FormatKindOfType(def->m_type);
        std::string format;
        if (RunFormatChooser(kind, def->m_format, format, this))
            SendEdit(0, format);
        Refresh();
        return 0;
    }
    case kUpdate: {
        const std::string header = GetDlgItemText(kHeader);
        const std::string formula = GetDlgItemText(kFormula);
        const bool computed = m_computed;
        if (header != def->GetLabel(-1))
            SendEdit(1, header);
        def = Column();
        if (def != nullptr && computed && formula != def->m_field)
            SendEdit(2, formula);
        Refresh();
        return 0;
    }
    default:
        return VisualsWindow::WindowProc(msg, w, l);
    }
}

void ColVisuals::OnColourDropped(const Swatch& swatch, std::uint32_t colour) {
    Send(m_view.data(), kWmSetVisualAttribute, WPARAM(swatch.code) * 256 + WPARAM(m_column),
         LPARAM(colour));
}

HandleDrag ColVisuals::DragData(const DragHandle& handle) {
    const ColumnDef* def = Column();
    if (def == nullptr)
        return HandlePayload(handle, 0, 0);
    // The view puts the column, at its width, into the drag buffer the drop reads.
    if ((handle.groups & 0x0F) != 0)
        Send(m_view.data(), kMsgColumnVisuals, 0, reinterpret_cast<LPARAM>(def));
    return HandlePayload(handle, def->m_backColor, def->m_textColor);
}

// ---- List Visuals ----

ListVisuals::ListVisuals()
    : VisualsWindow(kTemplate, ListVisualsHandles(),
                    {{1352, res::ID_MAIN_LIST_MONOCOLORS_BG1},
                     {1353, 32902},
                     {1354, res::ID_MAIN_LIST_MONOCOLORS_FG},
                     {1355, res::ID_MAIN_LIST_LINECOLOR},
                     {1350, res::ID_MAIN_LIST_COLCOLORS_EVEN},
                     {1351, res::ID_MAIN_LIST_COLCOLORS_ODD}}) {}

bool ListVisuals::OnInitDialog() {
    VisualsWindow::OnInitDialog();
    if (auto* spin = qobject_cast<QSpinBox*>(GetDlgItem(kSpin))) {
        spin->setRange(0, 10);
        spin->setValue(m_spinPosition);
        connect(spin, &QSpinBox::valueChanged, this, [this](int value) {
            if (m_refreshing || !m_view || value == m_spinPosition)
                return;
            const std::uint32_t command =
                value > m_spinPosition ? res::ID_FONT_FONTBIGGER : res::ID_FONT_FONTSMALLER;
            m_spinPosition = value;
            Send(m_view.data(), platform::gui::WM_COMMAND, command, 0);
        });
    }
    return true;
}

TList* ListVisuals::List() const {
    return m_view ? &m_view->List() : nullptr;
}

void ListVisuals::BindList(GridView* view) {
    Create();
    // The view bound before drops its marker, also when it is bound again.
    if (m_view)
        Send(m_view.data(), kWmListVisuals, 0, 0);
    m_view = view;
    Refresh();
}

bool ListVisuals::ReleaseTarget(GridView* view) {
    if (view == nullptr || m_view.data() != view)
        return false;
    m_view = nullptr;
    Refresh();
    return true;
}

void ListVisuals::Release() {
    if (m_view)
        Send(m_view.data(), kWmListVisuals, 0, 0);
    m_view = nullptr;
    Refresh();
    hide();
}

void ListVisuals::Refresh() {
    TList* list = List();
    EnableControls(list != nullptr);
    if (list != nullptr) {
        TListVisuals v;
        list->GetVisuals(v);
        CheckDlgButton(kMono, v.ownColors ? 1 : 0);
        CheckDlgButton(kShowVert, v.verticalLines ? 1 : 0);
        CheckDlgButton(kShowLine, v.horizontalLines ? 1 : 0);
        CheckDlgButton(kHeaderFixed, list->IsHeaderOwnFont() ? 1 : 0);
        for (int i = 0; i < 2; ++i)
            m_columnColour[i] = static_cast<std::uint32_t>(
                Send(m_view.data(), kWmListVisuals, res::ID_MAIN_LIST_COLCOLORS_EVEN + i, 0));
        CheckDlgButton(kFixed,
                       Send(m_view.data(), kWmListVisuals, res::ID_COND_FIX, 0) != 0 ? 1 : 0);
        CheckDlgButton(kBackground,
                       Send(m_view.data(), kWmListVisuals, res::ID_MAIN_SETBG, 0) != 0 ? 1 : 0);
        SetDlgItemText(kFontName, list->font().family().toStdString());
        m_refreshing = true;
        m_spinPosition = 5;
        if (auto* spin = qobject_cast<QSpinBox*>(GetDlgItem(kSpin)))
            spin->setValue(m_spinPosition);
        m_refreshing = false;
    }
    RepaintSwatches();
}

bool ListVisuals::SwatchColour(int control, std::uint32_t& colour) const {
    TList* list = List();
    if (list == nullptr)
        return false;
    TListVisuals v;
    list->GetVisuals(v);
    switch (control) {
    case 1350:
    case 1351:
        colour = m_columnColour[control - 1350];
        return true;
    case 1352:
        colour = v.background;
        return true;
    case 1353:
        colour = v.background2;
        return true;
    case 1354:
        colour = v.text;
        return true;
    case 1355:
        colour = v.grid;
        return true;
    default:
        return false;
    }
}

void ListVisuals::ChooseFont() {
    TList* list = List();
    if (list == nullptr)
        return;
    const std::optional<QFont> chosen = platform::gui::ChooseFont(list->font(), this);
    if (!chosen)
        return;
    vantrel::LogFont font;
    const int pixels =
        chosen->pixelSize() > 0
            ? chosen->pixelSize()
            : (chosen->pointSize() * (logicalDpiY() > 0 ? logicalDpiY() : 96) + 36) / 72;
    font.height = -pixels;
    font.weight = chosen->bold() ? 700 : 400;
    font.italic = chosen->italic() ? 1 : 0;
    font.underline = chosen->underline() ? 1 : 0;
    font.strikeOut = chosen->strikeOut() ? 1 : 0;
    font.faceName = chosen->family().toStdString().substr(0, vantrel::LogFont::kMaxFaceChars);
    Send(m_view.data(), kWmSetVisualAttribute, 0x800800, reinterpret_cast<LPARAM>(&font));
    if (TList* now = List())
        SetDlgItemText(kFontName, now->font().family().toStdString());
}

LRESULT ListVisuals::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (!Clicked(msg, w))
        return VisualsWindow::WindowProc(msg, w, l);
    const int id = int(w & 0xFFFF);
    switch (id) {
    case 1350:
    case 1351:
    case 1352:
    case 1354:
    case 1355:
        ShowColourPalette();
        return 0;
    default:
        break;
    }
    if (!m_view)
        return VisualsWindow::WindowProc(msg, w, l);
    static constexpr std::pair<int, std::uint32_t> checks[] = {
        {kMono, res::ID_MAIN_LIST_MONO},
        {kShowLine, res::ID_MAIN_LIST_SHOWLINE},
        {kShowVert, res::ID_MAIN_LIST_SHOWVERT},
        {kFixed, res::ID_COND_FIX},
        {kHeaderFixed, res::ID_LIST_FONT_FIXEDHEADER},
        {kBackground, res::ID_MAIN_SETBG}};
    for (auto [control, command] : checks)
        if (id == control) {
            Send(m_view.data(), platform::gui::WM_COMMAND, command, 0);
            Refresh();
            return 0;
        }
    if (id == kFont) {
        ChooseFont();
        return 0;
    }
    return VisualsWindow::WindowProc(msg, w, l);
}

void ListVisuals::OnColourDropped(const Swatch& swatch, std::uint32_t colour) {
    Send(m_view.data(), kWmSetVisualAttribute, WPARAM(swatch.code) * 256, LPARAM(colour));
    if (swatch.control == 1350 || swatch.control == 1351)
        m_columnColour[swatch.control - 1350] = colour;
}

HandleDrag ListVisuals::DragData(const DragHandle& handle) {
    // "Drag Visuals" carries the list's looks through the program-wide copy.
    if (handle.control == 1363)
        if (TList* list = List())
            list->CopyVisualsToGlobal();
    return HandlePayload(handle, 0, 0);
}

// ---- the program's pair ----

GridToolWindows& GridToolWindows::Instance() {
    // Never destroyed at exit: its windows must go before the application, through Reset.
    static auto* windows = new GridToolWindows;
    return *windows;
}

void GridToolWindows::Install() {
    GridView::SetToolWindowRelay(
        [](std::uint32_t msg, GridView& view, std::intptr_t l) { Instance().Relay(msg, view, l); });
}

ColVisuals& GridToolWindows::Columns() {
    if (!m_columns) {
        m_columns = std::make_unique<ColVisuals>();
        m_columns->Create();
    }
    return *m_columns;
}

ListVisuals& GridToolWindows::Lists() {
    if (!m_lists) {
        m_lists = std::make_unique<ListVisuals>();
        m_lists->Create();
    }
    return *m_lists;
}

void GridToolWindows::Reset() {
    m_columns.reset();
    m_lists.reset();
}

void GridToolWindows::Relay(std::uint32_t msg, GridView& view, std::intptr_t l) {
    if (msg == kMsgColumnVisuals) {
        ColVisuals& w = Columns();
        if (l == 0) {
            if (w.DetachView(&view))
                w.hide();
            return;
        }
        w.BindColumn(&view, reinterpret_cast<const ColumnDef*>(l));
        w.show();
        w.raise();
    } else if (msg == kWmListVisuals) {
        ListVisuals& w = Lists();
        if (l == 0) {
            if (w.ReleaseTarget(&view))
                w.hide();
            return;
        }
        w.BindList(&view);
        w.show();
        w.raise();
    }
}

} // namespace olbem
