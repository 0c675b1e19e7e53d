// Seeds for the club envelope fuzzer: the envelopes the uploads make, envelope-seeds DIR.
#include <filesystem>
#include <fstream>
#include <string>

#include "workstation/community/clubs/Envelope.h"

// Writes each sample upload's envelope to a file of its own; a wrong argument count ends with 2.
int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    using namespace olbem::clubs;
    auto save = [&](const char* name, const ClubUpload& u) {
        // Too short to hold the length word, so no seed is written.
        if (u.data.size() < 4)
            return;
        // Lowest byte first: 5, 1, 0, 0 means 261.
        const std::size_t n = std::size_t(u.data[0]) | std::size_t(u.data[1]) << 8 |
                              std::size_t(u.data[2]) << 16 | std::size_t(u.data[3]) << 24;
        // Skips the length word and leaves out the file bytes after the envelope, since the fuzzer
        // takes its input as a bare envelope.
        std::ofstream(out / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(u.data.data()) + 4, std::streamsize(n));
    };
    save("vote", VoteUpload("Best bank", 7, "Which bank <b>grows</b> & why?", "NBK|KFH|"));
    save("document", ClubDocumentUpload("report", 7, "Q3 report", ".pdf", {'%', 'P'}));
    save("member", MemberMessageUpload("Hello", "A text", "u17"));
    save("file", MemberFileUpload("a.txt", "Notes", ".txt", "u17", {'x'}));
    save("state", StateUpload({"S1=on", "S2=off"}, "u17", 17));
    return 0;
}
