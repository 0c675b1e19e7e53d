// The column and list visuals tool windows over live grid views, offscreen, as a user drives
// them: bound from the views' commands, clicked, dragged from and dropped on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QSpinBox>

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "platform/core/tests/Languages.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TList.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridToolWindows.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/tests/ResourceFixture.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
// Runs the column and list visuals windows against two live grid views and checks both directions
// of the traffic. A view's command binds a window to it, and clicks, drops and spins in the window
// come back to the view, which changes its columns or list while the window shows the result.
// Dragging a handle carries a payload to the other view, which takes over settings or the window
// itself. The windows belong to one shared GridToolWindows instance, so Views installs it after
// making its views and resets it before they go.
std::vector<std::uint8_t> GridViewTestBytes(const std::string& table, int flags);

namespace {

using platform::Language;

using platform::gui::COLORREF;

// Records what reaches the view from the tool windows.
struct RecordingView : GridView {
    // Notes the message and then passes it on, so the view still carries out the command and the
    // tests can check its effect too. The command's id is in the low 16 bits of w.
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        if (msg == platform::gui::WM_COMMAND)
            commands.push_back(std::uint32_t(w & 0xFFFF));
        if (msg == res::WmListVisuals && w == 0)
            ++releases;
        return GridView::WindowProc(msg, w, l);
    }
    std::vector<std::uint32_t> commands;
    // Unlike commands, this is never cleared by the tests, so they compare it with an earlier
    // count.
    int releases = 0;
};

struct Market {
    explicit Market(const std::string& name) {
        test::AddColumns(t, name, {{"SymbolID", 0}, {"Close", 1}, {"Name", 0}});
        t.Register();
        test::WriteRow(t, {"S1", "1000", "Bank S1"});
        test::WriteRow(t, {"S2", "1200", "Bank S2"});
    }
    kelmora::MemTable t;
};

// Two shown views over one table, with all that they need to live. The table, loop and document
// are declared before the views and so outlive them.
struct Views {
    Views(const std::string& table, Language language) : market(table) {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
        for (auto& v : views) {
            v = std::make_unique<RecordingView>();
            v->SetLanguage(language);
            v->resize(320, 140);
            v->show();
            v->SetDocument(&doc);
            // A constructor cannot use ASSERT, so the result is kept in ok for the test to check.
            // After a failure the later view is not loaded at all.
            ok = ok && v->LoadDefinition(GridViewTestBytes(table, 0)) && v->OpenQuery();
        }
        GridToolWindows::Install();
    }
    // The order matters. The relay goes first, so that views being torn down no longer call the
    // windows, and the windows are reset while their views still exist. Each view drops the
    // document before it ends, and the loop is cleared last, just before it is destroyed as a
    // member.
    ~Views() {
        GridVisualsBinding::SetRelay(nullptr);
        GridToolWindows::Instance().Reset();
        for (auto& v : views) {
            v->SetDocument(nullptr);
            v.reset();
        }
        platform::EventLoop::SetCurrent(nullptr);
    }
    RecordingView& operator[](int i) { return *views[i]; }
    // The cell's rectangle is in the list viewport's coordinates, while a drop is sent to the
    // view, so the centre is mapped from one to the other.
    QPoint CellPoint(int view, int row, int column) {
        QRect cell;
        views[view]->List().GetSubItemRect(row, column, cell);
        return views[view]->List().viewport()->mapTo(views[view].get(), cell.center());
    }
    Market market;
    platform::ManualLoop loop;
    platform::gui::Document doc;
    std::unique_ptr<RecordingView> views[2];
    bool ok = true;
};

// Makes the folder if needed and marks the language in the name: "list-visuals" in Arabic becomes
// "list-visuals-ar.png".
std::string Shot(const std::string& name, Language language) {
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    return std::string(QEB_SHOTS_DIR) + "/" + name + (IsArabic(language) ? "-ar" : "-en") + ".png";
}

