/*
 * Supplies the users, security questions and tables that a loopback broker peer answers with, and
 * renders those tables as text lines. The data comes either from BuiltIn, which fills in a fixed
 * set, or from LoadScript, which parses a script into a new set and swaps it in only when the
 * whole script has read well. Tables hold rows as maps from numeric field id to text, and the
 * column list ties those ids to names. Field, Table and User look things up by scanning in stored
 * order, and TableLines calls RowLine for each row it lets through.
 */
#include "tools/broker/BrokerData.h"

#include <fstream>
#include <sstream>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "tools/ScriptLines.h"

namespace loopback {

// A column name may carry a "|N" suffix, and callers may leave it off: "TotalQty" finds
// "TotalQty|N" and returns 5 in the built-in Stocks table. An unknown column gives -1.
int BrokerTableData::Field(const std::string& column) const {
    for (const auto& [id, name] : columns)
        if (name == column || name == column + "|N")
            return id;
    return -1;
}

namespace {

// keyField is a field id, not a position in the column list.
BrokerTableData MakeTable(int id, const char* name, int keyField,
                          std::vector<std::pair<int, std::string>> columns) {
    BrokerTableData t;
    t.id = id;
    t.name = name;
    t.keyField = keyField;
    t.columns = std::move(columns);
    return t;
}

// Each row gives its values in the order of the table's columns.
void AddRows(BrokerTableData& t, std::initializer_list<std::vector<std::string>> rows) {
    // Values pair with columns by position but are stored under the column's id, and ids may have
    // gaps: the seventh Stocks value lands in field 8. Values beyond the last column are dropped,
    // and a short row leaves its last fields absent.
    for (const auto& values : rows) {
        std::map<int, std::string> fields;
        for (std::size_t i = 0; i < values.size() && i < t.columns.size(); ++i)
            fields[t.columns[i].first] = values[i];
        t.rows.push_back(BrokerRow{std::move(fields)});
    }
}

// "1=a;2=b;" into fields.
std::map<int, std::string> ReadFields(const std::string& text) {
    std::map<int, std::string> fields;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
        // Only the first '=' splits, so "3=a=b" gives field 3 the value "a=b". Items with no '='
        // or with nothing before it are skipped, and a repeated id keeps its last value.
        std::size_t eq = item.find('=');
        if (eq != std::string::npos && eq > 0)
            fields[platform::ReadLong(item.substr(0, eq))] = item.substr(eq + 1);
    }
    return fields;
}

} // namespace

