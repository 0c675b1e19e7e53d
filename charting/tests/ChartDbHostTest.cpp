// A host that supplies a chart database manager over a SQLite file read through the real
// driver: the Chart Params dialog's database handlers, the holiday list, the database
// dialogs as a user sees them, left to right and right to left, and charts drawn from the
// database's rows.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

#include "charting/Company.h"
#include "charting/DBsDef.h"
#include "charting/DBsMan.h"
#include "charting/DBsManDlg.h"
#include "charting/DbItemDef.h"
#include "charting/GGraph.h"
#include "charting/GraphView.h"
#include "charting/MenuTrack.h"
#include "charting/ResSwitch.h"
#include "charting/XList.h"
#include "charting/resources/ResourceIds.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/DllMan.h"
#include "recordsets/database/XDb.h"
#include "series/DbSource.h"
#include "series/PGraph.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

constexpr int kAccess = 0x22000; // the local database type: a SQLite file

// The history of stock 2020, Sunday to Thursday (the series' default weekend is Friday and
// Saturday), alternately rising and falling.
struct HistoryRow {
    int day; // of March 2024
    double open, high, low, close, volume;
};
// Each row opens at the previous close, and 8 and 9 March are missing because they are the
// weekend. All prices are whole or half numbers, which a double holds exactly, so the tests can
// compare them for equality.
constexpr HistoryRow kHistory[] = {
    {3, 10, 12, 9, 11, 1000},      {4, 11, 12, 8, 9, 1500},       {5, 9, 13, 9, 12.5, 800},
    {6, 12.5, 13, 10, 10.5, 1200}, {7, 10.5, 14, 10, 13.5, 2000}, {10, 13.5, 14, 11, 11.5, 900},
};
constexpr int kHistoryRows = std::size(kHistory) + 1; // and one row of stock 3030

// The stock list, prices and holidays of a small market, in a fresh folder.
class MarketFile {
public:
    // Builds the whole file through SQLite directly, so that the driver under test plays no part
    // in its own fixture. Any failure throws, which stops a test before it runs on half a
    // database.
    MarketFile() {
        // mkdtemp replaces the six X characters in place, so it needs a buffer it may write to.
        // The finished name is read back from the same string.
        std::string pattern = (std::filesystem::temp_directory_path() / "chartdb-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_folder = pattern;
        m_path = (m_folder / "market.db").string();
        sqlite3* db = nullptr;
        if (sqlite3_open(m_path.c_str(), &db) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open failed");
        // The rows cover the edge cases: stock 4040 has sector 0 and no sector name, two stocks
        // share sector 7, and the holidays belong to Local, to another name and to the star. The
        // one History row of stock 3030 must not turn up in the charts of 2020.
        const char* sql =
            "create table SList(ID integer, Symbol varchar(10), Name varchar(50), SectorID "
            "integer, SectorName varchar(30));"
            // A name ending in a no-break space, as some lists write them.
            "insert into SList values(1010, 'HMIL', 'Harbour Mills' || char(160), 4, "
            "'Industry');"
            "insert into SList values(2020, 'BNKA', 'Bank of Aden', 7, 'Banks');"
            "insert into SList values(3030, 'BNKB', 'Bayt Bank', 7, 'Banks');"
            "insert into SList values(4040, 'NOSC', 'Unlisted', 0, NULL);"
            "create table Holiday(Name varchar(30), HDate date);"
            "insert into Holiday values('Local', '2024-05-01');"
            "insert into Holiday values('*', '2024-12-25');"
            "insert into Holiday values('Other', '2024-06-01');"
            "create table History(ID integer, Date date, Open real, High real, Low real, "
            "Close real, Volume real);"
            "insert into History values(3030, '2024-03-05', 50, 51, 49, 50.5, 7);";
        // to_string writes six decimals, 12.5 as 12.500000, which SQLite reads back as the same
        // value.
        std::string history;
        for (const HistoryRow& r : kHistory)
            history += "insert into History values(2020, '2024-03-" + TwoDigits(r.day) + "', " +
                       std::to_string(r.open) + ", " + std::to_string(r.high) + ", " +
                       std::to_string(r.low) + ", " + std::to_string(r.close) + ", " +
                       std::to_string(r.volume) + ");";
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, history.c_str(), nullptr, nullptr, &error);
        // Both are called whatever the outcome: freeing a null message does nothing, and the
        // connection has to be closed before the throw.
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK)
            throw std::runtime_error("fixture failed");
    }
    ~MarketFile() { std::filesystem::remove_all(m_folder); }
    const std::string& Path() const { return m_path; }
    // A statement on the file itself, outside the driver; false when it fails.
    bool Run(const std::string& sql) const {
        // Opens its own connection for each call, so it sees what is really stored in the file and
        // leaves nothing open behind it.
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(m_path.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }
    // The first column of the first row of a query, -1 when it fails.
    long long Count(const std::string& sql) const {
        sqlite3* db = nullptr;
        // Keeps -1 unless opening, preparing and stepping all succeed, so a failed query cannot
        // pass for a count of 0.
        long long n = -1;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_open(m_path.c_str(), &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        // The statement has to be finalized before the connection closes, because sqlite3_close
        // refuses while one is outstanding. A null statement is accepted.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }

private:
    // Pads to two digits, 3 to 03, because the dates are stored as text in year-month-day form and
    // sort by date only at a fixed width.
    static std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
    std::filesystem::path m_folder;
    std::string m_path;
};

// The test host: the driver, a manager with one template and two definitions (one whose
// location does not open), and an opener on the definition's location.
struct Host {
    // The opener keeps a pointer to this object, so a Host has to stay where it was built. The
    // order of the definitions matters too: Local is first and Broken second, and the dialog tests
    // rely on those positions.
    Host() {
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(drivers.LoadDll("Sorbix.dll", error), 1) << error;
        man.AddItem(std::make_unique<DBsItem>())->m_Name = "Standard";
        for (const auto& [name, location] :
             {std::pair<std::string, std::string>{"Local", file.Path()},
              {"Broken", "/nonexistent/folder/market.db"}}) {
            auto* def = man.AddDb(std::make_unique<DBs>());
            def->m_Name = name;
            def->m_Location = location;
            def->m_Template = "Standard";
        }
        // A failed open leaves its reason in the second parameter, and the dialog later shows that
        // text to the user after its own title.
        man.SetOpener([this](const DBs& def, std::string& why) {
            auto db = drivers.GetDB(def.m_Location, def.m_User, def.m_Password, kAccess);
            if (!db)
                why = "Cannot open " + def.m_Location;
            return db;
        });
    }
    // Declared first and so destroyed last: the manager and the driver are gone before the folder
    // is deleted under them.
    MarketFile file;
    kelmora::DllMan drivers;
    DBsMan man;
};

// The view's part: the rows the dialog hands over.
class TargetStub : public Window {
public:
    // Each message carries one row index in its WPARAM, so two selected rows arrive as two
    // messages, kept in their order of arrival.
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == Company::kCompanyOk)
            rows.push_back(int(w));
        return Window::WindowProc(msg, w, l);
    }
    std::vector<int> rows;
};

class ChartDbHost : public WithLibraryResources<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WithLibraryResources::SetUp());
        // The grabs are saved under this relative folder, so it is made before any test writes to
        // it.
        std::filesystem::create_directories("charting-png");
    }
    void TearDown() override {
        WithLibraryResources::TearDown();
        // The direction belongs to the whole application. It is reset here and not in the tests,
        // because an ASSERT can leave a test in the middle of its right-to-left round.
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    // Answers every message box that opens while the test pumps.
    void AnswerBoxes() {
        // A message box runs its own event loop inside the call that opened it, so the test cannot
        // reach it afterwards. The timer keeps firing in that loop, notes the box's title and
        // text, and accepts it, which lets the call return.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->windowTitle().toStdString() + ": " +
                                box->text().toStdString());
                box->accept();
            }
        });
        timer.start();
    }
    QTimer timer;
    std::vector<std::string> boxes;
};