// Pending events are handled first, so that a colour just set has been painted when the window is
// grabbed. The swatch's centre is mapped to the dialog, since the image covers all of it.
COLORREF SwatchPixel(platform::gui::Dialog& d, int control) {
    platform::gui::PumpPending();
    const QImage img = platform::gui::GrabWindow(&d);
    QWidget* w = d.GetDlgItem(control);
    const QPoint c = w->mapTo(&d, w->rect().center());
    return platform::gui::PixelAt(img, c.x(), c.y());
}

void Click(platform::gui::Dialog& d, int id) {
    auto* b = qobject_cast<QAbstractButton*>(d.GetDlgItem(id));
    // A failed ASSERT leaves only this helper, and the calling test goes on. Note also that
    // click() does nothing on a disabled button.
    ASSERT_NE(b, nullptr) << id;
    b->click();
}

// Presses the handle and moves the pointer off it, as a user starts a drag; `drop` gets the
// drag's data. Nothing happens when no drag started.
void DragHandleOut(platform::gui::Dialog& d, int handle,
                   const std::function<void(QMimeData*)>& drop) {
    QWidget* w = d.GetDlgItem(handle);
    ASSERT_NE(w, nullptr);
    bool started = false;
    // This loop replaces the real drag, which would wait for a user's mouse. It refers to locals
    // of this function, so it is taken out again before they end.
    platform::gui::SetDragLoop([&](QMimeData* data, int, QWidget*) {
        started = true;
        drop(data);
    });
    const QPoint inside = w->rect().center();
    // Thirty pixels past the lower right corner, so outside the handle whatever its size.
    const QPoint outside(w->width() + 30, w->height() + 30);
    QMouseEvent press(QEvent::MouseButtonPress, inside, w->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // One pixel from the press is still inside the handle and must not start a drag. sendEvent
    // returns only after the event is handled, so started can be checked at once.
    QMouseEvent near(QEvent::MouseMove, inside + QPoint(1, 0),
                     w->mapToGlobal(inside + QPoint(1, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &near);
    EXPECT_FALSE(started) << "a drag before the pointer left the handle";
    QMouseEvent move(QEvent::MouseMove, outside, w->mapToGlobal(outside), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    platform::gui::SetDragLoop(nullptr);
    EXPECT_TRUE(started) << handle;
}

std::string Hex(const std::string& b) {
    std::string out;
    // The bytes are read as unsigned, as a negative char would be widened and 0xAA printed as
    // FFFFFFAA.
    for (unsigned char c : b)
        out += platform::FormatC("%02X", c);
    return out;
}

class GridToolWindowsTest : public test::ProgramResourcesTest {};

// Follows the column window from unbound, to a plain column, to a computed one, and back to
// unbound.
TEST_F(GridToolWindowsTest, ColumnVisualsShowsTheBoundColumnInBothLanguages) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchResourceLanguage(language));
        // The language's number is part of the name, so each pass registers a table of its own.
        Views v("ToolColumnTable" + std::to_string(platform::StoredLanguage(language)), language);
        ASSERT_TRUE(v.ok);
        // Unbound: controls off, Exit on.
        ColVisuals& w = GridToolWindows::Instance().Columns();
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.GetDlgItem(res::IDC_COL_VISUALS_TICK)->isEnabled());
        EXPECT_TRUE(w.GetDlgItem(platform::gui::IDOK)->isEnabled());

        ColumnDef& close = *v[0].Core().Definition().columns[1];
        close.m_backColor = 0x00C0FF;
        close.m_textColor = 0x800000;
        close.m_tick = 1;
        // The command works on the current column, so that is chosen first. The colours and tick
        // are set before binding and must be read from the column by the window.
        v[0].SetCurrentColumn(1);
        ASSERT_TRUE(v[0].ExecuteCommand(res::ID_COLUMNS_VISUALS));
        EXPECT_TRUE(w.isVisible());
        const std::string prefix = IsArabic(language) ? "مظهر العمود -" : "Column Visuals -";
        EXPECT_EQ(w.GetWindowText(), prefix + "(Close)");
        EXPECT_TRUE(w.IsDlgButtonChecked(res::IDC_COL_VISUALS_DOUBLE));
        EXPECT_TRUE(w.IsDlgButtonChecked(res::IDC_COL_VISUALS_DEFAULT));
        EXPECT_TRUE(w.IsDlgButtonChecked(res::IDC_COL_VISUALS_TICK));
        EXPECT_EQ(w.GetDlgItemText(res::IDC_COL_VISUALS_HEADER), close.GetLabel(-1));
        EXPECT_FALSE(w.GetDlgItem(res::IDC_COL_VISUALS_FORMULA)->isVisible());
        // Red is the low byte, so 0x00C0FF is red 0xFF, green 0xC0 and no blue.
        EXPECT_EQ(SwatchPixel(w, res::IDC_COL_VISUALS_BACK_SWATCH), 0x00C0FFu);
        EXPECT_EQ(SwatchPixel(w, res::IDC_COL_VISUALS_TEXT_SWATCH), 0x800000u);
        ASSERT_TRUE(platform::gui::GrabToPng(&w, Shot("column-visuals", language)));

        // A computed column: no suffix, the formula shown.
        ASSERT_TRUE(v[0].InsertColumns("&Close*2 AS Twice"));
        // The computed column has taken position 1, where Close was, so the same index now binds a
        // different column.
        v[0].SetCurrentColumn(1);
        ASSERT_TRUE(v[0].ExecuteCommand(res::ID_COLUMNS_VISUALS));
        EXPECT_EQ(w.GetWindowText(), prefix);
        EXPECT_TRUE(w.GetDlgItem(res::IDC_COL_VISUALS_FORMULA)->isVisible());
        EXPECT_EQ(w.GetDlgItemText(res::IDC_COL_VISUALS_FORMULA), "&Close*2 AS Twice");
        ASSERT_TRUE(platform::gui::GrabToPng(&w, Shot("column-visuals-formula", language)));

        // The view going away releases the window.
        GridToolWindows::Instance().Relay(res::MsgColumnVisuals, v[0].Visuals(), 0);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.BoundView(), nullptr);
    }
}

