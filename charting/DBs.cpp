/*
 * Stores a chart database definition, counts the uses of its attached proxy and runs the holiday
 * queries and statements through it. Every Open that returns a proxy needs one Release; the last
 * Release closes and deletes the proxy, and Open then gives null until a host attaches another.
 * Loading, adding and deleting holidays each take and return a use of their own. When no other use
 * is open, such a call therefore ends with the proxy gone.
 */
#include "charting/DBs.h"

#include <QListWidget>

#include "charting/ChartHelpers.h"
#include "charting/DBsItem.h"
#include "charting/PasswordProtect.h"
#include "platform/core/KeyStore.h"
#include "platform/core/OleDate.h"
#include "platform/core/Text.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "recordsets/database/XDb.h"
#include "recordsets/database/XRset.h"

namespace vantrel {

QEB_IMPLEMENT_SERIAL(DBs, void, 0)

namespace {
platform::KeyStore* g_passwordStore = nullptr;
// The two masks share no bits, so type and weekend fit in one stored int32: the weekend in bits 0
// to 6, the type in bits 12 to 19.
constexpr std::int32_t kTypeMask = 0xFF000;
constexpr std::int32_t kWeekendMask = 0x7F;
} // namespace

// Only the address is kept, for all definitions together, so the store must outlive its use here
// or be taken back with null.
void SetPasswordKeyStore(platform::KeyStore* store) {
    g_passwordStore = store;
}

bool HasPasswordKeyStore() {
    return g_passwordStore != nullptr;
}

platform::KeyStore& PasswordKeyStore() {
    return g_passwordStore ? *g_passwordStore : platform::KeyStore::Default();
}

void ReportDbError(kelmora::XDb* db, const std::string& statement, QWidget* parent) {
    std::string text;
    int code = 0;
    if (db)
        db->GetLastError(text, code);
    platform::gui::MessageBox(parent, text + "\n" + statement, "",
                              platform::gui::MB_OK | platform::gui::MB_ICONHAND);
}

// db must not be null. The result tells only whether the query opened: a row callback that stops
// early by answering false still gives true.
bool ForEachRow(kelmora::XDb* db, std::string& sql, const std::function<bool(kelmora::XRset&)>& row,
                QWidget* parent) {
    std::unique_ptr<kelmora::XRset> rs = db->OpenRS(sql, 1, 0);
    if (!rs) {
        ReportDbError(db, sql, parent);
        return false;
    }
    for (; !rs->IsEOF(); rs->MoveNext())
        if (!row(*rs))
            break;
    rs->Close();
    return true;
}

DBs::DBs() = default;

// Closes the proxy whatever the use count is, so pointers obtained from Open must not outlive the
// definition.
DBs::~DBs() {
    if (m_Db)
        m_Db->Close();
}

void DBs::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_Name);
        ar.WriteString(m_Location);
        ar.WriteString(m_User);
        ar.WriteString(SealPassword(m_Password, PasswordKeyStore()));
        ar.WriteString(m_Template);
        // The weekend is not masked here and must stay within 0..127. For example, type 0x2000
        // with weekend 65 is stored as 0x2041, and loading splits it into the same two values.
        ar.WriteLong((m_Type & kTypeMask) | m_Weekend);
        return;
    }
    // All six values are read into locals first, so a read that throws leaves the definition
    // unchanged.
    std::string name = ar.ReadString();
    std::string location = ar.ReadString();
    std::string user = ar.ReadString();
    std::string password = ar.ReadString();
    std::string templ = ar.ReadString();
    const std::int32_t bits = ar.ReadLong();
    m_Name = std::move(name);
    m_Location = std::move(location);
    m_User = std::move(user);
    m_Password = OpenPassword(password, PasswordKeyStore());
    m_Template = std::move(templ);
    m_Type = bits & kTypeMask;
    m_Weekend = bits & kWeekendMask;
    // 65 is 1 + 64, Sunday and Saturday.
    if (m_Weekend == 0)
        m_Weekend = 65;
}

