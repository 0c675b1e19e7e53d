// Random bytes as a club object's envelope (the Extra text a server sends) and as the texts of
// an upload: the reader never crashes; a vote's question and options reach the vote window's
// markup escaped, so that they add no tag; an upload's envelope reads back the texts it was
// made from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "workstation/community/clubs/ClubCommands.h"
#include "workstation/community/clubs/ClubPort.h"
#include "workstation/community/clubs/Envelope.h"
#include "workstation/community/clubs/WsObj.h"

namespace {

using namespace olbem::clubs;

std::size_t Tags(const VoteWindow& w) {
    std::size_t n = 0;
    for (const std::string& line : w.lines)
        n += std::size_t(std::count(line.begin(), line.end(), '<'));
    return n;
}

VoteWindow Window(const std::string& question, const std::string& options,
                  const std::string& result) {
    ClubObj item;
    item.m_nameEng = "Vote";
    item.m_extra = MakeEnvelope({{"Text", question}, {"Options", options}});
    item.m_result = result;
    item.m_uopt = "1";
    return BuildVoteWindow(item, "me");
}

std::string Plain(std::string s) {
    for (char& c : s)
        if (c == '<' || c == '>' || c == '&' || c == '"' || c == '\'')
            c = 'x';
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> values;
    ReadObjectsXml(text, {"Title", "Ext", "IsFile", "Text", "Options", "SenderID", "UserState"},
                   values);

    ClubObj item;
    item.m_extra = text;
    item.m_result = text.substr(0, 64);
    item.m_uopt = text.substr(0, 4);
    BuildVoteWindow(item, "me");

    // The question and options the server sent, as its envelope reads, with and without the
    // characters markup gives a meaning to: the same number of tags either way.
    if (ReadObjectsXml(text, {"Text", "Options"}, values) == 2) {
        const VoteWindow as = Window(values[0], values[1], "3|1|2|");
        const VoteWindow plain = Window(Plain(values[0]), Plain(values[1]), "3|1|2|");
        if (as.lines.size() == plain.lines.size() && Tags(as) != Tags(plain))
            std::abort(); // a tag of the server's text reached the markup
    }

    // Printable texts go through an upload's envelope and read back as they were (all blanks
    // read as none: the reader drops blank-only element texts).
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; }) &&
        text.find_first_not_of(' ') != std::string::npos) {
        const ClubUpload u = VoteUpload(text, 7, text, text + "|");
        if (u.data.size() < 4)
            std::abort();
        const std::uint32_t n = std::uint32_t(u.data[0]) | std::uint32_t(u.data[1]) << 8 |
                                std::uint32_t(u.data[2]) << 16 | std::uint32_t(u.data[3]) << 24;
        if (n > u.data.size() - 4)
            std::abort();
        const std::string envelope(u.data.begin() + 4, u.data.begin() + 4 + n);
        if (ReadObjectsXml(envelope, {"Title", "Text", "Options"}, values) != 3 ||
            values[0] != text || values[1] != text || values[2] != text + "|")
            std::abort(); // the envelope does not hold what it was made from
    }
    return 0;
}