// Checks that a click reaches the view once, that the view changes the column, and that the
// window's own buttons follow the column afterwards.
TEST_F(GridToolWindowsTest, ColumnVisualsClicksSendOneCommandEach) {
    Views v("ToolClickTable", Language::English);
    ASSERT_TRUE(v.ok);
    v[0].SetCurrentColumn(1);
    ASSERT_TRUE(v[0].ExecuteCommand(res::ID_COLUMNS_VISUALS));
    ColVisuals& w = GridToolWindows::Instance().Columns();
    ColumnDef* close = v[0].Core().Definition().columns[1].get();
    struct Case {
        int control;
        std::uint32_t command;
    };
    const Case cases[] = {{1173, 32886},
                          {1178, res::ID_COLUMNS_ALIGNMENT_RIGHT},
                          {res::IDC_COL_VISUALS_TICK, res::ID_COLUMNS_TICK},
                          {res::IDC_COL_VISUALS_TICK, res::ID_COLUMNS_TICK},
                          {res::IDC_COL_VISUALS_USE_MONO, res::ID_COLUMNS_USE_MONO},
                          {res::IDC_COL_VISUALS_NO_TRANSLATE, res::ID_COLUMNS_NOTRANSLATE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Cleared before each click, so comparing the whole list proves that one command came and
        // no second one.
        v[0].commands.clear();
        Click(w, c.control);
        EXPECT_EQ(v[0].commands, std::vector<std::uint32_t>{c.command});
    }
    EXPECT_EQ(close->m_type, ColumnDef::Long);
    EXPECT_EQ(close->m_alignment, 3);
    EXPECT_EQ(close->m_tick, 0); // ticked twice
    EXPECT_EQ(close->m_useMono, 1);
    EXPECT_TRUE(w.IsDlgButtonChecked(res::IDC_COL_VISUALS_INTEGER));
    EXPECT_TRUE(w.IsDlgButtonChecked(res::IDC_COL_VISUALS_RIGHT));

    // Update sends a changed header; the view takes it.
    v[0].commands.clear();
    // The header holds both languages with a bar between them, and GetLabel(0) gives back the
    // first part, "Last". The empty command list afterwards shows that a header does not travel as
    // a WM_COMMAND.
    w.SetDlgItemText(res::IDC_COL_VISUALS_HEADER, "Last|الأخير");
    Click(w, res::IDC_COL_VISUALS_UPDATE);
    EXPECT_EQ(close->GetLabel(0), "Last");
    EXPECT_TRUE(v[0].commands.empty());
    // Format: the chooser on the column's format; OK sends the new one, Cancel nothing.
    bool ok = false;
    // The runner stands in for the modal loop of the format chooser and fills in the same values
    // each time. It reads ok by reference, so one runner plays Cancel first and OK second. The
    // format it finds selected must be the same both times, because Cancel changed nothing.
    auto oldRunner = SetGridDialogRunner([&](platform::gui::Dialog& d) {
        auto* list = qobject_cast<QListWidget*>(d.GetDlgItem(res::IDC_FORMAT_DLG_LIST));
        EXPECT_EQ(list->currentItem()->text().toStdString(), "Standard - 1,234.56");
        list->setCurrentRow(0); // Fixed
        list->item(0)->setSelected(true);
        d.SetDlgItemText(res::IDC_FORMAT_DLG_WIDTH, "9");
        d.SetDlgItemText(res::IDC_FORMAT_DLG_DECIMALS, "1");
        if (!ok)
            return int(platform::gui::IDCANCEL);
        // No modal loop is running to react to an OK button, so the dialog is told to take its
        // fields before IDOK is returned.
        d.OnOK();
        return int(platform::gui::IDOK);
    });
    const std::string before = close->m_format;
    Click(w, res::IDC_COL_VISUALS_FORMAT);
    EXPECT_EQ(close->m_format, before);
    ok = true;
    Click(w, res::IDC_COL_VISUALS_FORMAT);
    SetGridDialogRunner(std::move(oldRunner));
    // Width 9 and one decimal, as typed into the chooser, make "9.1lf".
    EXPECT_EQ(close->m_format, "9.1lf");
    // A colour dropped on the back swatch colours the column and the swatch at once.
    QWidget* swatch = w.GetDlgItem(res::IDC_COL_VISUALS_BACK_SWATCH);
    // The data stays with the test through both drops and is deleted after the second.
    QMimeData* data = platform::gui::MakeDragData(
        {{platform::gui::RegisterClipboardFormat(kKovColor), ColourPayload(0x3060F0, 0)}});
    // The drop point is given in the window's coordinates, which is what geometry() of the swatch
    // supplies.
    EXPECT_TRUE(platform::gui::SendDrop(&w, data, swatch->geometry().center(),
                                        platform::gui::DROPEFFECT_COPY)
                    .performed);
    // Elsewhere: refused.
    EXPECT_FALSE(
        platform::gui::SendDrop(&w, data, QPoint(3, 3), platform::gui::DROPEFFECT_COPY).performed);
    delete data;
    EXPECT_EQ(close->m_backColor, 0x3060F0u);
    EXPECT_EQ(SwatchPixel(w, res::IDC_COL_VISUALS_BACK_SWATCH), 0x3060F0u);
}

// Checks first what each handle puts into a drag, then what three of them do when dropped on the
// second view's Name column.
TEST_F(GridToolWindowsTest, HandlesDraggedOntoAnotherView) {
    Views v("ToolDragTable", Language::English);
    ASSERT_TRUE(v.ok);
    // The source column gets values to recognise: its colours, Use Mono and a width of 150, where
    // the target column has 90.
    ColumnDef& from = *v[0].Core().Definition().columns[1];
    from.m_backColor = 0x00AA00;
    from.m_textColor = 0x0000AA;
    from.m_useMono = 1;
    v[0].List().SetColumnWidth(1, 150);
    v[0].SetCurrentColumn(1);
    ASSERT_TRUE(v[0].ExecuteCommand(res::ID_COLUMNS_VISUALS));
    ColVisuals& w = GridToolWindows::Instance().Columns();
    const ColumnDef& to = *v[1].Core().Definition().columns[2];
    const std::string formatBefore = to.m_format;
    // Worked out once for all drops. It is the centre of the 90 pixel cell, and it still lies in
    // that column after the width drag stretches it to 150.
    const QPoint target = v.CellPoint(1, 0, 2);

    struct Case {
        int handle;
        const char* format;
        const char* bytes;
    };
    // A colour payload starts with the column's colour, low byte first: the back colour 0x00AA00
    // is written as 00AA0000 and the text colour 0x0000AA as AA000000.
    const Case cases[] = {
        {1342, kKovColor, "00AA000000000000"}, {1343, kKovColor, "AA00000001000000"},
        {1367, kKovOrder, "02070000"},         {1364, kKovOrder, "02010000"},
        {1365, kKovOrder, "02020000"},         {1366, kKovOrder, "02040000"},
        {1368, kKovOrder, "03000000"},
    };
    // The payloads byte for byte (the swatches drag their colours), dropped nowhere.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        DragHandleOut(w, c.handle, [&](QMimeData* data) {
            const platform::gui::DataObject object(data);
            const auto bytes = object.GetData(platform::gui::RegisterClipboardFormat(c.format));
            // Inside the lambda a failed ASSERT ends only the lambda, which still keeps an empty
            // result from being read on the next line.
            ASSERT_TRUE(bytes.has_value());
            EXPECT_EQ(Hex(*bytes), c.bytes);
        });
    }
    auto dropOnTarget = [&](QMimeData* data) {
        EXPECT_TRUE(
            platform::gui::SendDrop(v.views[1].get(), data, target, platform::gui::DROPEFFECT_COPY)
                .performed);
    };
    // Drag Colors: back, text and Use Mono only.
    DragHandleOut(w, 1364, dropOnTarget);
    EXPECT_EQ(to.m_backColor, 0x00AA00u);
    EXPECT_EQ(to.m_textColor, 0x0000AAu);
    EXPECT_EQ(to.m_useMono, 1);
    EXPECT_EQ(to.m_format, formatBefore);
    // The width must not come along with the colours. It is still 90 here, and only the width
    // handle below makes it 150.
    EXPECT_EQ(v[1].List().GetColumnWidth(2), 90);
    // Drag Width resizes the target column.
    DragHandleOut(w, 1366, dropOnTarget);
    EXPECT_EQ(v[1].List().GetColumnWidth(2), 150);
    // Drag me: the window moves to the target's column.
    DragHandleOut(w, 1368, dropOnTarget);
    // The window was bound to the first view's Close column until now. The drop changes the view,
    // the column and the title together.
    EXPECT_EQ(w.BoundView(), v.views[1].get());
    EXPECT_EQ(w.BoundColumn(), 2);
    EXPECT_EQ(w.GetWindowText(), "Column Visuals -(Name)");
}

