#include "tools/broker/BrokerData.h"

#include <fstream>
#include <sstream>

#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace loopback {

int BrokerTableData::Field(const std::string& column) const {
    for (const auto& [id, name] : columns)
        if (name == column || name == column + "|N")
            return id;
    return -1;
}

namespace {

BrokerTableData MakeTable(int id, const char* name, int keyField,
                          std::vector<std::pair<int, std::string>> columns) {
    BrokerTableData t;
    t.id = id;
    t.name = name;
    t.keyField = keyField;
    t.columns = std::move(columns);
    return t;
}

void AddRow(BrokerTableData& t, std::map<int, std::string> fields) {
    t.rows.push_back(BrokerRow{std::move(fields)});
}

// "1=a;2=b;" into fields.
std::map<int, std::string> ReadFields(const std::string& text) {
    std::map<int, std::string> fields;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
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
    AddRow(stocks, {{1, "1"},
                    {2, "1001"},
                    {3, "1001001"},
                    {4, "EGS60121C018"},
                    {5, "1,500"},
                    {6, "12.5"},
                    {8, "1"}});
    AddRow(stocks, {{1, "2"},
                    {2, "1001"},
                    {3, "1001001"},
                    {4, "EGS30201C011"},
                    {5, "120"},
                    {6, "40.1"},
                    {8, "2"}});
    AddRow(stocks, {{1, "3"},
                    {2, "1002"},
                    {3, "1002001"},
                    {4, "EGS60121C018"},
                    {5, "75"},
                    {6, "11.9"},
                    {8, "1"}});
    const std::vector<std::pair<int, std::string>> orderColumns = {
        {1, "OrderID"},          {2, "CustomerID"}, {3, "AccountID"},    {4, "SymbolID"},
        {5, "OrderType|N"},      {6, "Quantity|N"}, {7, "PriceLimit|N"}, {8, "OrderStatus|N"},
        {9, "Completed"},        {10, "OrderDate"}, {11, "Private|N"},   {12, "CustodianID|N"},
        {13, "StopLossLimit|N"}, {14, "DateLimit"}, {15, "SameDay|N"},   {16, "T1Flag|N"},
        {17, "ShortFlag|N"}};
    BrokerTableData orders = MakeTable(54, "VeskOrders", 1, orderColumns);
    AddRow(orders, {{1, "501"},
                    {2, "1001"},
                    {3, "1001001"},
                    {4, "EGS60121C018"},
                    {5, "1"},
                    {6, "100"},
                    {7, "12.4"},
                    {8, "1"},
                    {9, ""},
                    {10, "2027-01-05 10:31:00"},
                    {11, "0"},
                    {12, "1"},
                    {13, "0"},
                    {14, ""},
                    {15, "0"},
                    {16, "0"},
                    {17, "0"}});
    AddRow(orders, {{1, "502"},
                    {2, "1001"},
                    {3, "1001001"},
                    {4, "EGS30201C011"},
                    {5, "2"},
                    {6, "20"},
                    {7, "41"},
                    {8, "3"},
                    {9, ""},
                    {10, "2027-01-05 11:02:00"},
                    {11, "0"},
                    {12, "2"},
                    {13, "0"},
                    {14, "2027-01-09"},
                    {15, "0"},
                    {16, "0"},
                    {17, "0"}});
    BrokerTableData manOrders = MakeTable(60, "VeskManOrders", 1, orderColumns);
    AddRow(manOrders, {{1, "601"},
                       {2, "1001"},
                       {3, "1001001"},
                       {4, "EGS60121C018"},
                       {5, "1"},
                       {6, "50"},
                       {7, "12.3"},
                       {8, "1"},
                       {9, ""},
                       {10, "2027-01-05 10:40:00"},
                       {11, "1"},
                       {12, "1"},
                       {13, "0"},
                       {14, ""},
                       {15, "0"},
                       {16, "0"},
                       {17, "0"}});
    AddRow(manOrders, {{1, "602"},
                       {2, "1002"},
                       {3, "1002001"},
                       {4, "EGS60121C018"},
                       {5, "2"},
                       {6, "75"},
                       {7, "12.9"},
                       {8, "4"},
                       {9, ""},
                       {10, "2027-01-04 13:05:00"},
                       {11, "0"},
                       {12, "1"},
                       {13, "0"},
                       {14, ""},
                       {15, "0"},
                       {16, "0"},
                       {17, "0"}});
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
    AddRow(accounts, {{1, "1001001"},
                      {2, "55"},
                      {3, "Omar Bakr"},
                      {4, "عمر بكر"},
                      {5, "1001"},
                      {6, "omar@example.test"},
                      {7, "0100000001"},
                      {8, "C1001"},
                      {9, "U1001"},
                      {10, "55"}});
    AddRow(accounts, {{1, "1002001"},
                      {2, "55"},
                      {3, "O'Brien Nadia"},
                      {4, "نادية"},
                      {5, "1002"},
                      {6, "nadia@example.test"},
                      {7, "0100000002"},
                      {8, "C1002"},
                      {9, "U1002"},
                      {10, "55"}});
    AddRow(accounts, {{1, "1003001"},
                      {2, "56"},
                      {3, "Sara Hany"},
                      {4, "سارة هاني"},
                      {5, "1003"},
                      {6, "sara@example.test"},
                      {7, "0100000003"},
                      {8, "C1003"},
                      {9, "U1003"},
                      {10, "56"}});
    BrokerTableData tmp =
        MakeTable(71, "VeskOrderTmp", 100,
                  {{100, "id|N"}, {6, "Officer_ID|N"}, {1, "AccountID"}, {2, "State"}});
    AddRow(tmp, {{100, "9"}, {6, "55"}, {1, ""}, {2, "L"}});
    BrokerTableData tmp2 =
        MakeTable(72, "VeskOrderTmp2", 1, {{1, "id"}, {2, "OrderID"}, {3, "Note"}});
    BrokerTableData via = MakeTable(
        73, "VeskOrderVia", 1, {{1, "ID|N"}, {2, "Name_Eng"}, {3, "Name_Arab"}, {4, "DefValue"}});
    AddRow(via, {{1, "1"}, {2, "Internet"}, {3, "إنترنت"}, {4, "1"}});
    AddRow(via, {{1, "2"}, {2, "Phone"}, {3, "هاتف"}, {4, "0"}});
    BrokerTableData rules = MakeTable(
        74, "VeskExecutionRule", 1,
        {{1, "ID|N"}, {2, "Name_Eng"}, {3, "Name_Arab"}, {4, "DefValue"}, {5, "BFlag|N"}});
    AddRow(rules, {{1, "1"}, {2, "Day"}, {3, "يوم"}, {4, "1"}, {5, "0"}});
    AddRow(rules, {{1, "2"}, {2, "Fill or kill"}, {3, "تنفيذ كامل أو إلغاء"}, {4, "0"}, {5, "0"}});
    AddRow(rules, {{1, "3"}, {2, "Block"}, {3, "كتلة"}, {4, "0"}, {5, "1"}});
    BrokerTableData power = MakeTable(
        75, "PPower", 1,
        {{1, "PowerID"}, {2, "CustomerID"}, {3, "AccountID"}, {4, "CurCode"}, {5, "Value|N"}});
    AddRow(power, {{1, "1"}, {2, "1001"}, {3, "1001001"}, {4, "EGP"}, {5, "1250000.5"}});
    AddRow(power, {{1, "2"}, {2, "1001"}, {3, "1001002"}, {4, "USD"}, {5, "3000"}});
    AddRow(power, {{1, "3"}, {2, "1002"}, {3, "1002001"}, {4, "EGP"}, {5, "4000"}});
    BrokerTableData keeper = MakeTable(
        76, "BKeeper", 1, {{1, "BKEEPERID|N"}, {2, "BKEEPERNAME_ENG"}, {3, "BKEEPERNAME_ARAB"}});
    AddRow(keeper, {{1, "1"}, {2, "Custodian One"}, {3, "أمين الحفظ الأول"}});
    AddRow(keeper, {{1, "2"}, {2, "Custodian Two"}, {3, "أمين الحفظ الثاني"}});
    AddRow(keeper, {{1, "12"}, {2, "Main Custodian"}, {3, "أمين الحفظ الرئيسي"}});
    BrokerTableData status =
        MakeTable(77, "OrderStatus", 1, {{1, "val|N"}, {2, "Text_Eng"}, {3, "Text_Arab"}});
    AddRow(status, {{1, "1"}, {2, "Open"}, {3, "مفتوح"}});
    AddRow(status, {{1, "2"}, {2, "Executed"}, {3, "منفذ"}});
    AddRow(status, {{1, "3"}, {2, "Cancelled"}, {3, "ملغى"}});
    AddRow(status, {{1, "4"}, {2, "Rejected"}, {3, "مرفوض"}});
    AddRow(status, {{1, "5"}, {2, "Expired"}, {3, "منتهي الصلاحية"}});
    for (auto* t : {&stocks, &orders, &manOrders, &accounts, &tmp, &tmp2, &via, &rules, &power,
                    &keeper, &status})
        d.tables.push_back(std::move(*t));
    return d;
}

bool BrokerData::LoadScript(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    BrokerData d;
    d.privileges = privileges;
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = platform::FormatC("%s:%d: ", path.c_str(), number) + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::stringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "user") {
            BrokerUser u;
            words >> u.id >> u.password;
            if (u.id.empty() || u.password.empty())
                return fail("user wants ID PASSWORD");
            std::string opt;
            while (words >> opt) {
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
            for (auto& [id, name] : ReadFields(cols))
                t.columns.emplace_back(id, name);
            d.tables.push_back(t);
        } else if (kind == "row") {
            int id = 0;
            std::string fields;
            words >> id >> fields;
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

BrokerTableData* BrokerData::Table(const std::string& name) {
    for (auto& t : tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

const BrokerTableData* BrokerData::Table(const std::string& name) const {
    return const_cast<BrokerData*>(this)->Table(name);
}

const BrokerUser* BrokerData::User(const std::string& id) const {
    return const_cast<BrokerData*>(this)->User(id);
}

BrokerUser* BrokerData::User(const std::string& id) {
    for (auto& u : users)
        if (u.id == id)
            return &u;
    return nullptr;
}

std::string RowLine(const BrokerTableData& t, const BrokerRow& row) {
    auto key = row.fields.find(t.keyField);
    std::string line = platform::FormatC("D:%d;", t.id) +
                       (key == row.fields.end() ? std::string() : key->second) + "|";
    for (const auto& [id, value] : row.fields) {
        std::string v = value;
        for (char& c : v)
            if (c == ';')
                c = '^';
        line += platform::FormatC("%d=", id) + v + ";";
    }
    return line;
}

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
    for (const BrokerRow& row : t.rows)
        if (!take || take(row))
            lines.push_back(RowLine(t, row));
    return lines;
}

} // namespace loopback
