/*
 * Shows a colour grid, a brightness slider and a palette of user and preset cells. The palette is
 * one array for the whole process, reached through ColourPalette(), so a change made in the dialog
 * is seen by every reader of it. Colours reach the user cells from a grid click, from the three
 * number edits through OnSet, or from a colour set file. The first two go through StoreInSelected,
 * which moves on to the next cell. Pressing any cell and leaving it with the button held starts a
 * colour drag.
 */
#include "workstation/shell/SetColorDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSlider>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Messages.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/toolkit/TMessage.h"

namespace olbem {

using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

namespace {

// A COLORREF has red in its low byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr std::array<COLORREF, kPaletteCells - kUserCells> kPresets = {
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x1F1F1F, 0x1F1FFF, 0x1FFF1F, 0xFF1F1F,
    0x3F3F3F, 0x3F3FFF, 0x3FFF3F, 0xFF3F3F, 0x5F5F5F, 0x5F5FFF, 0x5FFF5F, 0xFF5F5F,
    0x9F9F9F, 0x9F9F00, 0x9F009F, 0x009F9F, 0xBFBFBF, 0xBFBF00, 0xBF00BF, 0x00BFBF,
    0xDFDFDF, 0xDFDF00, 0xDF00DF, 0x00DFDF, 0xFFFFFF, 0xFFFF00, 0xFF00FF, 0x00FFFF};

// GridColour multiplies the position by 40, so the slider spans 80 to 240.
constexpr int kSliderLowest = 2, kSliderHighest = 6;
constexpr int kGridSquares = 128;
const char* const kFilter = "Color Files (*.clr)";

// Process-wide, so that a dialog made later does not blank the user cells again.
bool g_paletteSetUp = false;

QColor ToQColor(COLORREF c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Gives an empty string when the user cancels. The suffix is added only to a name without one, for
// opening as well as saving.
std::string ChooseWithDialog(bool save) {
    const QString root = QString::fromStdString(platform::PathMap::Root().string());
    const QString chosen = save ? QFileDialog::getSaveFileName(nullptr, {}, root, kFilter)
                                : QFileDialog::getOpenFileName(nullptr, {}, root, kFilter);
    if (chosen.isEmpty())
        return {};
    return QFileInfo(chosen).suffix().isEmpty() ? chosen.toStdString() + ".clr"
                                                : chosen.toStdString();
}

// A number the edits accept: digits only (blanks around them allowed), 0 to 255.
bool ParseByte(std::string_view text, int& out) {
    // The three-character limit after trimming keeps the sum at 999 or less, so it cannot
    // overflow. `out` is written only on success.
    text = platform::TrimBlanks(text);
    if (text.empty() || text.size() > 3)
        return false;
    int value = 0;
    for (char c : text) {
        if (!platform::IsDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > 255)
        return false;
    out = value;
    return true;
}

} // namespace

// Built on the first call, with the user cells black and the presets after them. Index kUserCells
// is therefore the first preset.
std::array<COLORREF, kPaletteCells>& ColourPalette() {
    static std::array<COLORREF, kPaletteCells> cells = [] {
        std::array<COLORREF, kPaletteCells> c{};
        std::copy(kPresets.begin(), kPresets.end(), c.begin() + kUserCells);
        return c;
    }();
    return cells;
}

bool ReadColourSet(const std::filesystem::path& file, std::array<COLORREF, kUserCells>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // Anything but a whole set is refused: a short file would leave cells half read.
    if (bytes.size() != kColourSetBytes)
        return false;
    // Least significant byte first, whatever the machine's own order: FF 00 00 00 reads as
    // 0x0000FF, red. `out` is untouched on the failure paths above.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = COLORREF(bytes[4 * i]) | COLORREF(bytes[4 * i + 1]) << 8 |
                 COLORREF(bytes[4 * i + 2]) << 16 | COLORREF(bytes[4 * i + 3]) << 24;
    return true;
}

bool WriteColourSet(const std::filesystem::path& file,
                    const std::array<COLORREF, kUserCells>& colours) {
    std::array<std::uint8_t, kColourSetBytes> bytes{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (std::size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = std::uint8_t(colours[i] >> (8 * b));
    return platform::ReplaceFile(file, bytes);
}

std::filesystem::path DefaultColourSetFile() {
    return platform::PathMap::Root() / "ZorvColors.clr";
}

SetColorDlg::SetColorDlg(QWidget* parent) : Dialog(res::IDD_SET_COLOR, parent) {
    // The swatch follows the pointer over the grid with no button held.
    setMouseTracking(true);
}

SetColorDlg::~SetColorDlg() = default;

// Only the trackbar needs its own widget; the other control classes are left to the base dialog.
QWidget* SetColorDlg::CreateControl(const platform::gui::ControlTemplate& item) {
    if (item.className != "msctls_trackbar32")
        return Dialog::CreateControl(item);
    auto* slider = new QSlider(Qt::Vertical, this);
    // The lowest position at the top, next to "Darker".
    slider->setInvertedAppearance(true);
    // Goes with the inverted appearance: without it the Up key would raise the value and so move
    // the handle down.
    slider->setInvertedControls(true);
    slider->setRange(kSliderLowest, kSliderHighest);
    slider->setPageStep(1);
    return slider;
}

bool SetColorDlg::OnInitDialog() {
    // The template's controls only mark places: each is sized, hidden and asked for its geometry.
    // A missing one gives a null rectangle, which the painting of the grid and swatch checks for.
    auto frame = [this](int id, int size) {
        QWidget* w = GetDlgItem(id);
        if (!w)
            return QRect();
        w->resize(size, size);
        w->hide(); // the dialog paints it
        return w->geometry();
    };
    m_grid = frame(res::IDC_SET_COLOR_GRID, kGridSize);
    m_swatch = frame(res::IDC_SET_COLOR_SWATCH, 30);
    const QRect user = frame(res::IDC_SET_COLOR_FIRST_USER, kCellSize),
                preset = frame(res::IDC_SET_COLOR_FIRST_PRESET, kCellSize);
    // Right to left the blocks grow leftwards from their mirrored first cells.
    const int step = layoutDirection() == Qt::RightToLeft ? -kCellPitch : kCellPitch;
    // User cells run down each column and presets along each row. For k = 6 the user cell is in
    // column 1, row 2, and the preset in column 2, row 1.
    for (int k = 0; k < kUserCells; ++k) {
        m_cells[std::size_t(k)] = QRect(user.left() + (k / 4) * step,
                                        user.top() + (k % 4) * kCellPitch, kCellSize, kCellSize);
        m_cells[std::size_t(kUserCells + k)] =
            QRect(preset.left() + (k % 4) * step, preset.top() + (k / 4) * kCellPitch, kCellSize,
                  kCellSize);
    }
    if (auto* slider = qobject_cast<QSlider*>(GetDlgItem(res::IDC_SET_COLOR_SLIDER))) {
        // Set before the signal is connected, so OnSlider does not run; m_brightness and the grid
        // are therefore set by hand below.
        slider->setValue(kSliderHighest);
        connect(slider, &QSlider::valueChanged, this, [this](int v) { OnSlider(v); });
    }
    m_brightness = kSliderHighest;
    auto& palette = ColourPalette();
    if (!g_paletteSetUp) {
        std::fill(palette.begin(), palette.begin() + kUserCells, 0);
        g_paletteSetUp = true;
    }
    // The default set quietly: missing or malformed leaves the cells as they are.
    std::array<COLORREF, kUserCells> stored{};
    // Read into a local array first, so a refused file cannot touch the palette. This happens each
    // time a dialog is initialised, not just the first.
    if (ReadColourSet(DefaultColourSetFile(), stored))
        std::copy(stored.begin(), stored.end(), palette.begin());
    RebuildGrid();
    return true;
}

LRESULT SetColorDlg::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    // The high word of `w` is the notification code and the low word the control id. Clicks on
    // other buttons go on to the base dialog.
    if (msg == platform::gui::WM_COMMAND && ((w >> 16) & 0xFFFF) == BN_CLICKED) {
        switch (int(w & 0xFFFF)) {
        case res::IDC_SET_COLOR_SET:
            OnSet();
            return 0;
        case res::IDC_SET_COLOR_SAVE_AS:
            OnSaveAs();
            return 0;
        case res::IDC_SET_COLOR_LOAD:
            OnLoad();
            return 0;
        default:
            break;
        }
    }
    return Dialog::WindowProc(msg, w, l);
}

// Integer scaling to the ranges of HsvToColorRef: column 64 gives 119, row 64 gives 120, and
// brightness 6 gives 240.
COLORREF SetColorDlg::GridColour(int column, int row) const {
    return HsvToColorRef(column * 239 / kGridSquares, row * 240 / kGridSquares, m_brightness * 40);
}

void SetColorDlg::RebuildGrid() {
    // One pixel per square; paintEvent stretches the image to the grid's size. A 32-bit format is
    // needed because the lines are written as QRgb.
    m_gridImage = QImage(kGridSquares, kGridSquares, QImage::Format_RGB32);
    for (int row = 0; row < kGridSquares; ++row) {
        auto* line = reinterpret_cast<QRgb*>(m_gridImage.scanLine(row));
        for (int column = 0; column < kGridSquares; ++column)
            line[column] = ToQColor(GridColour(column, row)).rgb();
    }
}

void SetColorDlg::paintEvent(QPaintEvent* e) {
    Dialog::paintEvent(e);
    QPainter p(this);
    if (!m_grid.isNull())
        p.drawImage(QRect(m_grid.topLeft(), QSize(kGridSize, kGridSize)), m_gridImage);
    if (!m_swatch.isNull())
        p.fillRect(m_swatch, ToQColor(m_current));
    const auto& palette = ColourPalette();
    for (int i = 0; i < kPaletteCells; ++i) {
        const QRect& r = m_cells[std::size_t(i)];
        if (r.isNull())
            continue;
        const QColor colour = ToQColor(palette[std::size_t(i)]);
        if (i == m_selected) {
            // The rectangle is grown by one pixel and painted white, then the colour covers the
            // original area, which leaves a white frame one pixel wide.
            const QRect outer = r.adjusted(-1, -1, 1, 1);
            p.fillRect(outer, Qt::white);
            p.fillRect(outer.adjusted(1, 1, -1, -1), colour);
        } else {
            p.fillRect(r, colour);
        }
    }
}

// Gives the palette index of the cell, or -1 between cells. An index below kUserCells is a cell
// that can be changed.
int SetColorDlg::CellAt(QPoint p) const {
    for (int i = 0; i < kPaletteCells; ++i)
        if (m_cells[std::size_t(i)].contains(p))
            return i;
    return -1;
}

void SetColorDlg::ShowNumbers(COLORREF colour) {
    SetDlgItemText(res::IDC_SET_COLOR_RED, std::to_string(colour & 0xFF));
    SetDlgItemText(res::IDC_SET_COLOR_GREEN, std::to_string((colour >> 8) & 0xFF));
    SetDlgItemText(res::IDC_SET_COLOR_BLUE, std::to_string((colour >> 16) & 0xFF));
}

// Presets are refused, which keeps StoreInSelected from writing over one.
void SetColorDlg::SelectCell(int cell) {
    if (cell < 0 || cell >= kUserCells)
        return;
    m_selected = cell;
    update();
}

void SetColorDlg::StoreInSelected(COLORREF colour) {
    ColourPalette()[std::size_t(m_selected)] = colour;
    // Steps on only while a user cell follows. The last one stays selected, so further colours
    // replace it rather than run into the presets.
    if (m_selected <= kUserCells - 2)
        ++m_selected;
    update();
}

void SetColorDlg::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        Dialog::mousePressEvent(e);
        return;
    }
    const QPoint p = e->position().toPoint();
    if (m_grid.contains(p)) {
        const QPoint at = p - m_grid.topLeft();
        // Two pixels make one square: a click 100 across and 50 down takes square (50, 25), the
        // same division as for the swatch in mouseMoveEvent.
        StoreInSelected(GridColour(at.x() / 2, at.y() / 2));
        return;
    }
    const int cell = CellAt(p);
    if (cell < 0) {
        Dialog::mousePressEvent(e);
        return;
    }
    // Arms the drag for any cell, presets included, though only a user cell is also selected.
    m_pressed = cell;
    if (cell < kUserCells)
        SelectCell(cell);
    ShowNumbers(ColourPalette()[std::size_t(cell)]);
}

void SetColorDlg::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // No cell is pressed, so the pointer only previews: swatch and numbers follow the grid, and
    // the palette does not change.
    if (m_pressed < 0) {
        if (m_grid.contains(p)) {
            const QPoint at = p - m_grid.topLeft();
            m_current = GridColour(at.x() / 2, at.y() / 2);
            ShowNumbers(m_current);
            update(m_swatch);
        }
        Dialog::mouseMoveEvent(e);
        return;
    }
    if (m_cells[std::size_t(m_pressed)].contains(p))
        return;
    // Out of its cell: the pressed colour travels as a colour drag, part 0.
    const COLORREF colour = ColourPalette()[std::size_t(m_pressed)];
    // Cleared before the drag starts, so that a later move cannot start another from the same
    // press.
    m_pressed = -1;
    // Eight bytes: the colour in the first four, low byte first, and zeros in the rest for the
    // part number.
    std::string payload(8, '\0');
    for (std::size_t b = 0; b < 4; ++b)
        payload[b] = char((colour >> (8 * b)) & 0xFF);
    QMimeData* data = platform::gui::MakeDragData(
        {{platform::gui::RegisterClipboardFormat("KovColor"), payload}});
    platform::gui::DoDragDrop(data, platform::gui::DROPEFFECT_COPY, this);
}