BrokerData BrokerData::BuiltIn() {
    BrokerData d;
    d.users.push_back({"u1", "secret1", "", "1001", "", 0, "", {}});
    d.users.push_back({"u2", "secret2", "", "1002", "", 3, "abcdefghijkl", {}});
    // The mode numbers agree with what LoadScript sets: 3 goes with a second password, 4 with
    // answers keyed by question id. Here u3 answers question 2 with "blue".
    d.users.push_back({"u3", "secret3", "123456", "1003", "", 4, "", {{2, "blue"}}});
    d.users.push_back({"m1", "secret4", "", "-55", "", 0, "", {}});
    d.users.push_back({"quit", "x", "", "", "Quit", 0, "", {}});
    d.users.push_back({"locked", "x", "", "", "Account locked", 0, "", {}});
    d.questions[1] = {"Mother's name", "اسم الأم"};
    d.questions[2] = {"Favourite colour", "اللون المفضل"};
    d.questions[3] = {"First school", "المدرسة الأولى"};
    d.questions[4] = {"Birth town", "مدينة الميلاد"};

    // The columns the broker views and the order forms read.
    BrokerTableData stocks = MakeTable(50, "Stocks", 1,
                                       {{1, "StockID"},
                                        {2, "CustomerID"},
                                        {3, "AccountID"},
                                        {4, "SymbolID"},
                                        {5, "TotalQty|N"},
                                        {6, "AvgCost|N"},
                                        {8, "CustodianID|N"}});
    AddRows(stocks, {{"1", "1001", "1001001", "EGS60121C018", "1,500", "12.5", "1"},
                     {"2", "1001", "1001001", "EGS30201C011", "120", "40.1", "2"},
                     {"3", "1002", "1002001", "EGS60121C018", "75", "11.9", "1"}});
    // Tables 54 and 60 share this list, so inserting a column in the middle shifts the values
    // after it in the rows of both.
    const std::vector<std::pair<int, std::string>> orderColumns = {
        {1, "OrderID"},          {2, "CustomerID"}, {3, "AccountID"},    {4, "SymbolID"},
        {5, "OrderType|N"},      {6, "Quantity|N"}, {7, "PriceLimit|N"}, {8, "OrderStatus|N"},
        {9, "Completed"},        {10, "OrderDate"}, {11, "Private|N"},   {12, "CustodianID|N"},
        {13, "StopLossLimit|N"}, {14, "DateLimit"}, {15, "SameDay|N"},   {16, "T1Flag|N"},
        {17, "ShortFlag|N"}};
    BrokerTableData orders = MakeTable(54, "VeskOrders", 1, orderColumns);
    AddRows(orders, {{"501", "1001", "1001001", "EGS60121C018", "1", "100", "12.4", "1", "",
                      "2027-01-05 10:31:00", "0", "1", "0", "", "0", "0", "0"},
                     {"502", "1001", "1001001", "EGS30201C011", "2", "20", "41", "3", "",
                      "2027-01-05 11:02:00", "0", "2", "0", "2027-01-09", "0", "0", "0"}});
    BrokerTableData manOrders = MakeTable(60, "VeskManOrders", 1, orderColumns);
    AddRows(manOrders, {{"601", "1001", "1001001", "EGS60121C018", "1", "50", "12.3", "1", "",
                         "2027-01-05 10:40:00", "1", "1", "0", "", "0", "0", "0"},
                        {"602", "1002", "1002001", "EGS60121C018", "2", "75", "12.9", "4", "",
                         "2027-01-04 13:05:00", "0", "1", "0", "", "0", "0", "0"}});
    BrokerTableData accounts = MakeTable(70, "VeskAccounts", 1,
                                         {{1, "AccountID"},
                                          {2, "ManID|N"},
                                          {3, "CustomerName_Eng"},
                                          {4, "CustomerName_Arab"},
                                          {5, "CustomerAccountID|N"},
                                          {6, "Email"},
                                          {7, "PhoneNo"},
                                          {8, "CmaCode"},
                                          {9, "UniqCode"},
                                          {10, "AccountmanagerID|N"}});
    AddRows(accounts, {{"1001001", "55", "Omar Bakr", "عمر بكر", "1001", "omar@example.test",
                        "0100000001", "C1001", "U1001", "55"},
                       {"1002001", "55", "O'Brien Nadia", "نادية", "1002", "nadia@example.test",
                        "0100000002", "C1002", "U1002", "55"},
                       {"1003001", "56", "Sara Hany", "سارة هاني", "1003", "sara@example.test",
                        "0100000003", "C1003", "U1003", "56"}});
    // The columns are listed out of id order and the key is field 100. The row below becomes
    // 100=9, 6=55, an empty 1 and 2=L, which RowLine writes as "D:71;9|1=;2=L;6=55;100=9;".
    BrokerTableData tmp =
        MakeTable(71, "VeskOrderTmp", 100,
                  {{100, "id|N"}, {6, "Officer_ID|N"}, {1, "AccountID"}, {2, "State"}});
    AddRows(tmp, {{"9", "55", "", "L"}});
    // This table has no rows, so TableLines yields at most its two definition lines.
    BrokerTableData tmp2 =
        MakeTable(72, "VeskOrderTmp2", 1, {{1, "id"}, {2, "OrderID"}, {3, "Note"}});
    BrokerTableData via = MakeTable(
        73, "VeskOrderVia", 1, {{1, "ID|N"}, {2, "Name_Eng"}, {3, "Name_Arab"}, {4, "DefValue"}});
    AddRows(via, {{"1", "Internet", "إنترنت", "1"}, {"2", "Phone", "هاتف", "0"}});
    BrokerTableData rules = MakeTable(
        74, "VeskExecutionRule", 1,
        {{1, "ID|N"}, {2, "Name_Eng"}, {3, "Name_Arab"}, {4, "DefValue"}, {5, "BFlag|N"}});
    AddRows(rules, {{"1", "Day", "يوم", "1", "0"},
                    {"2", "Fill or kill", "تنفيذ كامل أو إلغاء", "0", "0"},
                    {"3", "Block", "كتلة", "0", "1"}});
    BrokerTableData power = MakeTable(
        75, "PPower", 1,
        {{1, "PowerID"}, {2, "CustomerID"}, {3, "AccountID"}, {4, "CurCode"}, {5, "Value|N"}});
    AddRows(power, {{"1", "1001", "1001001", "EGP", "1250000.5"},
                    {"2", "1001", "1001002", "USD", "3000"},
                    {"3", "1002", "1002001", "EGP", "4000"}});
    BrokerTableData keeper = MakeTable(
        76, "BKeeper", 1, {{1, "BKEEPERID|N"}, {2, "BKEEPERNAME_ENG"}, {3, "BKEEPERNAME_ARAB"}});
    AddRows(keeper, {{"1", "Custodian One", "أمين الحفظ الأول"},
                     {"2", "Custodian Two", "أمين الحفظ الثاني"},
                     {"12", "Main Custodian", "أمين الحفظ الرئيسي"}});
    BrokerTableData status =
        MakeTable(77, "OrderStatus", 1, {{1, "val|N"}, {2, "Text_Eng"}, {3, "Text_Arab"}});
    AddRows(status, {{"1", "Open", "مفتوح"},
                     {"2", "Executed", "منفذ"},
                     {"3", "Cancelled", "ملغى"},
                     {"4", "Rejected", "مرفوض"},
                     {"5", "Expired", "منتهي الصلاحية"}});
    // A table built above reaches the result only by being named here, and the locals are moved
    // from afterwards.
    for (auto* t : {&stocks, &orders, &manOrders, &accounts, &tmp, &tmp2, &via, &rules, &power,
                    &keeper, &status})
        d.tables.push_back(std::move(*t));
    return d;
}