// Binding to a second view, or to the same one again, first releases the view bound before. The
// test counts these releases while it goes through the window's controls in both languages.
TEST_F(GridToolWindowsTest, ListVisualsBindsReleasesAndTakesColours) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchResourceLanguage(language));
        Views v("ToolListTable" + std::to_string(platform::StoredLanguage(language)), language);
        ASSERT_TRUE(v.ok);
        ListVisuals& w = GridToolWindows::Instance().Lists();
        EXPECT_FALSE(w.GetDlgItem(res::IDC_LIST_VISUALS_MONO)->isEnabled());
        ASSERT_TRUE(v[0].ExecuteCommand(res::ID_LIST_VISUALS));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(v[0].releases, 0);
        // Another view: the first is released; the same view again: released too.
        ASSERT_TRUE(v[1].ExecuteCommand(res::ID_LIST_VISUALS));
        EXPECT_EQ(v[0].releases, 1);
        ASSERT_TRUE(v[1].ExecuteCommand(res::ID_LIST_VISUALS));
        EXPECT_EQ(v[1].releases, 1);
        EXPECT_EQ(w.BoundView(), v.views[1].get());
        EXPECT_TRUE(w.GetDlgItem(res::IDC_LIST_VISUALS_MONO)->isEnabled());
        EXPECT_EQ(w.GetDlgItemText(res::IDC_LIST_VISUALS_FONT_NAME),
                  v[1].List().font().family().toStdString());

        // A palette colour dropped on column colour 1: the view's column 0 and the swatch.
        QWidget* swatch = w.GetDlgItem(res::IDC_LIST_VISUALS_COLUMN_EVEN);
        QMimeData* data = platform::gui::MakeDragData(
            {{platform::gui::RegisterClipboardFormat(kKovColor), ColourPayload(0x20B0E0, 0)}});
        // The window must already accept the colour while it hovers over the swatch, before
        // anything is dropped.
        EXPECT_EQ(platform::gui::SendDragOver(&w, data, swatch->geometry().center(),
                                              platform::gui::DROPEFFECT_COPY),
                  platform::gui::DROPEFFECT_COPY);
        EXPECT_TRUE(platform::gui::SendDrop(&w, data, swatch->geometry().center(),
                                            platform::gui::DROPEFFECT_COPY)
                        .performed);
        delete data;
        EXPECT_EQ(v[1].Core().Definition().columns[0]->m_backColor, 0x20B0E0u);
        EXPECT_EQ(SwatchPixel(w, res::IDC_LIST_VISUALS_COLUMN_EVEN), 0x20B0E0u);

        // Mono and Show Line by their check boxes.
        v[1].commands.clear();
        Click(w, res::IDC_LIST_VISUALS_MONO);
        Click(w, res::IDC_LIST_VISUALS_SHOW_LINE);
        EXPECT_EQ(v[1].commands,
                  (std::vector<std::uint32_t>{res::ID_MAIN_LIST_MONO, res::ID_MAIN_LIST_SHOWLINE}));
        EXPECT_TRUE(w.IsDlgButtonChecked(res::IDC_LIST_VISUALS_MONO));
        // The spin steps the font one point up or down per step.
        v[1].commands.clear();
        auto* spin = qobject_cast<QSpinBox*>(w.GetDlgItem(res::IDC_LIST_VISUALS_SPIN));
        ASSERT_NE(spin, nullptr);
        // A spin box reports a value only when it changes, so it has to stand below 6 beforehand
        // for this to count as a step up. The next two values are steps down.
        spin->setValue(6);
        spin->setValue(5);
        spin->setValue(4);
        EXPECT_EQ(v[1].commands,
                  (std::vector<std::uint32_t>{res::ID_FONT_FONTBIGGER, res::ID_FONT_FONTSMALLER,
                                              res::ID_FONT_FONTSMALLER}));
        // Font: the chosen font becomes the list's, its face shown.
        auto oldFonts =
            platform::gui::SetFontChooser([](const QFont&, QWidget*) -> std::optional<QFont> {
                QFont f("DejaVu Serif");
                f.setPixelSize(15);
                return f;
            });
        Click(w, res::IDC_LIST_VISUALS_FONT);
        platform::gui::SetFontChooser(std::move(oldFonts));
        // The definition keeps a pixel size as a negative height, so 15 pixels become -15.
        EXPECT_EQ(v[1].Core().Definition().font.height, -15);
        EXPECT_EQ(v[1].Core().Definition().font.face, "DejaVu Serif");
        // Compared with the list's actual font and not with a fixed name, as the window shows what
        // the list uses.
        EXPECT_EQ(w.GetDlgItemText(res::IDC_LIST_VISUALS_FONT_NAME),
                  v[1].List().font().family().toStdString());
        ASSERT_TRUE(platform::gui::GrabToPng(&w, Shot("list-visuals", language)));

        // "Drag me" onto the first view binds the window there.
        DragHandleOut(w, res::IDC_LIST_VISUALS_DRAG_ME, [&](QMimeData* d) {
            EXPECT_TRUE(platform::gui::SendDrop(v.views[0].get(), d, v.CellPoint(0, 0, 1),
                                                platform::gui::DROPEFFECT_COPY)
                            .performed);
        });
        EXPECT_EQ(w.BoundView(), v.views[0].get());
        // Exit releases the view.
        const int before = v[0].releases;
        Click(w, platform::gui::IDOK);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(v[0].releases, before + 1);
        EXPECT_EQ(w.BoundView(), nullptr);
    }
}

