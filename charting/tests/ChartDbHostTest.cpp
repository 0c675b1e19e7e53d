// A host that supplies a chart database manager over a SQLite file read through the real
// driver: the Chart Params dialog's database handlers, the holiday list, and the database
// dialogs as a user sees them, left to right and right to left.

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
#include "charting/ResSwitch.h"
#include "charting/XList.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/DllMan.h"
#include "recordsets/database/XDb.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

constexpr int kAccess = 0x22000; // the local database type: a SQLite file

// The stock list, prices and holidays of a small market, in a fresh folder.
class MarketFile {
public:
    MarketFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "chartdb-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_folder = pattern;
        m_path = (m_folder / "market.db").string();
        sqlite3* db = nullptr;
        if (sqlite3_open(m_path.c_str(), &db) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open failed");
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
            "insert into Holiday values('Other', '2024-06-01');";
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK)
            throw std::runtime_error("fixture failed");
    }
    ~MarketFile() { std::filesystem::remove_all(m_folder); }
    const std::string& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};

// The test host: the driver, a manager with one template and two definitions (one whose
// location does not open), and an opener on the definition's location.
struct Host {
    Host() {
        std::string error;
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
        man.SetOpener([this](const DBs& def, std::string& why) {
            auto db = drivers.GetDB(def.m_Location, def.m_User, def.m_Password, kAccess);
            if (!db)
                why = "Cannot open " + def.m_Location;
            return db;
        });
    }
    MarketFile file;
    kelmora::DllMan drivers;
    DBsMan man;
};

// The view's part: the rows the dialog hands over.
class TargetStub : public Window {
public:
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == Company::kCompanyOk)
            rows.push_back(int(w));
        return Window::WindowProc(msg, w, l);
    }
    std::vector<int> rows;
};

class ChartDbHost : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        FixScreen();
        ASSERT_TRUE(InstallLibraryResources());
        std::filesystem::create_directories("charting-png");
    }
    void TearDown() override {
        SetScreenCaps(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    // Answers every message box that opens while the test pumps.
    void AnswerBoxes() {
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
    TargetStub target;
    Company dialog;
    dialog.m_DBsMan = &host.man;
    dialog.m_Target = &target;
    ASSERT_TRUE(dialog.CreateFromLibrary());
    auto* database = qobject_cast<QComboBox*>(dialog.GetDlgItem(Company::kDatabase));
    auto* sectors = qobject_cast<QComboBox*>(dialog.GetDlgItem(Company::kSectors));
    XList* list = dialog.GetCompanyList();
    ASSERT_TRUE(database && sectors && list);
    database->addItem("Local");
    database->addItem("Broken");

    // Choosing the database fills its sectors (id 0 is no sector), ids as item data.
    Choose(database, 0);
    ASSERT_EQ(sectors->count(), 2);
    EXPECT_EQ(sectors->itemText(0), "Banks");
    EXPECT_EQ(sectors->itemData(0).toInt(), 7);
    EXPECT_EQ(sectors->itemText(1), "Industry");
    EXPECT_EQ(sectors->itemData(1).toInt(), 4);

    // The list button: the chosen sector's stocks.
    sectors->setCurrentIndex(0);
    dialog.SendMessage(WM_COMMAND, Company::kListButton);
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
    EXPECT_EQ(host.man.FindDb("Local")->UseCount(), 0); // released again

    // Every sector: the no-break space gone, a blank for a stock without a sector.
    sectors->setCurrentIndex(-1);
    dialog.SendMessage(WM_COMMAND, Company::kListButton);
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(Row(*list, 2),
              (std::vector<std::string>{"HMIL", "Harbour Mills", "1010", "Industry"}));
    EXPECT_EQ(Row(*list, 3), (std::vector<std::string>{"NOSC", "Unlisted", "4040", " "}));

    // The last row's left edge: its symbol left to right; right to left, the mirrored
    // columns put the blank sector there.
    auto darkAtLeftOfLastRow = [&] {
        QRect row;
        EXPECT_TRUE(list->GetItemRect(3, row));
        const QPoint origin = list->viewport()->mapTo(&dialog, QPoint(0, row.top()));
        const QImage image = GrabWindow(&dialog);
        int dark = 0;
        for (int y = origin.y(); y < origin.y() + row.height(); ++y)
            for (int x = origin.x() + 2; x < origin.x() + 50; ++x) {
                const COLORREF c = PixelAt(image, x, y);
                dark += (c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) < 0x80;
            }
        return dark;
    };
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        dialog.setLayoutDirection(dir);
        dialog.show();
        PumpPending();
        if (dir == Qt::LeftToRight)
            EXPECT_GT(darkAtLeftOfLastRow(), 10);
        else
            EXPECT_EQ(darkAtLeftOfLastRow(), 0);
        ASSERT_TRUE(GrabToPng(&dialog, dir == Qt::RightToLeft
                                           ? "charting-png/chart-db-params-ar.png"
                                           : "charting-png/chart-db-params-en.png"));
    }
    dialog.setLayoutDirection(Qt::LeftToRight);

    // OK: the stock looked up, the selected row handed to the view (the list control keeps
    // one selection), the dialog hidden.
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    dialog.SetDlgItemText(Company::kStockId, "2020");
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.m_Database, "Local");
    EXPECT_EQ(dialog.m_Symbol, "BNKA");
    EXPECT_EQ(dialog.m_CompanyName, "Bank of Aden");
    PumpPending();
    EXPECT_EQ(target.rows, (std::vector<int>{3}));
}

