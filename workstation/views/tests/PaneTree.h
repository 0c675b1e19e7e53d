#pragma once

#include <string>

#include <QWidget>

#include "workstation/views/SplitFrm.h"
#include "workstation/views/TSplitter.h"

namespace olbem::test {

// The pane tree as text: a splitter's rows x columns in use and its panes row by row.
inline std::string PaneTree(TSplitter& s) {
    std::string out =
        std::to_string(s.GetRowCount()) + "x" + std::to_string(s.GetColumnCount()) + "[";
    for (int r = 0; r < s.GetRowCount(); ++r)
        for (int c = 0; c < s.GetColumnCount(); ++c) {
            QWidget* pane = s.GetPane(r, c);
            if (!pane)
                out += "-";
            else if (auto* nested = dynamic_cast<SplitFrm*>(pane))
                out += PaneTree(nested->Splitter());
            else
                out += pane->objectName().toStdString();
            out += " ";
        }
    return out + "]";
}

} // namespace olbem::test