// The windows bound to a target that is not a grid view, whose window goes first (as a view's
// does while it is torn down): they let it go and send it nothing more.
TEST_F(GridToolWindowsTest, BothWindowsLetGoOfATargetWhoseWindowIsGone) {
    // A bare window that notes its commands, so the test can see what the tool windows send
    // without a grid view reacting to it.
    struct Commands : platform::gui::Window {
        platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                          platform::gui::LPARAM l) override {
            if (msg == platform::gui::WM_COMMAND)
                got.push_back(std::uint32_t(w & 0xFFFF));
            return Window::WindowProc(msg, w, l);
        }
        std::vector<std::uint32_t> got;
    };
    // The least a tool window needs from a target. The window is held by pointer so that it can be
    // destroyed while the target object, its column and its list live on.
    struct Target : VisualsTarget {
        platform::gui::Window& TargetWindow() override { return *window; }
        // Columns are looked up by id, and an unknown id gives null. The id is set to 0 below,
        // before the column is bound.
        const ColumnDef* TargetColumn(int id) const override {
            return id == column.m_id ? &column : nullptr;
        }
        TList& TargetList() override { return list; }
        std::unique_ptr<Commands> window = std::make_unique<Commands>();
        ColumnDef column;
        TList list;
    } target;
    target.column.m_id = 0;
    target.column.m_field = "Close";
    // Declared after the target, so the shared windows are reset before the target ends, also on
    // an early return.
    const qebtest::AtScopeEnd reset([] { GridToolWindows::Instance().Reset(); });
    ColVisuals& columns = GridToolWindows::Instance().Columns();
    ListVisuals& lists = GridToolWindows::Instance().Lists();
    columns.BindColumn(&target, &target.column);
    lists.BindList(&target);
    columns.show();
    lists.show();
    Click(columns, res::IDC_COL_VISUALS_TICK);
    Click(lists, res::IDC_LIST_VISUALS_MONO);
    // Shows that both bindings work while the window is alive; otherwise the silence expected
    // below would prove nothing.
    EXPECT_EQ(target.window->got,
              (std::vector<std::uint32_t>{res::ID_COLUMNS_TICK, res::ID_MAIN_LIST_MONO}));

    // Only the window goes. The target is never told to detach, so the tool windows have to notice
    // the loss by themselves.
    target.window.reset();
    EXPECT_EQ(columns.BoundView(), nullptr);
    EXPECT_EQ(lists.BoundView(), nullptr);
    // Refreshing must cope with no target and leave the controls switched off.
    columns.Refresh();
    lists.Refresh();
    EXPECT_FALSE(columns.GetDlgItem(res::IDC_COL_VISUALS_TICK)->isEnabled());
    EXPECT_FALSE(lists.GetDlgItem(res::IDC_LIST_VISUALS_MONO)->isEnabled());
    // A click that still comes through, and a colour dropped, reach nothing.
    columns.SendMessage(platform::gui::WM_COMMAND, res::IDC_COL_VISUALS_TICK, 0);
    lists.SendMessage(platform::gui::WM_COMMAND, res::IDC_LIST_VISUALS_MONO, 0);
    QWidget* swatch = columns.GetDlgItem(res::IDC_COL_VISUALS_BACK_SWATCH);
    EXPECT_FALSE(columns.DropColour(swatch->geometry().center(), 0x3060F0));
    // Both answer false because the target has already been let go and there is nothing left to
    // release.
    EXPECT_FALSE(columns.DetachView(&target));
    EXPECT_FALSE(lists.ReleaseTarget(&target));
}

} // namespace
} // namespace olbem