// What a user's choice in a combo does: select and report it.
void Choose(QComboBox* combo, int index) {
    // Setting the index in code does not emit activated, which Qt reserves for the user's own
    // choice, so the signal is sent by hand.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

std::vector<std::string> Row(const XList& list, int row) {
    std::vector<std::string> out;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        out.push_back(list.GetItemText(row, c));
    return out;
}

TEST_F(ChartDbHost, ChartParamsListsSectorsAndCompaniesAndHandsOverTheRows) {
    Host host;
    // The host and the target are declared before the dialog, so the dialog, which holds plain
    // pointers to both, is destroyed first.
    TargetStub target;
    Company dialog;
    dialog.m_DBsMan = &host.man;
    dialog.m_Target = &target;
    ASSERT_TRUE(dialog.CreateFromLibrary());
    auto* database = qobject_cast<QComboBox*>(dialog.GetDlgItem(res::IDC_CHART_PARAMS_DATABASE));
    auto* sectors = qobject_cast<QComboBox*>(dialog.GetDlgItem(res::IDC_CHART_PARAMS_SECTORS));
    XList* list = dialog.GetCompanyList();
    ASSERT_TRUE(database && sectors && list);
    database->addItem("Local");
    database->addItem("Broken");

    // Choosing the database fills its sectors (id 0 is no sector), ids as item data.
    Choose(database, 0);
    // Four stocks give two sectors: 7 occurs twice and is listed once, and 0 is left out. The list
    // goes by name, with Banks before Industry although its id is higher.
    ASSERT_EQ(sectors->count(), 2);
    EXPECT_EQ(sectors->itemText(0), "Banks");
    EXPECT_EQ(sectors->itemData(0).toInt(), 7);
    EXPECT_EQ(sectors->itemText(1), "Industry");
    EXPECT_EQ(sectors->itemData(1).toInt(), 4);

    // The list button: the chosen sector's stocks.
    sectors->setCurrentIndex(0);
    // A WM_COMMAND with nothing above the control's id is an ordinary button click.
    dialog.SendMessage(WM_COMMAND, res::IDC_CHART_PARAMS_LIST_BUTTON);
    ASSERT_EQ(list->GetColumnCount(), 4);
    const struct {
        const char* title;
        int width;
    } columns[] = {{"Symbol", 60}, {"Name", 160}, {"ID", 60}, {"Sector", 120}};
    for (int c = 0; c < 4; ++c) {
        ListColumn col;
        ASSERT_TRUE(list->GetColumn(c, col));
        EXPECT_EQ(col.text, columns[c].title);
        EXPECT_EQ(col.width, columns[c].width);
    }
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(Row(*list, 0), (std::vector<std::string>{"BNKA", "Bank of Aden", "2020", "Banks"}));
    EXPECT_EQ(Row(*list, 1), (std::vector<std::string>{"BNKB", "Bayt Bank", "3030", "Banks"}));
    // The dialog opens the database for each query and gives it back, so no use may remain between
    // two clicks.
    EXPECT_EQ(host.man.FindDb("Local")->UseCount(), 0); // released again

    // Every sector: the no-break space gone, a blank for a stock without a sector.
    sectors->setCurrentIndex(-1);
    dialog.SendMessage(WM_COMMAND, res::IDC_CHART_PARAMS_LIST_BUTTON);
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(Row(*list, 2),
              (std::vector<std::string>{"HMIL", "Harbour Mills", "1010", "Industry"}));
    EXPECT_EQ(Row(*list, 3), (std::vector<std::string>{"NOSC", "Unlisted", "4040", " "}));

    // The last row's left edge: its symbol left to right; right to left, the mirrored
    // columns put the blank sector there.
    auto darkAtLeftOfLastRow = [&] {
        // Counts the dark pixels in 48 columns at the left edge of row 3. The row's rectangle
        // belongs to the list's viewport while the image is of the whole dialog, so its origin is
        // mapped first.
        QRect row;
        EXPECT_TRUE(list->GetItemRect(3, row));
        const QPoint origin = list->viewport()->mapTo(&dialog, QPoint(0, row.top()));
        const QImage image = GrabWindow(&dialog);
        int dark = 0;
        for (int y = origin.y(); y < origin.y() + row.height(); ++y)
            for (int x = origin.x() + 2; x < origin.x() + 50; ++x) {
                const COLORREF c = PixelAt(image, x, y);
                // The comparison gives 0 or 1, so the sum is the number of pixels in which all
                // three channels are below half.
                dark += (c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) < 0x80;
            }
        return dark;
    };
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        dialog.setLayoutDirection(dir);
        dialog.show();
        PumpPending();
        // More than ten dark pixels are enough to prove text without depending on the font. Right
        // to left the cell at that edge holds a single blank, so none are allowed.
        if (dir == Qt::LeftToRight)
            EXPECT_GT(darkAtLeftOfLastRow(), 10);
        else
            EXPECT_EQ(darkAtLeftOfLastRow(), 0);
        ASSERT_TRUE(GrabToPng(&dialog, dir == Qt::RightToLeft
                                           ? "charting-png/chart-db-params-ar.png"
                                           : "charting-png/chart-db-params-en.png"));
    }
    dialog.setLayoutDirection(Qt::LeftToRight);

    // OK: the stock looked up, every selected row handed to the view, the dialog hidden.
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    // The typed stock, 2020, is deliberately not one of the selected rows: row 1 is 3030 and row 3
    // is 4040. The symbol and name therefore have to come from looking up the typed id, while the
    // rows sent to the view come from the selection.
    dialog.SetDlgItemText(res::IDC_CHART_PARAMS_STOCK_ID, "2020");
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.m_Database, "Local");
    EXPECT_EQ(dialog.m_Symbol, "BNKA");
    EXPECT_EQ(dialog.m_CompanyName, "Bank of Aden");
    // The rows have not been handled when OK returns. They arrive while pending messages are
    // pumped, so the target is checked after that.
    PumpPending();
    EXPECT_EQ(target.rows, (std::vector<int>{1, 3}));
}

