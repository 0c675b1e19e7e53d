#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// The loopback broker server's data set: users and the broker tables, built in or read from a
// script file (BROKER-FEED.md).
namespace loopback {

struct BrokerUser {
    std::string id;
    std::string password; // as the user types it
    std::string passcode; // empty: none asked
    std::string customer; // the "CustomerID" payload: digits, "+<id>" or "-<officer>"
    std::string denial;   // non-empty: the logon is refused with it ("Quit" ends the client)
    int secondMode = 0;   // 3: second password asked at logon, 4: a security question
    std::string secondPassword;
    std::map<int, std::string> answers; // security question id -> answer
};

struct BrokerRow {
    std::map<int, std::string> fields; // field id -> value
};

struct BrokerTableData {
    int id = 0;
    std::string name;
    std::vector<std::pair<int, std::string>> columns; // field id, "Name" or "Name|N"
    int keyField = 1;
    std::vector<BrokerRow> rows;
    int Field(const std::string& column) const; // -1 when none
};

struct BrokerData {
    std::vector<BrokerUser> users;
    std::vector<BrokerTableData> tables;
    std::map<int, std::pair<std::string, std::string>> questions; // id -> English, Arabic
    std::string privileges = "|12|1|0|SS=1|TR=1|ChPW=Y|Ver=2.40|Pw2=3|";
    // Every new order and modification is refused with this text while it is set.
    std::string orderRefusal;
    // New orders above this quantity are refused.
    long long maxQuantity = 100000;
    int nextOrderId = 5551;

    static BrokerData BuiltIn();
    // Lines "user ID PASSWORD [key=value...]", "question ID English|Arabic",
    // "table ID NAME KEYFIELD FIELD=Name[|N];...", "row TABLEID FIELD=value;...",
    // "refuse TEXT".
    bool LoadScript(const std::string& path, std::string* error);

    BrokerTableData* Table(const std::string& name);
    const BrokerTableData* Table(const std::string& name) const;
    const BrokerUser* User(const std::string& id) const;
    BrokerUser* User(const std::string& id);
};

// The "E", "T" and "D" lines of a table; only the rows the filter takes.
std::vector<std::string> TableLines(const BrokerTableData& t, bool definition,
                                    const std::function<bool(const BrokerRow&)>& take);
// One "D" line: "D:<id>;<key>|<field>=<value>;...".
std::string RowLine(const BrokerTableData& t, const BrokerRow& row);

} // namespace loopback
