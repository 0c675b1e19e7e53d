#pragma once

#include <map>
#include <string>
#include <vector>

// What the club commands hand to the HTML dialogs and get back, and their fixed limits. Byte
// counts are of the Windows-1256 text or the file: what goes out.
namespace olbem::clubs {

class ClubObj;
struct VoteWindow;

inline constexpr std::size_t kClubFileLimit = 10'000'000;
inline constexpr std::size_t kMemberFileLimit = 20'000'000;
inline constexpr std::size_t kClubMessageLimit = 1'000'000;
inline constexpr std::size_t kMemberMessageLimit = 1'000'000; // with its terminating zero
inline constexpr std::size_t kOldClientTextLimit = 1000;      // characters, below

// The new-vote form: title label and input, question, eight option inputs.
std::vector<std::string> NewVoteFormLines();
// "n0".."n7" trimmed, every non-empty one followed by '|'.
std::string VoteOptionsText(const std::map<std::string, std::string>& values);
// The vote window of an item: its question and options come from Extra and enter the markup
// escaped; the statement keeps one placeholder, its last "%s".
VoteWindow BuildVoteWindow(const ClubObj& item, const std::string& ownUserName);
// The name the Upload command proposes for a file title: the part after its first '.', or
// the whole title.
std::string ProposedUploadName(const std::string& fileTitle);

} // namespace olbem::clubs