kelmora::XDb* DBs::Open() {
    if (m_Db)
        ++m_UseCount;
    return m_Db.get();
}

// A Release at count 0 does nothing, so the count cannot go negative.
void DBs::Release() {
    if (m_UseCount > 0 && --m_UseCount == 0 && m_Db) {
        m_Db->Close();
        m_Db.reset();
    }
}

// While uses are open the present proxy stays, because callers hold its pointer; the one passed in
// is then destroyed on return.
void DBs::Attach(std::unique_ptr<kelmora::XDb> db) {
    if (m_UseCount > 0)
        return;
    if (m_Db)
        m_Db->Close();
    m_Db = std::move(db);
}

// The list and m_Holidays are emptied even when no proxy is attached. The result counts rows, not
// days: a date stored both for "*" and for this market counts twice but has one key in the map.
int DBs::LoadHolidays(QListWidget* list) {
    if (list)
        list->clear();
    m_Holidays.clear();
    kelmora::XDb* db = Open();
    if (!db)
        return 0;
    const std::string q = DbQuotes(db);
    const std::string name = QuoteColumn("Name", q), date = QuoteColumn("HDate", q);
    std::string sql = "Select " + name + ", " + date + " From Holiday Where " + name +
                      " = '*' Or " + name + " = " + SqlLiteral(m_Name) + " order by " + name +
                      ", " + date;
    int count = 0;
    ForEachRow(db, sql, [&](kelmora::XRset& rs) {
        std::string market, text;
        rs.GetFieldValue(0, market);
        rs.GetFieldValue(1, text);
        const auto day = platform::OleDate::Parse(text);
        // A date that does not parse is skipped, and true keeps the loop going to the next row.
        if (!day)
            return true;
        m_Holidays[DateKey(*day)] = 0;
        ++count;
        if (list) {
            const std::string shown = day->Format("%d/%m/%Y");
            // The leading star is what RunHolidayStatement looks for, so a shown line can go back
            // to DelHoliday as it stands and reach the right market.
            list->addItem(QString::fromStdString(market == "*" ? "*" + shown : shown));
        }
        return true;
    });
    Release();
    return count;
}

int DBs::AddHoliday(const std::string& text) {
    return RunHolidayStatement(text, true);
}

int DBs::DelHoliday(const std::string& text) {
    return RunHolidayStatement(text, false);
}

int DBs::RunHolidayStatement(const std::string& text, bool insert) {
    kelmora::XDb* db = Open();
    if (!db)
        return 0;
    // A star in front selects the market "*" and is cut off; blanks around the rest are trimmed.
    // Without a star the whole text is the day and m_Name the market.
    const bool everyMarket = !text.empty() && text.front() == '*';
    const std::string market = everyMarket ? std::string("*") : m_Name;
    const std::string day(platform::TrimBlanks(everyMarket ? std::string_view(text).substr(1)
                                                           : std::string_view(text)));
    const std::string q = DbQuotes(db);
    const std::string function = DbDateFunction(db);
    // The day is passed as text: a plain literal when the database has no date function, otherwise
    // the literal wrapped in a call to it.
    const std::string dateValue =
        function.empty() ? SqlLiteral(day) : function + "(" + SqlLiteral(day) + ")";
    const std::string name = QuoteColumn("Name", q), date = QuoteColumn("HDate", q);
    const std::string sql = insert ? "Insert Into Holiday (" + name + ", " + date + ") Values (" +
                                         SqlLiteral(market) + ", " + dateValue + ")"
                                   : "Delete From Holiday Where " + name + " = " +
                                         SqlLiteral(market) + " And " + date + " = " + dateValue;
    int ok = 0;
    // An exception counts as a refusal, so the code below still reports it and gives back the use
    // taken by Open.
    try {
        ok = db->Execute(sql) ? 1 : 0;
    } catch (const std::exception&) {
        ok = 0;
    }
    // Must come before Release, which may delete the proxy that holds the error text.
    if (!ok)
        ReportDbError(db, sql);
    Release();
    return ok;
}

} // namespace vantrel