TEST_F(ChartDbHost, FailuresAreShownWithTheDatabasesText) {
    Host host;
    Company dialog;
    dialog.m_DBsMan = &host.man;
    ASSERT_TRUE(dialog.CreateFromLibrary());
    auto* database = qobject_cast<QComboBox*>(dialog.GetDlgItem(res::IDC_CHART_PARAMS_DATABASE));
    auto* sectors = qobject_cast<QComboBox*>(dialog.GetDlgItem(res::IDC_CHART_PARAMS_SECTORS));
    database->addItem("Local");
    database->addItem("Broken");
    dialog.show();
    // Has to run before the first failure, since a box that opened unanswered would block the
    // test.
    AnswerBoxes();

    // Choosing a database that does not open leaves the sectors empty and shows nothing. The error
    // appears only when the user asks for the list.
    Choose(database, 1);
    EXPECT_EQ(sectors->count(), 0);
    EXPECT_TRUE(boxes.empty());
    dialog.SendMessage(WM_COMMAND, res::IDC_CHART_PARAMS_LIST_BUTTON);
    ASSERT_EQ(boxes.size(), 1u);
    // The recorded text is the box's title, a colon and its message, and the message is the one
    // written by the host's opener.
    EXPECT_EQ(boxes[0], "Unable to Open: Cannot open /nonexistent/folder/market.db");

    // A stock list the database cannot run: its error, a line break and the query.
    host.man.FindItem("Standard")->m_Query[kDbStockList] = "NoSuchTable";
    Choose(database, 0);
    ASSERT_EQ(boxes.size(), 2u); // the sector query as well
    dialog.SendMessage(WM_COMMAND, res::IDC_CHART_PARAMS_LIST_BUTTON);
    ASSERT_EQ(boxes.size(), 3u) << ::testing::PrintToString(boxes);
    const std::string& text = boxes[2];
    // The box must show the query that was built from the template, with the bad table name in it,
    // so that a user can see what was sent.
    const std::string query = "From NoSuchTable order by ";
    EXPECT_NE(text.find('\n'), std::string::npos) << text;
    EXPECT_NE(text.find(query), std::string::npos) << text;
    // A position above 2 means there is text before the line break, so the database's own message
    // comes ahead of the query. The value for no line break at all is also large, but the first
    // check has already excluded it.
    EXPECT_GT(text.find('\n'), 2u) << "the database's own text first: " << text;
    EXPECT_EQ(dialog.GetCompanyList()->GetItemCount(), 0);
}

