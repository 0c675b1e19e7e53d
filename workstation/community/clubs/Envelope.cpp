/*
 * Builds uploads as plain ClubUpload values and passes them to a request on a link. Builders put
 * together a parameter text and a data block; those with an envelope go through WithEnvelope,
 * which joins MakeEnvelope and MakeEnvelopeBlock. Texts stay UTF-8 in the parameter until
 * StartClubUpload converts them, while the data already holds its final bytes. Of the uploads to
 * members, only StateUpload names its recipient; for the others the caller must fill
 * recipientLines before StartClubUpload. ReadObjectsXml reverses MakeEnvelope and takes the
 * envelope alone, without the length in front.
 */
#include "workstation/community/clubs/Envelope.h"

#include <pugixml.hpp>
#include <sstream>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "workstation/feed/requests/ObjectSend.h"

namespace olbem::clubs {

namespace {

struct StringWriter : pugi::xml_writer {
    // Grows by appending, since pugixml may deliver one document in several writes.
    std::string text;
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

// The tail is added as it stands, so a caller cleans its values and ends it with ';'. Name "a;b",
// club 7, type 3 and tail "Ext=txt;" give "Name_Eng=a_b;Club_ID=7;Owner_id=0;Type_ID=3;Ext=txt;".
std::string Parameter(const std::string& name, long clubId, int typeId, const std::string& tail) {
    return "Name_Eng=" + UploadName(name) + ";Club_ID=" + std::to_string(clubId) +
           ";Owner_id=0;Type_ID=" + std::to_string(typeId) + ";" + tail;
}

ClubUpload WithEnvelope(std::string parameter, const EnvelopeElements& elements,
                        const std::vector<unsigned char>& payload, bool toMembers) {
    ClubUpload u;
    u.toMembers = toMembers;
    u.parameter = std::move(parameter);
    u.data = MakeEnvelopeBlock(MakeEnvelope(elements), payload);
    return u;
}

} // namespace

std::string MakeEnvelope(const EnvelopeElements& elements) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("ZorvanObj");
    if (!root)
        return {};
    for (const auto& [name, value] : elements) {
        pugi::xml_node child = root.append_child(name.c_str());
        // One failed element gives up the whole envelope rather than sending a partial one. The
        // block built from the empty result then starts with length 0, followed directly by the
        // payload.
        if (!child || !child.text().set(value.c_str()))
            return {};
    }
    StringWriter out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return platform::ToCp1256(out.text);
}

std::vector<unsigned char> MakeEnvelopeBlock(const std::string& envelope,
                                             const std::vector<unsigned char>& payload) {
    // The length counts Windows-1256 bytes, after conversion, not UTF-8 bytes. An envelope of 300
    // bytes with a payload of 10 makes a block of 314: the prefix 2C 01 00 00, the envelope from
    // offset 4 and the payload from offset 304.
    std::vector<unsigned char> block(4 + envelope.size() + payload.size());
    platform::PutLittle32(block.data(), static_cast<std::uint32_t>(envelope.size()));
    std::copy(envelope.begin(), envelope.end(), block.begin() + 4);
    std::copy(payload.begin(), payload.end(), block.begin() + 4 + std::ptrdiff_t(envelope.size()));
    return block;
}

// On success values runs parallel to names, so a caller can index both alike. An empty name list
// also returns 0, the same as a failed parse.
int ReadObjectsXml(const std::string& envelope, const std::vector<std::string>& names,
                   std::vector<std::string>& values) {
    values.clear();
    const std::string text = platform::FromCp1256(envelope);
    pugi::xml_document doc;
    // The bytes were converted already: a declared encoding is not looked at.
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        return 0;
    // The search goes through the whole tree, so the element is found even when it is nested
    // inside another one.
    pugi::xml_node root = doc.find_node(
        [](const pugi::xml_node& n) { return std::string_view(n.name()) == "ZorvanObj"; });
    if (!root)
        return 0;
    for (const std::string& name : names) {
        pugi::xml_node child = root.child(name.c_str());
        // A child that exists but has no text gives an empty string, which keeps it apart from an
        // absent one. Of several children with the same name the first counts.
        values.push_back(child ? std::string(child.text().get()) : std::string("NULL"));
    }
    return static_cast<int>(values.size());
}

std::string UploadName(std::string_view name) {
    std::string out(name);
    // Working byte by byte is sound on UTF-8, because ';' and '=' never occur inside a multibyte
    // character.
    for (char& c : out)
        if (c == ';' || c == '=')
            c = '_';
    return out;
}

std::vector<unsigned char> WireBytes(std::string_view utf8, bool terminatingZero) {
    const std::string bytes = platform::ToCp1256(utf8);
    std::vector<unsigned char> out(bytes.begin(), bytes.end());
    if (terminatingZero)
        out.push_back(0);
    return out;
}

// A result of 1 means the request was started, not that the server took the upload.
int StartClubUpload(ClubUpload upload, const std::string& linkName) {
    const std::string parameter = platform::ToCp1256(upload.parameter);
    if (upload.toMembers) {
        // Checked before the request is created, because an object that is never started would
        // have nobody to free it.
        if (upload.recipientLines.empty())
            return 0;
        auto* request = new ObjectSend2; // owns itself from StartOnLink on
        for (const std::string& line : upload.recipientLines)
            request->AddLine(line);
        request->StartOnLink(parameter, std::move(upload.data), linkName);
        return 1;
    }
    auto* request = new ObjectSend("CommObjectSend?");
    request->StartOnLink(parameter, std::move(upload.data), linkName);
    return 1;
}

ClubUpload ClubFileUpload(const std::string& name, long clubId, const std::string& fileTitle,
                          const std::string& extension, std::vector<unsigned char> file) {
    // The extension is cleaned only for the parameter text; the envelope keeps it unchanged, as
    // XML does its own escaping.
    return WithEnvelope(Parameter(name, clubId, 3, "Ext=" + UploadName(extension) + ";"),
                        {{"Title", fileTitle}, {"Ext", extension}, {"IsFile", "Y"}}, file, false);
}

ClubUpload ClubLinkUpload(const std::string& title, long clubId, const std::string& link) {
    ClubUpload u;
    u.parameter = Parameter(title, clubId, 5, "ext=lnk;");
    // No envelope and no length prefix here: the data is the link text and its closing zero.
    u.data = WireBytes(link, true);
    return u;
}

ClubUpload ClubMessageUpload(const std::string& title, long clubId, const std::string& text) {
    ClubUpload u;
    u.parameter = Parameter(title, clubId, 1, "ext=smg;");
    u.data = WireBytes(text, false); // peers read it by its length
    return u;
}

ClubUpload ClubDocumentUpload(const std::string& name, long clubId, const std::string& title,
                              const std::string& extension, std::vector<unsigned char> archive) {
    // The extension comes with its leading dot: ".doc" goes as "Ext=doc;" in the parameter and as
    // ".doc" in the envelope. The empty case is kept apart because substr(1) throws on an empty
    // string.
    const std::string bare = extension.empty() ? extension : extension.substr(1);
    return WithEnvelope(Parameter(name, clubId, 3, "Ext=" + UploadName(bare) + ";"),
                        {{"Title", title}, {"Ext", extension}}, archive, false);
}

ClubUpload VoteUpload(const std::string& title, long clubId, const std::string& question,
                      const std::string& options) {
    // Built once and used twice, in the parameter and in the data. For the parameter it is turned
    // back into UTF-8, since StartClubUpload converts that whole text to Windows-1256 again. The
    // data block ends right after the envelope, without a payload.
    const std::string envelope =
        MakeEnvelope({{"Title", title}, {"Ext", "vot"}, {"Text", question}, {"Options", options}});
    ClubUpload u;
    // The envelope goes unchanged: its entities hold ';', so the server reads Extra up to
    // the last ";ext=".
    u.parameter =
        Parameter(title, clubId, 4, "Extra=" + platform::FromCp1256(envelope) + ";ext=vot;");
    u.data = MakeEnvelopeBlock(envelope, {});
    return u;
}

ClubUpload ItemDocumentUpload(long itemId, const std::string& title, const std::string& extension,
                              std::vector<unsigned char> archive) {
    // The parameter is just the item's number, such as "42", with no name, club or type fields.
    return WithEnvelope(std::to_string(itemId), {{"Title", title}, {"Ext", extension}}, archive,
                        false);
}

ClubUpload MemberDocumentUpload(const std::string& name, long clubId, const std::string& title,
                                const std::string& extension, const std::string& sender,
                                std::vector<unsigned char> archive) {
    // Unlike the other uploads to members, this one carries a Club_ID, as it uses Parameter.
    return WithEnvelope(Parameter(name, clubId, 3, ""),
                        {{"Title", title}, {"Ext", extension}, {"SenderID", sender}}, archive,
                        true);
}

ClubUpload MemberLinkUpload(const std::string& title, const std::string& link,
                            const std::string& sender) {
    return WithEnvelope("Name_Eng=" + UploadName(title) + ";Owner_id=0;Type_ID=3;",
                        {{"Title", title}, {"Ext", "Link"}, {"SenderID", sender}},
                        WireBytes(link, true), true);
}

ClubUpload MemberMessageUpload(const std::string& title, const std::string& text,
                               const std::string& sender) {
    // The payload ends with a zero here, unlike in ClubMessageUpload: "Hi" takes 3 bytes instead
    // of 2.
    return WithEnvelope("Name_Eng=" + UploadName(title) + ";Owner_id=0;Type_ID=3;",
                        {{"Title", title}, {"Ext", "Text Message"}, {"SenderID", sender}},
                        WireBytes(text, true), true);
}

ClubUpload MemberFileUpload(const std::string& fileName, const std::string& fileTitle,
                            const std::string& extension, const std::string& sender,
                            std::vector<unsigned char> file) {
    // The file name goes only into the parameter and the title only into the envelope, so the two
    // may differ.
    return WithEnvelope(
        "Name_Eng=" + UploadName(fileName) + ";Owner_id=0;Type_ID=3;",
        {{"Title", fileTitle}, {"Ext", extension}, {"IsFile", "Y"}, {"SenderID", sender}}, file,
        true);
}

ClubUpload StateUpload(const std::vector<std::string>& stateLines, const std::string& sender,
                       long userId) {
    // Each line is followed by '*', the last one too: "a" and "b" become "a*b*", and an empty list
    // gives an empty UserState.
    std::string state;
    for (const std::string& line : stateLines)
        state += line + "*";
    ClubUpload u = WithEnvelope(
        "Name_Eng=User State;",
        {{"Title", "User State"}, {"UserState", state}, {"SenderID", sender}}, {}, true);
    // With its single recipient set here, the upload can go to StartClubUpload as returned.
    u.recipientLines.push_back("UserID:" + std::to_string(userId));
    return u;
}

} // namespace olbem::clubs
