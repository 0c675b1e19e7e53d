#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/requests/Sink.h"

// Object transfer: a named block of bytes sent to the server after it grants a ticket.
//   request  "ObjectSend?<id>|<object name>|<length>"
//   reply    "ok:<ticket>" or "no:<message>"
//   data     a chunked transfer whose header is "Sink:<ticket>" (500-byte chunks over the
//            main link's upload function, 2500 over a named link)
// The request owns itself and its data from Start on, and deletes itself when done.
namespace olbem {

// header, data, length: a negative length (or an empty header) sends header + data as one
// text, up to the data's first NUL.
using UploadFunction = int (*)(std::string_view header, const void* data, long length);

// The upload of requests without a link name; the connect routine sets UploadOverMainLink.
void SetUploadFunction(UploadFunction upload);
UploadFunction GetUploadFunction();
// Chunks of 500 bytes as link packets on the "Main" link of the hub. 0.
int UploadOverMainLink(std::string_view header, const void* data, long length);
// Shows the server's "no:" message; nothing is shown without one.
void SetObjectSendMessageBox(std::function<void(const std::string&)> show);
bool HasObjectSendMessageBox();

class ObjectSend : public Sink, public ProgLinkStub {
public:
    ObjectSend();
    explicit ObjectSend(std::string key); // "CommObjectSend?" for the club code

    // Keeps the values (null upload = the global one), builds the request and sends it. 1.
    virtual int Start(const std::string& objectName, std::vector<unsigned char> data,
                      UploadFunction upload = nullptr);
    // Sends over a named link of the hub instead of the upload function. 1.
    virtual int StartOnLink(const std::string& objectName, std::vector<unsigned char> data,
                            const std::string& linkName);
    int OnData(std::string_view payload) override;

    const std::string& GetObjectName() const { return m_objectName; }
    const std::string& GetLinkName() const { return m_linkName; }

protected:
    int SendData(std::string_view header, const void* data, long length);
    // Splits "word:rest"; false when there is no ':' or it comes first.
    static bool SplitReply(std::string_view payload, std::string_view& word,
                           std::string_view& rest);
    static void ShowMessage(std::string_view text);

    std::string m_objectName;
    std::vector<unsigned char> m_data;
    UploadFunction m_upload = nullptr;
    std::string m_linkName;
};

// Text lines and "Confirm:" first (after the first "ok:"), the block after the second.
class ObjectSend2 : public ObjectSend {
public:
    ObjectSend2();
    int OnData(std::string_view payload) override;
    // Before Start. 1.
    virtual int AddLine(const std::string& text);

private:
    std::vector<std::string> m_lines;
    int m_firstReply = 0;
};

} // namespace olbem