TEST_F(ChartDbHost, DefinitionDialogListsHolidaysAndStoresTheDefinition) {
    Host host;
    DBs* def = host.man.FindDb("Local");
    def->m_User = "reader";
    def->m_Password = "hidden-pw";
    // Each weekday is one bit, counted from Sunday as bit 0, so Friday is 32 and Saturday is 64.
    def->m_Weekend = 32 | 64;
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        QApplication::setLayoutDirection(dir);
        std::string error;
        // The dialog reads the holidays through the open database, so a use is taken before it is
        // created. The release at the end of the loop matches it.
        ASSERT_NE(host.man.OpenDb("Local", error), nullptr) << error;
        DBsDef dialog;
        dialog.m_Db = def;
        dialog.m_Templates = {"", "Standard", "Other"};
        {
            // The dialog's resources are looked up while it is being created, so the switch needs
            // to live only for this block.
            ResSwitch s;
            s.Switch();
            ASSERT_TRUE(dialog.Create());
        }
        dialog.setLayoutDirection(dir);
        auto* holidays = qobject_cast<QListWidget*>(dialog.GetDlgItem(res::IDC_DBS_HOLIDAYS));
        ASSERT_NE(holidays, nullptr);
        // Of the three stored holidays, the one named Other is left out. Those named after the
        // definition and those named with a star apply.
        ASSERT_EQ(holidays->count(), 2);
        // A holiday that applies to every database keeps its star in front of the date, and dates
        // are shown day first: 2024-12-25 becomes 25/12/2024.
        EXPECT_EQ(holidays->item(0)->text(), "*25/12/2024");
        EXPECT_EQ(holidays->item(1)->text(), "01/05/2024");
        // Still two in the second round, so reading the list again replaces the stored holidays
        // and does not add to them.
        EXPECT_EQ(def->m_Holidays.size(), 2u);
        auto* password = qobject_cast<QLineEdit*>(dialog.GetDlgItem(res::IDC_DBS_PASSWORD));
        ASSERT_NE(password, nullptr);
        // The stored password is shown masked, but the dialog still has to write it back
        // unchanged, which the checks after OK confirm.
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.GetDlgItemText(res::IDC_DBS_TEMPLATE), "Standard");
        EXPECT_EQ(dialog.IsDlgButtonChecked(DBsDef::kDayIds[5]), 1); // Friday
        EXPECT_EQ(dialog.IsDlgButtonChecked(DBsDef::kDayIds[0]), 0); // Sunday
        dialog.show();
        PumpPending();
        ASSERT_TRUE(GrabToPng(&dialog, dir == Qt::RightToLeft
                                           ? "charting-png/chart-db-definition-ar.png"
                                           : "charting-png/chart-db-definition-en.png"));
        // The storing part runs in the first round only. It changes the definition that the second
        // round uses again.
        if (dir == Qt::LeftToRight) {
            dialog.SetDlgItemText(res::IDC_DB_NAME, "Home");
            dialog.CheckDlgButton(DBsDef::kDayIds[5], 0);
            dialog.CheckDlgButton(DBsDef::kDayIds[0], 1);
            dialog.OnOK();
            EXPECT_EQ(def->m_Name, "Home");
            EXPECT_EQ(def->m_User, "reader");
            EXPECT_EQ(def->m_Password, "hidden-pw");
            EXPECT_EQ(def->m_Template, "Standard");
            // Friday was cleared and Sunday set, so 96 loses 32 and gains 1, which makes 65.
            // Saturday was not touched and stays.
            EXPECT_EQ(def->m_Weekend, 1 | 64);
            // The name has to be put back before the release below and the next round's open,
            // because both find the definition by its name.
            def->m_Name = "Local";
            def->m_Weekend = 32 | 64;
        }
        host.man.ReleaseDb("Local");
    }
}

TEST_F(ChartDbHost, TemplateAndManagerDialogsAsShown) {
    Host host;
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        QApplication::setLayoutDirection(dir);
        const std::string suffix = dir == Qt::RightToLeft ? "-ar.png" : "-en.png";
        DbItemDef item;
        // The dialog edits the manager's own template object and not a copy, so both windows show
        // the same data.
        item.m_Item = host.man.FindItem("Standard");
        DBsManDlg manager(&host.man);
        {
            ResSwitch s;
            s.Switch();
            ASSERT_TRUE(item.Create());
            ASSERT_TRUE(manager.Create());
        }
        item.setLayoutDirection(dir);
        manager.setLayoutDirection(dir);
        auto* dbs = qobject_cast<QTreeWidget*>(manager.GetDlgItem(res::IDC_DBS_MANAGER_DATABASES));
        auto* items = qobject_cast<QListWidget*>(manager.GetDlgItem(res::IDC_DBS_MANAGER_ITEMS));
        ASSERT_TRUE(dbs && items);
        ASSERT_EQ(dbs->topLevelItemCount(), 2);
        EXPECT_EQ(dbs->topLevelItem(1)->text(0), "Broken");
        // The first column is the definition's name and the second the template it uses.
        EXPECT_EQ(dbs->topLevelItem(1)->text(1), "Standard");
        ASSERT_EQ(items->count(), 1);
        EXPECT_EQ(items->item(0)->text(), "Standard");
        // The two dialogs have different types, so the list names their common base to let one
        // loop show both.
        for (Dialog* d : std::initializer_list<Dialog*>{&item, &manager}) {
            d->show();
            PumpPending();
        }
        ASSERT_TRUE(GrabToPng(&item, "charting-png/chart-db-template" + suffix));
        ASSERT_TRUE(GrabToPng(&manager, "charting-png/chart-db-manager" + suffix));
    }
}