// Parses into a separate BrokerData, so a failure at any line leaves the current data as it was. A
// success replaces the data rather than adding to it, so built-in users and tables do not survive.
bool BrokerData::LoadScript(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    BrokerData d;
    // Carried over so that a script without a "privileges" line keeps the present setting.
    d.privileges = privileges;
    ScriptLines lines(in);
    auto fail = [&](const std::string& why) {
        if (error)
            *error = platform::FormatC("%s:%d: ", path.c_str(), lines.Number()) + why;
        return false;
    };
    std::string line;
    while (lines.Next(line)) {
        std::stringstream words(line);
        std::string kind;
        // A line of blanks only, or an indented '#', is not skipped by ScriptLines and ends up
        // refused as an unknown line.
        words >> kind;
        if (kind == "user") {
            BrokerUser u;
            words >> u.id >> u.password;
            if (u.id.empty() || u.password.empty())
                return fail("user wants ID PASSWORD");
            std::string opt;
            while (words >> opt) {
                // Options are split at blanks, so a value cannot contain one: "deny=Account
                // locked" fails on "locked" as an unknown option. A word without '=' is all key,
                // with an empty value.
                std::size_t eq = opt.find('=');
                std::string key = opt.substr(0, eq),
                            value = eq == std::string::npos ? "" : opt.substr(eq + 1);
                if (key == "passcode")
                    u.passcode = value;
                else if (key == "customer")
                    u.customer = value;
                else if (key == "deny")
                    u.denial = value;
                else if (key == "pw2") {
                    u.secondMode = 3;
                    u.secondPassword = value;
                } else if (key == "answer") {
                    // "answer=2:blue" stores "blue" under question 2. The option may be repeated
                    // for other questions, and since "pw2" sets the same mode field, the later of
                    // the two decides the mode.
                    std::size_t colon = value.find(':');
                    if (colon == std::string::npos)
                        return fail("answer wants ID:TEXT");
                    u.secondMode = 4;
                    u.answers[platform::ReadLong(value.substr(0, colon))] = value.substr(colon + 1);
                } else
                    return fail("unknown user option " + key);
            }
            d.users.push_back(u);
        } else if (kind == "question") {
            // A missing or non-numeric id leaves 0 here, which the check below refuses. The text
            // is the rest of the line, so it may contain blanks, and a repeated id replaces the
            // earlier question.
            int id = 0;
            words >> id;
            std::string rest;
            std::getline(words, rest);
            std::string text(platform::TrimBlanks(rest));
            std::size_t bar = text.find('|');
            if (id <= 0 || bar == std::string::npos)
                return fail("question wants ID English|Arabic");
            d.questions[id] = {text.substr(0, bar), text.substr(bar + 1)};
        } else if (kind == "privileges") {
            words >> d.privileges;
        } else if (kind == "refuse") {
            std::string rest;
            std::getline(words, rest);
            d.orderRefusal = std::string(platform::TrimBlanks(rest));
        } else if (kind == "table") {
            BrokerTableData t;
            std::string cols;
            words >> t.id >> t.name >> t.keyField >> cols;
            if (t.id <= 0 || t.name.empty() || cols.empty())
                return fail("table wants ID NAME KEYFIELD FIELD=Name;...");
            // ReadFields returns a map, so the columns come out by ascending id whatever order the
            // script gives: "4=SymbolID;1=StockID" puts 1 first.
            for (auto& [id, name] : ReadFields(cols))
                t.columns.emplace_back(id, name);
            d.tables.push_back(t);
        } else if (kind == "row") {
            int id = 0;
            std::string fields;
            words >> id >> fields;
            // The table must be declared on an earlier line. The loop runs to the end, so with a
            // repeated id the row goes to the last table declared. The pointer stays valid because
            // nothing is added to d.tables before it is used.
            BrokerTableData* t = nullptr;
            for (auto& x : d.tables)
                if (x.id == id)
                    t = &x;
            if (!t)
                return fail("row of an undeclared table");
            t->rows.push_back(BrokerRow{ReadFields(fields)});
        } else {
            return fail("unknown line " + kind);
        }
    }
    *this = std::move(d);
    return true;
}

