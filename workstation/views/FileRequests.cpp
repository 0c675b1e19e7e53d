/*
 * Fills a file dialog request with a bar-separated filter: "Chart" and "cht" give "Chart Files
 * (*.cht)|*.cht||", one caption and pattern pair closed by the double bar.
 */
#include "workstation/views/FileRequests.h"

namespace olbem {

platform::gui::FileDialogRequest FileRequest(QWidget* parent, bool open, const std::string& kind,
                                             const std::string& extension, std::uint32_t flags) {
    platform::gui::FileDialogRequest request;
    request.open = open;
    request.filter = kind + " Files (*." + extension + ")|*." + extension + "||";
    request.defaultExtension = extension;
    request.flags = flags;
    request.parent = parent;
    return request;
}

} // namespace olbem