TEST_F(ChartDbHost, ManagerDialogAddsAndRemovesThroughTheEditingDialogs) {
    Host host;
    DBsManDlg manager(&host.man);
    {
        ResSwitch s;
        s.Switch();
        ASSERT_TRUE(manager.Create());
    }
    // Add a template: "New Template", renamed in its dialog.
    QTimer::singleShot(0, [] {
        // The add command runs the editing dialog modally and returns only when it closes, so this
        // function is queued first and runs inside the dialog's event loop. It plays the user: it
        // checks the suggested name, changes it and presses OK.
        auto* d = qobject_cast<DbItemDef*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetDlgItemText(res::IDC_DB_NAME), "New Template");
        d->SetDlgItemText(res::IDC_DB_NAME, "Intraday");
        d->SendMessage(WM_COMMAND, IDOK);
    });
    manager.SendMessage(WM_COMMAND, res::IDC_DBS_MANAGER_ADD_ITEM);
    auto* items = qobject_cast<QListWidget*>(manager.GetDlgItem(res::IDC_DBS_MANAGER_ITEMS));
    ASSERT_EQ(items->count(), 2);
    // The manager's list has to take the name typed in the dialog, not the suggested one the
    // template started with.
    EXPECT_EQ(items->item(1)->text(), "Intraday");

    // Removing the used template is refused with the user's name; the list stays.
    items->setCurrentRow(0);
    std::vector<std::string> seen;
    QTimer::singleShot(0, [&] {
        // Two nested steps are needed because two modal loops are nested. This one runs in the
        // editing dialog and queues the inner one before it presses Remove. The inner one then
        // runs in the loop of the message box that Remove opens.
        auto* d = qobject_cast<DbItemDef*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen.push_back(box->text().toStdString());
                box->accept();
            }
        });
        d->SendMessage(WM_COMMAND, res::IDC_DB_REMOVE);
    });
    manager.SendMessage(WM_COMMAND, res::IDC_DBS_MANAGER_EDIT_ITEM);
    // Both definitions use the template, and the message names Local, the first of them.
    EXPECT_EQ(seen, (std::vector<std::string>{"Item is used by Local"}));
    EXPECT_EQ(items->count(), 2);

    // Remove a definition through its dialog.
    auto* dbs = qobject_cast<QTreeWidget*>(manager.GetDlgItem(res::IDC_DBS_MANAGER_DATABASES));
    // Selects Broken, the second definition. Nobody uses it, so its removal needs no further
    // answer.
    dbs->setCurrentItem(dbs->topLevelItem(1));
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<DBsDef*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->SendMessage(WM_COMMAND, res::IDC_DB_REMOVE);
    });
    manager.SendMessage(WM_COMMAND, res::IDC_DBS_MANAGER_EDIT_DB);
    ASSERT_EQ(dbs->topLevelItemCount(), 1);
    EXPECT_EQ(dbs->topLevelItem(0)->text(0), "Local");
    // The row must be gone from the manager itself as well as from the list in the dialog.
    EXPECT_EQ(host.man.FindDb("Broken"), nullptr);
}

std::vector<double> ClosesOf(const plintar::PGraph& series) {
    std::vector<double> out;
    for (int i = 0; i < series.GetSize(); ++i)
        out.push_back(series.GetClose(i));
    return out;
}

// A chart view of the host, as the application makes one.
std::unique_ptr<GraphView> MakeChart(DBsMan* man, Qt::LayoutDirection dir) {
    // The manager is set between creation and the initial update, so that it is known by the time
    // the view starts its work.
    auto view = std::make_unique<GraphView>();
    view->setLayoutDirection(dir);
    EXPECT_TRUE(view->Create(nullptr, QRect(0, 0, 800, 520), 59648));
    view->Databases().SetManager(man);
    view->OnInitialUpdate();
    view->resize(800, 520);
    return view;
}

// A chart view read from stored bytes on the host's manager, or none, and started.
std::unique_ptr<GraphView> ReadChart(const std::vector<std::uint8_t>& bytes, DBsMan* man) {
    auto view = std::make_unique<GraphView>();
    EXPECT_TRUE(view->Create(nullptr, QRect(0, 0, 800, 520), 59648));
    // Has to come before the initial update, because the sources start there and look up their
    // database by name in this manager. With a null manager they find none and stay idle.
    view->Databases().SetManager(man);
    platform::Archive ar(bytes);
    // The same Serialize stores and loads. An archive built from bytes loads, while the empty ones
    // in the tests store.
    view->Serialize(ar);
    view->OnInitialUpdate(); // links the loaded graphs and starts the sources
    return view;
}

// A request for stock 2020's whole history from a database.
CompanyParams Stock2020(const char* database) {
    CompanyParams c;
    c.m_Database = database;
    c.m_StockId = "2020";
    c.m_StartDate = "";
    return c;
}

// The series holds exactly the History rows of stock 2020, in date order.
void ExpectHistory(const plintar::PGraph* series) {
    // An ASSERT in a helper ends the helper and not the test that called it, so a caller that goes
    // on to use the series checks it again.
    ASSERT_NE(series, nullptr);
    // The exact count also rules out rows of stock 3030, and it protects the indexing below.
    ASSERT_EQ(series->GetSize(), int(std::size(kHistory)));
    for (std::size_t i = 0; i < std::size(kHistory); ++i) {
        const HistoryRow& r = kHistory[i];
        EXPECT_EQ(series->OpenAt(i), r.open) << i;
        EXPECT_EQ(series->HighAt(i), r.high) << i;
        EXPECT_EQ(series->LowAt(i), r.low) << i;
        EXPECT_EQ(series->GetClose(int(i)), r.close) << i;
        EXPECT_EQ(series->Volumes()[i], r.volume) << i;
        const platform::OleDate* at = series->StampAt(i);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->Format("%Y-%m-%d"),
                  "2024-03-" + std::string(r.day < 10 ? "0" : "") + std::to_string(r.day))
            << i;
    }
}

