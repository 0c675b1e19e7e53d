#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/CommonDialogs.h"

class QWidget;

namespace olbem {

// The file dialog's request for one kind of file: kind "Sound" and extension "wav" ask for
// "Sound Files (*.wav)" and add ".wav" to a name typed without one.
platform::gui::FileDialogRequest FileRequest(QWidget* parent, bool open, const std::string& kind,
                                             const std::string& extension, std::uint32_t flags = 0);

} // namespace olbem