// Gives the first table of that name, or null. The pointer refers into the vector, so adding a
// table or loading a script can invalidate it.
BrokerTableData* BrokerData::Table(const std::string& name) {
    for (auto& t : tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

// The cast shares one search between both overloads; the non-const one only reads, and the result
// goes back as const.
const BrokerTableData* BrokerData::Table(const std::string& name) const {
    return const_cast<BrokerData*>(this)->Table(name);
}

const BrokerUser* BrokerData::User(const std::string& id) const {
    return const_cast<BrokerData*>(this)->User(id);
}

// With duplicate ids the first user added wins. The pointer lasts only until the user list grows
// or is replaced.
BrokerUser* BrokerData::User(const std::string& id) {
    for (auto& u : users)
        if (u.id == id)
            return &u;
    return nullptr;
}

// Gives "D:table;key|" and then each field as "id=value;". The first Stocks row becomes
// "D:50;1|1=1;2=1001;3=1001001;4=EGS60121C018;5=1,500;6=12.5;8=1;". A row lacking its key field
// gets an empty key.
std::string RowLine(const BrokerTableData& t, const BrokerRow& row) {
    auto key = row.fields.find(t.keyField);
    std::string line = platform::FormatC("D:%d;", t.id) +
                       (key == row.fields.end() ? std::string() : key->second) + "|";
    for (const auto& [id, value] : row.fields) {
        // Works on a copy so the stored row keeps its text. A ';' ends a field in the line, so one
        // inside a value is sent as '^'.
        std::string v = value;
        for (char& c : v)
            if (c == ';')
                c = '^';
        line += platform::FormatC("%d=", id) + v + ";";
    }
    return line;
}

// With definition set, the rows follow an "E:" line naming the table and a "T:" line listing its
// columns, as in "E:77=OrderStatus" and "T:77;1=val|N;2=Text_Eng;3=Text_Arab;". Column names keep
// their "|N" suffix here.
std::vector<std::string> TableLines(const BrokerTableData& t, bool definition,
                                    const std::function<bool(const BrokerRow&)>& take) {
    std::vector<std::string> lines;
    if (definition) {
        lines.push_back(platform::FormatC("E:%d=", t.id) + t.name);
        std::string def = platform::FormatC("T:%d;", t.id);
        for (const auto& [id, name] : t.columns)
            def += platform::FormatC("%d=", id) + name + ";";
        lines.push_back(def);
    }
    // An empty take function lets every row through, and calling it unchecked would throw.
    for (const BrokerRow& row : t.rows)
        if (!take || take(row))
            lines.push_back(RowLine(t, row));
    return lines;
}

} // namespace loopback