TEST_F(ChartDbHost, ACompanyChosenInChartParamsIsDrawnFromItsHistoryRows) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = dir == Qt::RightToLeft;
        // A fresh host for each direction, since the stock's name is changed in the file and the
        // use counts are expected to start from 0.
        Host host;
        const std::string name = rtl ? "مصرف عدن" : "Bank of Aden";
        ASSERT_TRUE(host.file.Run("update SList set Name = '" + name + "' where ID = 2020"));
        QApplication::setLayoutDirection(dir); // as the Arabic program runs
        std::unique_ptr<GraphView> view = MakeChart(&host.man, dir);

        // The dialog lists the manager's databases; the user picks one, a sector, a company.
        Company& dialog = view->GetChartParams();
        auto* database =
            qobject_cast<QComboBox*>(dialog.GetDlgItem(res::IDC_CHART_PARAMS_DATABASE));
        auto* sectors = qobject_cast<QComboBox*>(dialog.GetDlgItem(res::IDC_CHART_PARAMS_SECTORS));
        XList* list = dialog.GetCompanyList();
        ASSERT_TRUE(database && sectors && list);
        // Here the view has filled the combo from the manager, with nothing chosen yet. The
        // earlier tests of the dialog added the names by hand.
        ASSERT_EQ(database->count(), 2);
        EXPECT_EQ(database->itemText(0), "Local");
        EXPECT_EQ(database->itemText(1), "Broken");
        EXPECT_EQ(database->currentIndex(), -1);
        view->ShowChartParams();
        Choose(database, 0);
        ASSERT_EQ(sectors->count(), 2);
        sectors->setCurrentIndex(0); // Banks
        dialog.SendMessage(WM_COMMAND, res::IDC_CHART_PARAMS_LIST_BUTTON);
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetItemText(0, 1), name);
        // The selected row and the typed id are the same stock this time, so the view receives one
        // row and makes one source.
        list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        dialog.SetDlgItemText(res::IDC_CHART_PARAMS_STOCK_ID, "2020");
        dialog.SetDlgItemText(res::IDC_CHART_PARAMS_START_DATE, ""); // the whole history
        PumpPending();
        ASSERT_TRUE(GrabToPng(&dialog, rtl ? "charting-png/chart-db-view-params-ar.png"
                                           : "charting-png/chart-db-view-params-en.png"));
        dialog.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(dialog.isVisible());
        PumpPending(); // the row reaches the view

        // Every row in the price series and its volume, nothing of the other stock.
        plintar::PGraph* series = view->GetMainPGraph();
        // The check for null is repeated after this call because the helper's own ASSERT does not
        // stop the test.
        ExpectHistory(series);
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->GetTitle(), name);
        plintar::PGraph* volume = view->m_Volume.GetMainPGraph();
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(volume->GetTitle(), "Volume of " + name);
        ASSERT_EQ(volume->GetSize(), int(std::size(kHistory)));
        // The volume is a series of its own, and its close values hold the volumes of the rows.
        for (std::size_t i = 0; i < std::size(kHistory); ++i)
            EXPECT_EQ(volume->GetClose(int(i)), kHistory[i].volume) << i;
        // One source fills both the price and the volume series, so the database is queried once
        // for the two panes.
        ASSERT_EQ(view->Sources().size(), 1u);
        auto* source = dynamic_cast<plintar::DbSource*>(view->Sources()[0]);
        ASSERT_NE(source, nullptr);
        // Bars ask for open, high and low too; the SQLite dialect quotes no plain name.
        EXPECT_EQ(source->GetLastQuery(), "Select Volume, Close, Open, High, Low, ID, Date From "
                                          "History Where ID = 2020 order by Date");
        // The view keeps the database for its source; the dialog's own uses are released.
        DBs* local = host.man.FindDb("Local");
        // Choosing sectors, listing and OK each used the database as well. A count of 1 shows that
        // those uses were given back and only the source's remains.
        EXPECT_EQ(local->UseCount(), 1);

        // As candles, wide enough to see: white bodies rising, filled ones falling, each at
        // its point's place and between its open and close.
        GGraph* candles = view->m_Price.GetMainGGraph();
        ASSERT_NE(candles, nullptr);
        candles->SetStyle(GGraph::Candle);
        // At the default resolution of 1 a bar has no room for a body, so the bars are widened
        // before their fill is examined.
        view->Zoom().SetHRez(12);
        view->show();
        PumpPending();
        const QImage shot = GrabWindow(view.get());
        ASSERT_TRUE(GrabToPng(view.get(), rtl ? "charting-png/chart-db-candles-ar.png"
                                              : "charting-png/chart-db-candles-en.png"));
        const PaneRect client = view->m_Price.GraphClientRect();
        // Converts a point in the price pane's client area to the whole view's coordinates, which
        // the grabbed image uses.
        auto px = [&](int x, int y) {
            const QPoint p =
                view->m_Price.mapTo(view.get(), view->m_Price.ClientOrigin()) + QPoint(x, y);
            return PixelAt(shot, p.x(), p.y());
        };
        for (std::size_t i = 0; i < std::size(kHistory); ++i) {
            const HistoryRow& r = kHistory[i];
            const int x = candles->XOfPoint(int(i));
            ASSERT_GT(x, client.left) << i;
            ASSERT_LT(x, client.right) << i;
            // Halfway between the rows of open and close lies inside the body. For 3 March, 10 to
            // 11, the pixel must be white. For 4 March, 11 to 9, it must have the graph's colour.
            const int mid = (candles->RowOf(r.open, client) + candles->RowOf(r.close, client)) / 2;
            EXPECT_EQ(px(x + 1, mid), r.close > r.open ? 0xFFFFFFu : candles->GetColor()) << i;
        }
        // The pointer to the definition stays good because the host owns it. Destroying the view
        // ends its source, which gives up the last use and so closes the database.
        view.reset();
        EXPECT_EQ(local->UseCount(), 0);
        EXPECT_EQ(local->Database(), nullptr); // closed with the last use
    }
}

