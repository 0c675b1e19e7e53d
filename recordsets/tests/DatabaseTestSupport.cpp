/*
 * Gathers what the fake drivers report and what the database code logs, so that tests can compare
 * both.
 */
#include "DatabaseTestSupport.h"

#include "recordsets/database/DbLog.h"

extern "C" __attribute__((visibility("default"))) void KelmoraFakeDriverNote(const char* what) {
    kelmora_test::DriverNotes().push_back(what ? what : "");
}

namespace kelmora_test {

std::vector<std::string>& DriverNotes() {
    static std::vector<std::string> notes;
    return notes;
}

LogCapture::LogCapture() {
    kelmora::SetDbLogSink([this](std::string_view line) { lines.emplace_back(line); });
}

// The sink captures this object, so it must be removed before lines is destroyed.
LogCapture::~LogCapture() {
    kelmora::SetDbLogSink(nullptr);
}

} // namespace kelmora_test
