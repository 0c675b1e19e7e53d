// The program's chat as the workstation wires it: a user message from the server opens the
// peer's window with the text, and the window's answer goes to the server through the
// session, against the loopback market server.
#include <gtest/gtest.h>

#include <QApplication>

#include <string>

#include "platform/gui/TestSupport.h"
#include "workstation/app/Chat.h"
#include "workstation/community/Chat.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/tests/StartedAppLoopback.h"

namespace olbem {
namespace {

class ChatWiring : public StartedAppLoopback<> {
protected:
    // The open chat windows' histories.
    static std::string Histories() {
        std::string all;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* chat = dynamic_cast<Chat*>(w))
                all += chat->GetDlgItemText(res::IDC_CHAT_HISTORY) + "\n";
        return all;
    }
};

TEST_F(ChatWiring, AUserMessageOpensThePeersWindowAndTheAnswerGoesToTheServer) {
    InstallChat(*m_app, m_loop);
    ASSERT_TRUE(CMainFrame::GetFrameServices().chat);
    // The server relays a line to this user: "Ums:" with the peer and the text.
    m_port->Session().OnServerMessage("Ums:sara|good morning");
    platform::gui::PumpPending();
    EXPECT_NE(Histories().find("good morning"), std::string::npos) << Histories();
    Chat* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* chat = dynamic_cast<Chat*>(w))
            window = chat;
    ASSERT_NE(window, nullptr);
    // The answer, typed and sent, reaches the server through the session.
    window->SetDlgItemText(res::IDC_CHAT_MESSAGE, "hello sara");
    window->ExecuteCommand(res::IDC_CHAT_SEND);
    ASSERT_TRUE(Pump([&] { return !Received("Ums:sara|").empty(); }));
    EXPECT_EQ(Received("Ums:sara|").front(), "Ums:sara|hello sara");
    EXPECT_NE(Histories().find("Me:hello sara"), std::string::npos) << Histories();
    // The application's exit takes the host and its windows with it.
    m_app.reset();
    platform::gui::PumpPending();
    EXPECT_FALSE(CMainFrame::GetFrameServices().chat);
    EXPECT_EQ(Histories(), "");
}

} // namespace
} // namespace olbem
