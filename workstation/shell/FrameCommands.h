#pragma once

namespace olbem {

class CMainFrame;

// The main frame's own commands and their update handlers, in groups, registered once when
// the frame is made. Each group finds its handler next to the command's resource name.
class FrameCommands {
public:
    explicit FrameCommands(CMainFrame& frame) : m_frame(frame) {}
    void Register();

private:
    // Arrange, cascade, tile and the open windows' items of the Window popup.
    void AddWindowCommands();
    void AddBarCommands();
    void AddHelpCommands();
    void AddToolWindowCommands();
    void AddSettingsCommands();
    void AddBrokerCommands();
    void AddListCommands();
    void AddTickerCommands();
    void AddThemeCommands();
    void AddWorkspaceCommands();
    void AddBandButtonCommands();
    void AddCommunityCommands();

    CMainFrame& m_frame;
};

} // namespace olbem
