// The workstation against both loopback servers: the broker list through the market link,
// a logon whose second password is asked and answered, the broker tables filling, and the
// broker link dropped and back.
#include <gtest/gtest.h>

#include <QApplication>

#include "recordsets/records/WRset.h"
#include "tools/broker/BrokerServer.h"
#include "workstation/shell/tests/StartedAppLoopback.h"
#include "workstation/trading/BrokerConnections.h"
#include "workstation/trading/SecurityDialogs.h"

namespace olbem {
namespace {

namespace pg = platform::gui;

template <class W> W* Shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<W*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

class BrokerEndToEnd : public StartedAppLoopback<> {};

TEST_F(BrokerEndToEnd, BrokerListLogonSecondPasswordTablesAndALostLink) {
    loopback::BrokerSettings s;
    s.port = 0;
    loopback::BrokerServer broker(s, loopback::BrokerData::BuiltIn());
    std::string error;
    ASSERT_TRUE(broker.Start(&error)) << error;
    InstallBrokerHooks(*m_app, broker.Port());
    // The market server's parameters named the broker host; an administrator asks for the list.
    EXPECT_EQ(m_app->BrokerText(), "127.0.0.1");
    m_app->SetParam("4=1");
    ASSERT_TRUE(m_app->ExecuteCommand(32965));
    VeskConnections* manager = Shown<VeskConnections>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->windowTitle().toStdString(), "Loopback Connections");
    auto connect = [&](const std::string& user, const std::string& password) {
        manager->SetDlgItemText(VeskConnections::IdUserId, user);
        manager->SetDlgItemText(VeskConnections::IdPasswordText, password);
        manager->SendMessage(pg::WM_COMMAND, pg::WPARAM(VeskConnections::IdConnect), 0);
    };
    connect("^^", ".7351.846157");
    ASSERT_TRUE(Pump([&] { return manager->BrokerHosts().size() == 1; }));
    EXPECT_EQ(manager->BrokerHosts().at("Loopback Broker"), "127.0.0.1");

    connect("u2", "secret2");
    ASSERT_EQ(manager->Logons().size(), 1u);
    // Asked on every logon: the positions 12, 3, 7 of "abcdefghijkl".
    auto answerSecondPassword = [&] {
        VeskPw2v* asked = nullptr;
        ASSERT_TRUE(Pump([&] { return (asked = Shown<VeskPw2v>()) != nullptr; }));
        EXPECT_EQ(asked->GetDlgItemText(VeskPw2v::IdPosition1), "3");
        asked->SetDlgItemText(VeskPw2v::IdAnswer1, "c");
        asked->SetDlgItemText(VeskPw2v::IdAnswer1 + 1, "g");
        asked->SetDlgItemText(VeskPw2v::IdAnswer1 + 2, "l");
        asked->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
        ASSERT_FALSE(asked->isVisible());
    };
    answerSecondPassword();
    VeskCon& logon = manager->Logons().front()->Logon();
    ASSERT_TRUE(Pump([&] { return logon.CustomerId() == "1002"; }));
    EXPECT_EQ(logon.BuildLogonText().find(" {LB}"), logon.BuildLogonText().size() - 5);
    // The tables reach the market session's dispatcher, which keeps them.
    ASSERT_TRUE(Pump([&] {
        auto* stocks = kelmora::WRset::GetEntity("Stocks");
        return stocks && stocks->GetCount() == 1;
    }));
    EXPECT_TRUE(m_app->IsBrokerLinkUp());

    broker.DropConnections();
    ASSERT_TRUE(Pump([&] { return !m_app->IsBrokerLinkUp(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    answerSecondPassword();
    ASSERT_TRUE(Pump([&] { return m_app->IsBrokerLinkUp() != 0; }));
    EXPECT_EQ(broker.GetStats().sessions, 2);

    EXPECT_EQ(m_app->DisconnectBroker(), 1);
    EXPECT_TRUE(manager->Logons().empty());
    EXPECT_EQ(m_app->DisconnectBroker(), 0);
    m_app->GetHooks().closeBrokerDialog();
    m_app->GetHooks().closeBrokerDialog = nullptr;
}

} // namespace
} // namespace olbem
