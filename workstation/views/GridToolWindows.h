#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/gui/Dialog.h"
#include "workstation/views/GridDrags.h"

class QButtonGroup;

// The column and list visuals tool windows. Neither changes a definition itself: every click
// becomes a command or a message to the bound grid view, which applies it. Their drag handles
// carry "KovColor" and "KovOrder" to other views; their swatches take dropped colours.
namespace olbem {

class ColumnDef;
class GridView;
class TList;

// What both windows share: swatches painted from the bound view, handles that start drags,
// colour drops on the swatches. Unbound, the controls are disabled and the swatches empty;
// Exit still works.
class VisualsWindow : public platform::gui::Dialog {
    Q_OBJECT

public:
    struct Swatch {
        int control;
        int code; // the attribute code sent with a dropped colour
    };
    VisualsWindow(int templateId, std::vector<DragHandle> handles, std::vector<Swatch> swatches);
    ~VisualsWindow() override;

    bool OnInitDialog() override;
    GridView* BoundView() const;
    // The colour a swatch shows; nothing while unbound.
    virtual bool SwatchColour(int control, std::uint32_t& colour) const = 0;
    // Repaints the swatches and enables the controls by the binding.
    void RepaintSwatches();
    // A drop of a colour at a point of the window; false when no swatch is there.
    bool DropColour(const QPoint& point, std::uint32_t colour);
    // The swatch under a point of the window, 0 none.
    int SwatchAt(const QPoint& point) const;
    // The drag a handle starts (the view is first asked for what the drag needs).
    HandleDrag PrepareDrag(const DragHandle& handle);

protected:
    virtual void OnColourDropped(const Swatch& swatch, std::uint32_t colour) = 0;
    virtual HandleDrag DragData(const DragHandle& handle) = 0;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void EnableControls(bool bound);

    QPointer<GridView> m_view;

private:
    class ColourTarget;
    std::vector<DragHandle> m_handles;
    std::vector<Swatch> m_swatches;
    std::unique_ptr<ColourTarget> m_target;
    int m_pressed = -1; // the handle under the pressed button
    QRect m_pressedRect;
};

class ColVisuals : public VisualsWindow {
    Q_OBJECT

public:
    static constexpr int kTemplate = 362;
    enum Control {
        kBackSwatch = 1342,
        kTextSwatch = 1343,
        kTick = 1303,
        kNoTranslate = 1340,
        kUseMono = 1341,
        kFormat = 1031,
        kUpdate = 6,
        kFormula = 1276,
        kFormulaLabel = 1346,
        kHeader = 1344,
    };
    static constexpr int kTypeButtons[4] = {1304, 1173, 1174, 1175};
    static constexpr int kAlignButtons[4] = {1305, 1176, 1177, 1178};

    ColVisuals();
    bool OnInitDialog() override;
    void OnOK() override { hide(); }
    void OnCancel() override { hide(); }
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    // Binds the column of the view (kept by id, so a changed column list cannot leave it
    // pointing at a freed definition) and shows it.
    void BindColumn(GridView* view, const ColumnDef* column);
    // True when it was bound to that view, which is then forgotten.
    bool DetachView(GridView* view);
    void Refresh();
    int BoundColumn() const { return m_column; }
    bool SwatchColour(int control, std::uint32_t& colour) const override;

protected:
    void OnColourDropped(const Swatch& swatch, std::uint32_t colour) override;
    HandleDrag DragData(const DragHandle& handle) override;

private:
    const ColumnDef* Column() const;
    void SendCommand(std::uint32_t command);
    void SendEdit(int part, const std::string& text);

    int m_column = -1;
    bool m_computed = false;
    QButtonGroup* m_types = nullptr;
    QButtonGroup* m_aligns = nullptr;
};

class ListVisuals : public VisualsWindow {
    Q_OBJECT

public:
    static constexpr int kTemplate = 363;
    enum Control {
        kMono = 1347,
        kShowLine = 1348,
        kShowVert = 1349,
        kFixed = 1217,
        kHeaderFixed = 1357,
        kBackground = 1361,
        kFontName = 1359,
        kFont = 1358,
        kSpin = 1360,
    };

    ListVisuals();
    bool OnInitDialog() override;
    void OnOK() override { Release(); }
    void OnCancel() override { Release(); }
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    // The view bound before (the same one too) is told first that it is released.
    void BindList(GridView* view);
    // True when it was bound to that view (it is not told: it is going away).
    bool ReleaseTarget(GridView* view);
    void Refresh();
    bool SwatchColour(int control, std::uint32_t& colour) const override;

protected:
    void OnColourDropped(const Swatch& swatch, std::uint32_t colour) override;
    HandleDrag DragData(const DragHandle& handle) override;

private:
    void Release();
    TList* List() const;
    void ChooseFont();

    std::uint32_t m_columnColour[2] = {0, 0};
    int m_spinPosition = 5;
    bool m_refreshing = false;
};

// The tool windows of the program: made hidden and without parent on first use, bound and
// shown on the grid views' messages (MsgColumnVisuals, WmListVisuals; lParam 0 releases).
class GridToolWindows {
public:
    static GridToolWindows& Instance();
    // Makes these windows the grid views' tool window relay.
    static void Install();
    void Relay(std::uint32_t msg, GridView& view, std::intptr_t l);
    ColVisuals& Columns();
    ListVisuals& Lists();
    // Destroys the windows (at the main frame's end, and between tests).
    void Reset();

private:
    std::unique_ptr<ColVisuals> m_columns;
    std::unique_ptr<ListVisuals> m_lists;
};

} // namespace olbem