void SetColorDlg::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        m_pressed = -1;
    Dialog::mouseReleaseEvent(e);
}

void SetColorDlg::OnSlider(int position) {
    // Skips recolouring the whole grid when the position has not changed.
    if (position == m_brightness)
        return;
    m_brightness = position;
    RebuildGrid();
    update(m_grid);
}

// A handler in m_tell takes the place of the message box, so a refusal can be received without a
// window.
void SetColorDlg::Refuse(const std::string& text) {
    if (m_tell)
        m_tell(text);
    else
        ThemedMessageBox(text, platform::gui::MB_ICONEXCLAMATION);
}

// All three numbers are checked before anything is stored, so a bad one leaves the palette alone
// and gets the focus. 255, 128 and 0 store 0x0080FF.
void SetColorDlg::OnSet() {
    int values[3] = {};
    const int ids[3] = {res::IDC_SET_COLOR_RED, res::IDC_SET_COLOR_GREEN, res::IDC_SET_COLOR_BLUE};
    for (int i = 0; i < 3; ++i) {
        if (!ParseByte(GetDlgItemText(ids[i]), values[i])) {
            // A number outside a byte would spill into the next colour.
            Refuse("Please enter an integer between 0 and 255.");
            if (QWidget* edit = GetDlgItem(ids[i])) {
                edit->setFocus();
                if (auto* line = qobject_cast<QLineEdit*>(edit))
                    line->selectAll();
            }
            return;
        }
    }
    StoreInSelected(COLORREF(values[0]) | COLORREF(values[1]) << 8 | COLORREF(values[2]) << 16);
}

