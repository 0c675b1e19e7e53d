#pragma once

#include <string>
#include <vector>

namespace kelmora_test {

// What the fake drivers reported (KelmoraFakeDriverNote), in order; cleared by the caller.
std::vector<std::string>& DriverNotes();

// Collects the database log while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
};

} // namespace kelmora_test
