/*
 * Stands in for the windows that a broker logon drives, so that the logon runs with no user and no
 * display. The logon calls the port, and the port either ignores the call or answers it on the
 * spot. Dialog callbacks run inside the call that asks, so the logon is re-entered before that
 * call returns. The port owns the three views it links to the logon, so declare it before the
 * logon to have it outlive it.
 */
#pragma once
// A broker logon's window side that shows nothing: every dialog is answered at once, so that
// the lines after it run on.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "workstation/trading/core/VeskCon.h"

namespace brokerfuzz {

struct NullView : olbem::BrokerView {
    void Bind(olbem::VeskCon*, const std::string&, const std::string&,
              const std::string&) override {}
    void BringToFront() override {}
};

struct NullPort : olbem::VeskPort {
    NullView accounts, holdings, orders;
    // Given to every text dialog alike; a test may change it before the lines run.
    std::string answer = "1";
    void ShowBox(const std::string&, const std::string&, olbem::BoxIcon) override {}
    void DispatchTableLine(const std::string&) override {}
    void DeleteRows(const std::string&, const std::string&) override {}
    std::vector<std::string> SelectIds(const std::string&) override { return {"1001"}; }
    // Links the view before returning true. A kind that is neither Accounts nor Holdings gets the
    // orders view.
    bool OpenViewDocument(olbem::VeskCon& logon, olbem::BrokerViewKind kind) override {
        logon.LinkView(kind, kind == olbem::BrokerViewKind::Accounts   ? &accounts
                             : kind == olbem::BrokerViewKind::Holdings ? &holdings
                                                                       : &orders);
        return true;
    }
    void AskSecondPasswordChars(const std::string&, std::function<void(std::string)> a) override {
        a(answer);
    }
    void AskNewSecondPassword(std::function<void(std::string)> a) override { a(answer); }
    void AskQuestion(const std::string&, std::function<void(std::string)> a) override { a(answer); }
    void EditQuestions(const std::map<int, std::string>& texts, const std::string&, bool,
                       std::function<void(int, int, std::string)> a) override {
        // Answers with the lowest and highest question ids, since the map is sorted: ids 1, 2 and
        // 6 give 1 and 6. A single question gives its id twice, and an empty map gives 0 and 0
        // without touching begin() or rbegin().
        a(texts.empty() ? 0 : texts.begin()->first, texts.empty() ? 0 : texts.rbegin()->first,
          answer);
    }
};

} // namespace brokerfuzz