TEST_F(ChartDbHost, AStoredQueryRunsOnlyAsOneSelectOnAManagersDatabase) {
    Host host;
    // A chart saved with its database source, as a user might receive it, its query replaced.
    auto saved = [&](const std::string* query, const std::string& database) {
        // The view made here is gone when the function returns, so its use of Local has ended and
        // the counts checked later belong to the chart that is read back.
        std::unique_ptr<GraphView> view = MakeChart(&host.man, Qt::LeftToRight);
        CompanyParams c = Stock2020("Local");
        c.m_CompanyName = "Bank of Aden";
        view->Requests().Request(c);
        auto* source = dynamic_cast<plintar::DbSource*>(view->Sources().at(0));
        if (query)
            source->SetQuery(*query);
        // The query and the name are changed after the request has run, so they affect just the
        // stored bytes. The changed query is first met when the chart is loaded.
        source->SetName(database);
        platform::Archive ar;
        view->Serialize(ar);
        return ar.Buffer();
    };
    // Written with bracketed names, unlike the query the program builds itself, so the cases also
    // show that a stored select need not match its own wording.
    const std::string select = "Select [Volume], [Close], [Open], [High], [Low], [ID], [Date] "
                               "From History Where [ID] = 2020 order by [Date]";
    // Each refused case differs from the first in one respect: the manager, the database name or
    // the query. That keeps the reason for the refusal clear.
    const struct {
        const char* what;
        std::string query;
        const char* database;
        bool manager;
        bool runs;
    } cases[] = {
        {"one select", select, "Local", true, true},
        {"the name in another case", select, "LOCAL", true, true},
        {"no manager", select, "Local", false, false},
        {"a database not defined", select, "Nowhere", true, false},
        {"a database that does not open", select, "Broken", true, false},
        {"a second statement", select + "; Delete From History", "Local", true, false},
        {"a refresh part that writes", select + "|Delete From History", "Local", true, false},
        {"a statement alone", "Delete From History", "Local", true, false},
        {"a select that writes a table", "Select * Into Copy From History", "Local", true, false},
        {"a table made", "Create Table Copy(ID integer)", "Local", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> bytes = saved(&c.query, c.database);
        auto view = ReadChart(bytes, c.manager ? &host.man : nullptr);
        // The source is loaded even when its query is refused. It is the pass count that shows
        // whether anything ran.
        ASSERT_EQ(view->Sources().size(), 1u);
        auto* source = dynamic_cast<plintar::DbSource*>(view->Sources()[0]);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetPassCount(), c.runs ? 1 : 0);
        if (c.runs)
            ExpectHistory(view->GetMainPGraph());
        else
            EXPECT_EQ(view->GetMainPGraph() ? view->GetMainPGraph()->GetSize() : 0, 0);
        // A refused query must not keep the database open either, so the count stays 0 and not 1.
        EXPECT_EQ(host.man.FindDb("Local")->UseCount(), c.runs ? 1 : 0);
        view.reset();
        EXPECT_EQ(host.man.FindDb("Local")->UseCount(), 0);
        // Counted on a separate connection to the file. All 7 rows, 6 of stock 2020 and 1 of 3030,
        // have to be there, and a delete that got through would leave fewer.
        EXPECT_EQ(host.file.Count("select count(*) from History"), kHistoryRows);
        // sqlite_master lists the tables of the file, so this finds a Copy table whichever of the
        // two statements made it.
        EXPECT_EQ(host.file.Count("select count(*) from sqlite_master where name = 'Copy'"), 0);
    }
}

// A comparison series and the best-price level name their database, so a chart read back
// runs the comparison's history again on it.
TEST_F(ChartDbHost, AReloadedComparisonAndTheBestPriceLevelFindTheirDatabase) {
    Host host;
    std::unique_ptr<GraphView> view = MakeChart(&host.man, Qt::LeftToRight);
    CompanyParams c = Stock2020("Local");
    c.m_CompanyName = "Bank of Aden";
    view->Requests().Request(c);
    // Only the title differs, so the comparison reads the same rows and can be checked against the
    // same history.
    c.m_CompanyName = "Compared";
    plintar::PGraph* compared = view->Requests().MakePGraph(c);
    // Once the pane has the series the test no longer deletes it, unlike the series in the next
    // test, which are not given to a pane.
    ASSERT_NE(view->m_Price.NewGraph(compared, 0, 0), nullptr);
    ExpectHistory(compared);
    view->Requests().BestPriceGraph("2020", 1);
    // One source each for the main series, the comparison and the best price level.
    ASSERT_EQ(view->Sources().size(), 3u);
    for (plintar::Source* s : view->Sources())
        EXPECT_EQ(s->GetName(), "Local");
    platform::Archive ar;
    view->Serialize(ar);
    // The first view is destroyed before the chart is read, so the data checked below cannot come
    // from its sources.
    view.reset();

    auto read = ReadChart(ar.Buffer(), &host.man);
    // The two history sources come first and are the ones examined, so the check asks for at least
    // two and leaves the rest open.
    ASSERT_GE(read->Sources().size(), 2u);
    for (int i : {0, 1}) {
        auto* source = dynamic_cast<plintar::DbSource*>(read->Sources()[std::size_t(i)]);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetName(), "Local");
        EXPECT_EQ(source->GetPassCount(), 1) << i;
    }
    ASSERT_GE(read->m_Price.GraphCount(), 2);
    // Graph 1 is the comparison. It must be filled from the database again and not merely exist.
    ExpectHistory(read->m_Price.Graphs()[1]->GetPGraph());
}

TEST_F(ChartDbHost, RequestsWithoutAQueryLeaveTheirSourcesIdle) {
    Host host;
    // A definition whose template is gone builds no query; so does one without a manager.
    host.man.FindDb("Broken")->m_Template = "Missing";
    // The location is made valid, so the missing template is the only thing left that can keep
    // this definition from reading.
    host.man.FindDb("Broken")->m_Location = host.file.Path();
    for (const auto& [database, manager] :
         {std::pair<const char*, bool>{"Broken", true}, {"Nowhere", true}, {"Local", false}}) {
        SCOPED_TRACE(database);
        std::unique_ptr<GraphView> view = MakeChart(manager ? &host.man : nullptr, Qt::LeftToRight);
        CompanyParams c = Stock2020(database);
        view->Requests().Request(c);
        // MakePGraph hands back a series that belongs to the caller until a pane takes it, so the
        // test deletes it. Without a query it is still made, but it stays empty.
        plintar::PGraph* side = view->Requests().MakePGraph(c);
        auto* source = dynamic_cast<plintar::DbSource*>(view->Sources().at(0));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetPassCount(), 0);
        // The chart gets its main series even though nothing was read, so callers can rely on the
        // series being there and have to look at its size.
        EXPECT_EQ(view->GetMainPGraph()->GetSize(), 0);
        EXPECT_EQ(side->GetSize(), 0);
        delete side;
    }
    // The same series for a pane, from a definition that reads.
    std::unique_ptr<GraphView> view = MakeChart(&host.man, Qt::LeftToRight);
    CompanyParams c = Stock2020("Local");
    // The counterpart to the loop: with a working definition the series is already filled when the
    // call returns.
    plintar::PGraph* side = view->Requests().MakePGraph(c);
    ExpectHistory(side);
    delete side;
}