void SetColorDlg::OnSaveAs() {
    // m_choose, when set, stands in for the file dialog; its argument is true for saving. An empty
    // answer means cancelled.
    const std::string chosen = m_choose ? m_choose(true) : ChooseWithDialog(true);
    if (chosen.empty())
        return;
    std::array<COLORREF, kUserCells> colours{};
    // Only the user cells go into the file; the presets are fixed in the code.
    std::copy_n(ColourPalette().begin(), kUserCells, colours.begin());
    if (!WriteColourSet(chosen, colours))
        Refuse("The colour set could not be written to " + chosen);
}

void SetColorDlg::OnLoad() {
    const std::string chosen = m_choose ? m_choose(false) : ChooseWithDialog(false);
    if (chosen.empty())
        return;
    std::array<COLORREF, kUserCells> colours{};
    if (!ReadColourSet(chosen, colours)) {
        Refuse(chosen + " is not a colour set file of 128 bytes.");
        return;
    }
    // Overwrites the user cells at the front of the palette and leaves the presets behind them.
    // The selection stays where it was.
    std::copy(colours.begin(), colours.end(), ColourPalette().begin());
    update();
}

// One dialog serves all callers. The QPointer turns null when the dialog is deleted, so the next
// call makes a new one; null is returned when creation fails.
SetColorDlg* ShowColourPalette(QObject* owner) {
    static QPointer<SetColorDlg> dialog;
    if (!dialog) {
        auto* made = new SetColorDlg();
        if (!made->Create()) {
            delete made;
            return nullptr;
        }
        // The dialog has no parent, so the owner's end deletes it. Naming `made` as the context
        // drops the connection if the dialog goes first, which prevents a second delete. Only the
        // owner given when the dialog is made counts.
        if (owner)
            QObject::connect(owner, &QObject::destroyed, made, [made] { delete made; });
        dialog = made;
    }
    dialog->show();
    dialog->raise();
    return dialog;
}

} // namespace olbem
