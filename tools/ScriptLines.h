#pragma once

#include <istream>
#include <string>

namespace loopback {

// The lines of a loopback peer's script as its reader wants them: without a '\r' line end,
// blank lines and '#' comments passed over, each numbered from 1 for the error messages.
class ScriptLines {
public:
    explicit ScriptLines(std::istream& in) : m_in(in) {}
    bool Next(std::string& line) {
        while (std::getline(m_in, line)) {
            ++m_number;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] != '#')
                return true;
        }
        return false;
    }
    int Number() const { return m_number; }

private:
    std::istream& m_in;
    int m_number = 0;
};

} // namespace loopback