TEST_F(ChartDbHost, APastedGraphsQueryRunsOnlyAsOneSelect) {
    Host host;
    // The user picks Paste from the view's menu over the price pane.
    SetMenuTracker(
        [](const Menu&, QPoint, QWidget*) { return std::uint32_t(res::ID_VIEW_XWND_PASTE); });
    // This fixture's TearDown does not clear the tracker, so it is undone here. The guard also
    // runs when an ASSERT leaves the test early.
    const qebtest::AtScopeEnd undoSetMenuTracker([&] { SetMenuTracker(nullptr); });
    const struct {
        const char* what;
        const char* tail;
        bool runs;
    } cases[] = {{"one select", "", true}, {"a second statement", "; Delete From History", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The source view lives only in this block, so the paste has to work from the
            // clipboard alone.
            std::unique_ptr<GraphView> from = MakeChart(&host.man, Qt::LeftToRight);
            CompanyParams params = Stock2020("Local");
            from->Requests().Request(params);
            auto* source = dynamic_cast<plintar::DbSource*>(from->Sources().at(0));
            // The tail is added to the query the program built, so the second case begins with a
            // valid select and fails only because of what follows it.
            source->SetQuery(source->GetQuery() + c.tail);
            ASSERT_TRUE(from->m_Price.Copy(from->m_Price.GetMainGGraph()));
        }
        std::unique_ptr<GraphView> view = MakeChart(&host.man, Qt::LeftToRight);
        view->show();
        // The window has to be laid out before the pane's centre is turned into a global point, or
        // the menu could open over another place.
        PumpPending();
        view->Commands().OnContext(view->m_Price.mapToGlobal(view->m_Price.rect().center()));
        ASSERT_EQ(view->Sources().size(), 1u);
        auto* pasted = dynamic_cast<plintar::DbSource*>(view->Sources()[0]);
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->GetPassCount(), c.runs ? 1 : 0);
        // The graph is pasted in both cases. When its query is refused, it simply receives no
        // rows.
        ASSERT_EQ(view->m_Price.GraphCount(), 1);
        if (c.runs)
            ExpectHistory(view->m_Price.GetMainGGraph()->GetPGraph());
        EXPECT_EQ(host.file.Count("select count(*) from History"), kHistoryRows);
    }
}

TEST_F(ChartDbHost, AnIntradayRequestReadsOnlyRowsAfterItsLastUpdate) {
    Host host;
    ASSERT_TRUE(host.file.Run(
        "create table RTime(ID integer, Date datetime, Open real, High real, Low real, Close "
        "real, Volume real, UpdateRef integer);"
        "insert into RTime values(2020, '2024-03-05 10:00:00', 10, 11, 9.5, 10.5, 100, 1);"
        "insert into RTime values(2020, '2024-03-05 10:01:00', 10.5, 11, 10, 10.25, 200, 2);"
        "insert into RTime values(3030, '2024-03-05 10:01:00', 50, 51, 49, 50.5, 9, 3);"
        "insert into RTime values(2020, '2024-03-05 10:02:00', 10.25, 10.75, 10, 10.5, 150, 4);"));
    std::unique_ptr<GraphView> view = MakeChart(&host.man, Qt::LeftToRight);
    CompanyParams c;
    c.m_Database = "Local";
    c.m_StockId = "2020";
    c.m_CompanyName = "Bank of Aden";
    // With this set, the request reads the RTime table by update number, where the daily ones read
    // History by date.
    c.m_Intraday = 1;
    c.m_Frequency = 1; // minutes
    c.m_Units = 1;
    view->Requests().Request(c);
    auto* source = dynamic_cast<plintar::DbSource*>(view->Sources().at(0));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetRefreshRate(), 15000);
    // The first request starts above 0 and so takes everything stored for the stock. Ordering by
    // update number leaves the highest one in the last row.
    EXPECT_EQ(source->GetLastQuery(), "Select Volume, Close, Open, High, Low, ID, Date, UpdateRef "
                                      "From RTime Where ID = 2020 And UpdateRef > 0 order by "
                                      "UpdateRef");
    plintar::PGraph* series = view->GetMainPGraph();
    ASSERT_NE(series, nullptr);
    // The row with update 3 belongs to stock 3030 and must not appear, which leaves the closes of
    // updates 1, 2 and 4.
    EXPECT_EQ(ClosesOf(*series), (std::vector<double>{10.5, 10.25, 10.5}));
    EXPECT_EQ(view->m_Price.GetMainGGraph()->GetStyle(), unsigned(GGraph::Candle));

    // The next refresh asks only for what came after update 4.
    ASSERT_TRUE(host.file.Run(
        "insert into RTime values(2020, '2024-03-05 10:03:00', 10.5, 11.5, 10.5, 11, 300, 5);"));
    // Runs the next refresh at once, so the test does not wait for the source's own timing.
    source->RunOnce();
    // The space after the 4 belongs to the search, since without it a number such as 40 would
    // match too.
    EXPECT_NE(source->GetLastQuery().find("UpdateRef > 4 "), std::string::npos)
        << source->GetLastQuery();
    // The new close is added at the end and the first three are not repeated, so the refresh
    // extends the series and does not rebuild it.
    EXPECT_EQ(ClosesOf(*series), (std::vector<double>{10.5, 10.25, 10.5, 11}));
}

} // namespace