TEST_F(ChartDbHost, FailuresAreShownWithTheDatabasesText) {
    Host host;
    Company dialog;
    dialog.m_DBsMan = &host.man;
    ASSERT_TRUE(dialog.CreateFromLibrary());
    auto* database = qobject_cast<QComboBox*>(dialog.GetDlgItem(Company::kDatabase));
    auto* sectors = qobject_cast<QComboBox*>(dialog.GetDlgItem(Company::kSectors));
    database->addItem("Local");
    database->addItem("Broken");
    dialog.show();
    AnswerBoxes();

    Choose(database, 1);
    EXPECT_EQ(sectors->count(), 0);
    EXPECT_TRUE(boxes.empty());
    dialog.SendMessage(WM_COMMAND, Company::kListButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unable to Open: Cannot open /nonexistent/folder/market.db");

    // A stock list the database cannot run: its error, a line break and the query.
    host.man.FindItem("Standard")->m_Query[kDbStockList] = "NoSuchTable";
    Choose(database, 0);
    ASSERT_EQ(boxes.size(), 2u); // the sector query as well
    dialog.SendMessage(WM_COMMAND, Company::kListButton);
    ASSERT_EQ(boxes.size(), 3u) << ::testing::PrintToString(boxes);
    const std::string& text = boxes[2];
    const std::string query = "From NoSuchTable order by ";
    EXPECT_NE(text.find('\n'), std::string::npos) << text;
    EXPECT_NE(text.find(query), std::string::npos) << text;
    EXPECT_GT(text.find('\n'), 2u) << "the database's own text first: " << text;
    EXPECT_EQ(dialog.GetCompanyList()->GetItemCount(), 0);
}

TEST_F(ChartDbHost, DefinitionDialogListsHolidaysAndStoresTheDefinition) {
    Host host;
    DBs* def = host.man.FindDb("Local");
    def->m_User = "reader";
    def->m_Password = "hidden-pw";
    def->m_Weekend = 32 | 64;
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        QApplication::setLayoutDirection(dir);
        std::string error;
        ASSERT_NE(host.man.OpenDb("Local", error), nullptr) << error;
        DBsDef dialog;
        dialog.m_Db = def;
        dialog.m_Templates = {"", "Standard", "Other"};
        {
            ResSwitch s;
            s.Switch();
            ASSERT_TRUE(dialog.Create());
        }
        dialog.setLayoutDirection(dir);
        auto* holidays = qobject_cast<QListWidget*>(dialog.GetDlgItem(DBsDef::kHolidays));
        ASSERT_NE(holidays, nullptr);
        ASSERT_EQ(holidays->count(), 2);
        EXPECT_EQ(holidays->item(0)->text(), "*25/12/2024");
        EXPECT_EQ(holidays->item(1)->text(), "01/05/2024");
        EXPECT_EQ(def->m_Holidays.size(), 2u);
        auto* password = qobject_cast<QLineEdit*>(dialog.GetDlgItem(DBsDef::kPassword));
        ASSERT_NE(password, nullptr);
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.GetDlgItemText(DBsDef::kTemplateCombo), "Standard");
        EXPECT_EQ(dialog.IsDlgButtonChecked(DBsDef::kDayIds[5]), 1); // Friday
        EXPECT_EQ(dialog.IsDlgButtonChecked(DBsDef::kDayIds[0]), 0); // Sunday
        dialog.show();
        PumpPending();
        ASSERT_TRUE(GrabToPng(&dialog, dir == Qt::RightToLeft
                                           ? "charting-png/chart-db-definition-ar.png"
                                           : "charting-png/chart-db-definition-en.png"));
        if (dir == Qt::LeftToRight) {
            dialog.SetDlgItemText(DBsDef::kName, "Home");
            dialog.CheckDlgButton(DBsDef::kDayIds[5], 0);
            dialog.CheckDlgButton(DBsDef::kDayIds[0], 1);
            dialog.OnOK();
            EXPECT_EQ(def->m_Name, "Home");
            EXPECT_EQ(def->m_User, "reader");
            EXPECT_EQ(def->m_Password, "hidden-pw");
            EXPECT_EQ(def->m_Template, "Standard");
            EXPECT_EQ(def->m_Weekend, 1 | 64);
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
        auto* dbs = qobject_cast<QTreeWidget*>(manager.GetDlgItem(DBsManDlg::kDbs));
        auto* items = qobject_cast<QListWidget*>(manager.GetDlgItem(DBsManDlg::kItems));
        ASSERT_TRUE(dbs && items);
        ASSERT_EQ(dbs->topLevelItemCount(), 2);
        EXPECT_EQ(dbs->topLevelItem(1)->text(0), "Broken");
        EXPECT_EQ(dbs->topLevelItem(1)->text(1), "Standard");
        ASSERT_EQ(items->count(), 1);
        EXPECT_EQ(items->item(0)->text(), "Standard");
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
        auto* d = qobject_cast<DbItemDef*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetDlgItemText(DbItemDef::kName), "New Template");
        d->SetDlgItemText(DbItemDef::kName, "Intraday");
        d->SendMessage(WM_COMMAND, IDOK);
    });
    manager.SendMessage(WM_COMMAND, DBsManDlg::kAddItem);
    auto* items = qobject_cast<QListWidget*>(manager.GetDlgItem(DBsManDlg::kItems));
    ASSERT_EQ(items->count(), 2);
    EXPECT_EQ(items->item(1)->text(), "Intraday");

    // Removing the used template is refused with the user's name; the list stays.
    items->setCurrentRow(0);
    std::vector<std::string> seen;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<DbItemDef*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen.push_back(box->text().toStdString());
                box->accept();
            }
        });
        d->SendMessage(WM_COMMAND, DbItemDef::kRemove);
    });
    manager.SendMessage(WM_COMMAND, DBsManDlg::kEditItem);
    EXPECT_EQ(seen, (std::vector<std::string>{"Item is used by Local"}));
    EXPECT_EQ(items->count(), 2);

    // Remove a definition through its dialog.
    auto* dbs = qobject_cast<QTreeWidget*>(manager.GetDlgItem(DBsManDlg::kDbs));
    dbs->setCurrentItem(dbs->topLevelItem(1));
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<DBsDef*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->SendMessage(WM_COMMAND, DBsDef::kRemove);
    });
    manager.SendMessage(WM_COMMAND, DBsManDlg::kEditDb);
    ASSERT_EQ(dbs->topLevelItemCount(), 1);
    EXPECT_EQ(dbs->topLevelItem(0)->text(0), "Local");
    EXPECT_EQ(host.man.FindDb("Broken"), nullptr);
}

} // namespace
