#pragma once

#include "platform/gui/CmdTarget.h"

namespace platform::gui {

// The program's application object: the last command target of every chain. One exists
// at a time; it registers itself while it lives.
class Application : public CmdTarget {
public:
    Application();
    ~Application() override;
    static Application* Instance();
};

} // namespace platform::gui
