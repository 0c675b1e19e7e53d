#pragma once

#include <cstdint>
#include <string>

#include <QIcon>

class QWidget;

// The platform's message box for code that cannot reach the themed one: the type's low four
// bits choose the buttons (MB_OK, MB_OKCANCEL, 2 abort/retry/ignore, 3 yes/no/cancel, MB_YESNO,
// 5 retry/cancel), the next four the icon; the answer is the button's id (IDOK ... IDNO).
// Escape and the window's close answer the box's cancelling button (IDOK for MB_OK, IDNO for
// MB_YESNO). An unknown button type shows OK and Cancel.
namespace platform::gui {

int MessageBox(QWidget* parent, const std::string& text, const std::string& caption,
               std::uint32_t type);

// The system icons by their ids, as the style draws them.
constexpr int IDI_HAND = 32513;
constexpr int IDI_QUESTION = 32514;
constexpr int IDI_EXCLAMATION = 32515;
constexpr int IDI_ASTERISK = 32516;
QIcon LoadSystemIcon(int id);
// The icon the type's MB_ICON bits name (0 when none).
int IconIdOfType(std::uint32_t type);

} // namespace platform::gui
