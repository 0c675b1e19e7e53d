#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The object envelope and the uploads built on it.
//
// Envelope: an XML document with one root "ZorvanObj" whose child elements hold the values
// (Title, Ext, IsFile, Text, Options, SenderID, UserState), written without a declaration or
// line ends and taken as Windows-1256 bytes; a reader converts from Windows-1256 first and
// ignores any declared encoding.
//
// Data block of an upload with an envelope:
//   uint32 LE  N, the envelope's byte count
//   N bytes    the envelope
//   ...        the payload
// An upload without an envelope carries the payload alone.
namespace olbem::clubs {

using EnvelopeElements = std::vector<std::pair<std::string, std::string>>;

// The envelope bytes; empty when the document cannot be written.
std::string MakeEnvelope(const EnvelopeElements& elements);
std::vector<unsigned char> MakeEnvelopeBlock(const std::string& envelope,
                                             const std::vector<unsigned char>& payload);
// Values of the named children of the first "ZorvanObj", "NULL" for a name without one.
// 0 values when the text is not XML or has no "ZorvanObj".
int ReadObjectsXml(const std::string& envelope, const std::vector<std::string>& names,
                   std::vector<std::string>& values);

// Names and titles put into upload parameter texts: the server splits those texts at ';'
// and '=', so both become '_'.
std::string UploadName(std::string_view name);

struct ClubUpload {
    bool toMembers = false; // the second request kind, with recipient lines
    std::string parameter;  // UTF-8; sent as Windows-1256
    std::vector<std::string> recipientLines;
    std::vector<unsigned char> data;
};

// Hands the upload to its request on the link; a member upload without recipients sends
// nothing. 1 when started.
int StartClubUpload(ClubUpload upload, const std::string& linkName);

// The upload kinds. Texts are UTF-8; the bytes that go are Windows-1256.
ClubUpload ClubFileUpload(const std::string& name, long clubId, const std::string& fileTitle,
                          const std::string& extension, std::vector<unsigned char> file);
ClubUpload ClubLinkUpload(const std::string& title, long clubId, const std::string& link);
ClubUpload ClubMessageUpload(const std::string& title, long clubId, const std::string& text);
ClubUpload ClubDocumentUpload(const std::string& name, long clubId, const std::string& title,
                              const std::string& extension, std::vector<unsigned char> archive);
ClubUpload VoteUpload(const std::string& title, long clubId, const std::string& question,
                      const std::string& options);
ClubUpload ItemDocumentUpload(long itemId, const std::string& title, const std::string& extension,
                              std::vector<unsigned char> archive);
ClubUpload MemberDocumentUpload(const std::string& name, long clubId, const std::string& title,
                                const std::string& extension, const std::string& sender,
                                std::vector<unsigned char> archive);
ClubUpload MemberLinkUpload(const std::string& title, const std::string& link,
                            const std::string& sender);
ClubUpload MemberMessageUpload(const std::string& title, const std::string& text,
                               const std::string& sender);
ClubUpload MemberFileUpload(const std::string& fileName, const std::string& fileTitle,
                            const std::string& extension, const std::string& sender,
                            std::vector<unsigned char> file);
ClubUpload StateUpload(const std::vector<std::string>& stateLines, const std::string& sender,
                       long userId);

// The bytes a text takes on the wire.
std::vector<unsigned char> WireBytes(std::string_view utf8, bool terminatingZero);

} // namespace olbem::clubs
