#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Archive.h"

class QListWidget;
class QWidget;

namespace kelmora {
class XDb;
class XRset;
} // namespace kelmora
namespace platform {
class KeyStore;
}

namespace vantrel {

// A chart database definition: where the database is, how to log on, which template reads
// it, its weekend and holidays. It opens nothing itself: a host attaches the open database
// proxy, Open and Release count its uses, and the proxy is closed and deleted when the count
// returns to 0 (and with the definition).
class DBs : public platform::Serializable {
    QEB_DECLARE_SERIAL(DBs)
public:
    DBs(); // out of line: the proxy's type is complete only there
    ~DBs() override;
    // Name, location, user, the password sealed for the current user (never in clear), the
    // template, then one int32: (type AND 0xFF000) OR weekend. Loading takes an unsealed
    // password as it stands (it is sealed at the next save); weekend 0 reads as 65.
    void Serialize(platform::Archive& ar) override;

    // The attached proxy, one use more; null (no use counted) when none is attached.
    kelmora::XDb* Open();
    bool IsOpen() const { return m_UseCount > 0; }
    // One use less; at 0 the proxy is closed and deleted.
    void Release();
    // Gives the definition its open database (a host's choice); replaces one without uses.
    void Attach(std::unique_ptr<kelmora::XDb> db);
    kelmora::XDb* Database() const { return m_Db.get(); }
    int UseCount() const { return m_UseCount; }

    // The holidays of every market ("*") and of this one, by name and date, into the list
    // (when given) and m_Holidays; the number read.
    int LoadHolidays(QListWidget* list);
    // "*date" adds a holiday of every market, any other text one of this market. 1 when the
    // statement ran, 0 without a database or when it refused (its error is shown).
    int AddHoliday(const std::string& text);
    int DelHoliday(const std::string& text);

    std::map<int, int> m_Holidays; // DateKey -> 0
    std::string m_Name;
    std::string m_Location;
    std::string m_User;
    std::string m_Password; // in clear only in memory
    std::string m_Template;
    int m_Type = 0;
    int m_Weekend = 65; // 1 Sunday, 2 Monday .. 64 Saturday

private:
    int RunHolidayStatement(const std::string& text, bool insert);

    std::unique_ptr<kelmora::XDb> m_Db;
    int m_UseCount = 0;
};

// Shows a query or statement the database refused: its error text, a line break and the
// statement, under the stop icon.
void ReportDbError(kelmora::XDb* db, const std::string& statement, QWidget* parent = nullptr);

// Opens the query and hands its rows to row in order while it answers true, then closes the
// record set. A query that does not open is reported (ReportDbError) and answers false.
bool ForEachRow(kelmora::XDb* db, std::string& sql, const std::function<bool(kelmora::XRset&)>& row,
                QWidget* parent = nullptr);

// The key store that sealed passwords use; null goes back to the program's own.
void SetPasswordKeyStore(platform::KeyStore* store);
bool HasPasswordKeyStore();
platform::KeyStore& PasswordKeyStore();

} // namespace vantrel
