#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "recordsets/database/XDb.h"
#include "recordsets/database/XRset.h"

namespace vantrel::testing {

using Rows = std::vector<std::vector<std::string>>;

// A record set over fixed rows of texts.
class FakeRset : public kelmora::XRset {
public:
    explicit FakeRset(Rows rows) : m_rows(std::move(rows)) {}
    int IsEOF() override { return m_at >= m_rows.size() ? 1 : 0; }
    int MoveNext() override {
        if (m_at < m_rows.size())
            ++m_at;
        return 1;
    }
    int Close() override { return 1; }
    int GetFieldCount() override { return m_rows.empty() ? 0 : int(m_rows.front().size()); }
    int GetFieldValue(int index, std::string& value) override {
        if (m_at >= m_rows.size() || index < 0 || std::size_t(index) >= m_rows[m_at].size())
            return 0;
        value = m_rows[m_at][index];
        return 1;
    }

private:
    Rows m_rows;
    std::size_t m_at = 0;
};

// What a fake database saw, shared so it outlives the proxy.
struct FakeDbLog {
    std::vector<std::string> queries;    // OpenRS texts
    std::vector<std::string> statements; // Execute texts
    int closes = 0;
    bool deleted = false;
};

// A database proxy with "[]" quotes and the date function "CDate". Queries answer the rows
// registered for their exact text, else no record set; statements succeed unless refused.
class FakeDb : public kelmora::XDb {
public:
    explicit FakeDb(std::shared_ptr<FakeDbLog> log = std::make_shared<FakeDbLog>())
        : log(std::move(log)) {}
    ~FakeDb() override { log->deleted = true; }

    int Brackets(std::string& name) override {
        name = "[]";
        return 1;
    }
    int Str2DateFunc(std::string& text) override {
        text = "CDate";
        return 1;
    }
    int GetQueryStr(int, int, const std::string&, const std::string&, std::string& out,
                    const std::string&) override {
        if (ownQuery.empty())
            return 0;
        out = ownQuery;
        return 1;
    }
    std::unique_ptr<kelmora::XRset> OpenRS(std::string& sql, int, int) override {
        log->queries.push_back(sql);
        auto it = results.find(sql);
        if (it == results.end())
            return nullptr;
        return std::make_unique<FakeRset>(it->second);
    }
    int Execute(const std::string& sql) override {
        log->statements.push_back(sql);
        return refuseStatements ? 0 : 1;
    }
    int GetLastError(std::string& text, int& code) override {
        text = "the database refused it";
        code = -1;
        return 1;
    }
    int Close() override {
        ++log->closes;
        return 1;
    }

    std::shared_ptr<FakeDbLog> log;
    std::map<std::string, Rows> results;
    std::string ownQuery; // GetQueryStr's text; empty: off
    bool refuseStatements = false;
};

} // namespace vantrel::testing
