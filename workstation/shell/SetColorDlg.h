#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <QImage>
#include <QRect>

#include "platform/gui/Color.h"
#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"

class QObject;

namespace olbem {

using platform::gui::COLORREF;

// The program's 64 palette cells: 0-31 the user's colours, 32-63 the presets.
inline constexpr int kUserCells = 32;
inline constexpr int kPaletteCells = 64;
std::array<COLORREF, kPaletteCells>& ColourPalette();

// A colour set file: the 32 user colours, 32-bit little-endian each, 128 bytes, no header.
inline constexpr std::size_t kColourSetBytes = 128;
// False (and `out` untouched) for a file that does not open or is not exactly 128 bytes.
bool ReadColourSet(const std::filesystem::path& file, std::array<COLORREF, kUserCells>& out);
// Written to a new file renamed over the old one.
bool WriteColourSet(const std::filesystem::path& file,
                    const std::array<COLORREF, kUserCells>& colours);
// The default set in the data folder.
std::filesystem::path DefaultColourSetFile();

// The colour palette dialog (271): a hue and saturation grid at a chosen brightness, red,
// green and blue numbers, the palette cells, colour set files, and cells dragged away as
// "KovColor".
class SetColorDlg : public platform::gui::Dialog {
    Q_OBJECT

public:
    static constexpr int kGridSize = 256, kCellSize = 12, kCellPitch = 16;

    explicit SetColorDlg(QWidget* parent = nullptr);
    ~SetColorDlg() override;

    bool OnInitDialog() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    // On the 0..240 scale: hue column * 239 / 128, saturation row * 240 / 128, value the
    // brightness step * 40.
    COLORREF GridColour(int column, int row) const;
    QRect GridRect() const { return m_grid; }
    QRect SwatchRect() const { return m_swatch; }
    QRect CellRect(int cell) const { return m_cells[std::size_t(cell)]; }
    int SelectedCell() const { return m_selected; }
    int PressedCell() const { return m_pressed; }
    int Brightness() const { return m_brightness; }
    COLORREF CurrentColour() const { return m_current; }
    void SelectCell(int cell);

    void OnSet();
    void OnSaveAs();
    void OnLoad();

    // Where Save As and Load ask for a file (empty: none chosen) and how a refusal is told;
    // tests replace them.
    using ChooseFile = std::function<std::string(bool save)>;
    void SetChooseFile(ChooseFile choose) { m_choose = std::move(choose); }
    using Tell = std::function<void(const std::string&)>;
    void SetTell(Tell tell) { m_tell = std::move(tell); }

protected:
    QWidget* CreateControl(const platform::gui::ControlTemplate& item) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int CellAt(QPoint p) const;
    void ShowNumbers(COLORREF colour);
    void StoreInSelected(COLORREF colour);
    void OnSlider(int position);
    void RebuildGrid();
    void Refuse(const std::string& text);

    QRect m_grid, m_swatch;
    std::array<QRect, kPaletteCells> m_cells{};
    QImage m_gridImage;
    COLORREF m_current = 0;
    int m_brightness = 6;
    int m_selected = 0;
    int m_pressed = -1;
    ChooseFile m_choose;
    Tell m_tell;
};

// The program's one colour dialog, made hidden and without a parent on first use and
// deleted with `owner`; shown and raised on every call.
SetColorDlg* ShowColourPalette(QObject* owner);

} // namespace olbem
