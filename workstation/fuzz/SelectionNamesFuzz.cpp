// The selection picker's list names: the input's first line is a full condition, every other
// line the name of a list file in the picker's folder. Whatever the folder holds, the picker
// lists it without failing, and a picked name heads the condition. When no listed name is
// another's name followed by a blank and more (which the condition's text cannot always tell
// apart from that name and the rest), picking one list and then another leaves the condition
// as picking the second alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "workstation/fuzz/FuzzApp.h"
#include "workstation/views/CondHelp.h"
#include "workstation/views/ConditionBuilder.h"

namespace {

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
}

bool Ambiguous(const std::vector<std::string>& names) {
    for (const std::string& a : names)
        for (const std::string& b : names)
            if (b.size() > a.size() && b.compare(0, a.size(), a) == 0 && b[a.size()] == ' ')
                return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = olbem::fuzz::StartDataRoot() / "lists";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::string in(reinterpret_cast<const char*>(data), size);
    std::size_t at = in.find('\n');
    const std::string condition = in.substr(0, at);
    for (int files = 0; at != std::string::npos && files < 16; ++files) {
        const std::size_t end = in.find('\n', at + 1);
        const std::string name = in.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        at = end;
        // Only what a folder can hold.
        if (name.empty() || name.size() > 200 ||
            name.find_first_of(std::string("/\0", 2)) != std::string::npos)
            continue;
        std::ofstream(folder / (name + ".lst")) << "x";
    }
    const std::vector<std::string> names = olbem::ListFile(folder);
    for (const std::string& n : names) {
        if (n.empty() || n.find('.') != std::string::npos)
            Fail("a listed name is empty or keeps its extension: " + n);
        const std::string picked = olbem::ApplySelectionName(condition, n, names);
        if (picked.compare(0, n.size() + 1, "@" + n) != 0)
            Fail("the picked name does not head the condition: " + picked);
    }
    if (condition.empty() || condition.front() == '@' || Ambiguous(names))
        return 0;
    for (const std::string& first : names)
        for (const std::string& second : names) {
            const std::string once = olbem::ApplySelectionName(condition, second, names);
            const std::string twice = olbem::ApplySelectionName(
                olbem::ApplySelectionName(condition, first, names), second, names);
            if (once != twice)
                Fail("picking \"" + first + "\" first leaves \"" + twice + "\", not \"" + once +
                     "\"");
        }
    return 0;
}
