#pragma once

#include <optional>
#include <string>

namespace plintar {
class Source;
}

namespace vantrel {

class GraphView;

// Text pasted or read from a file, charted as a series of the view.
class ChartTextImport {
public:
    explicit ChartTextImport(GraphView& view) : m_view(view) {}

    // The text's columns mapped from its header line (date, time, open, high, low, close,
    // volume, in English or Arabic) or, without one, by the usual order (date, open, high,
    // low, close, volume). The text to read, its header first; nothing when no date and
    // price column maps.
    static std::optional<std::string> MapColumns(plintar::Source& source, std::string text);
    // False, after saying so, when nothing maps.
    bool Draw(std::string text, const std::string& name, const std::string& title);

private:
    GraphView& m_view;
};

} // namespace vantrel
