// Frame reading and row decoding on arbitrary bytes: no crash, no unbounded growth, and
// every frame the reader accepts re-frames to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "workstation/feed/tests/FieldItemsText.h"
#include "workstation/feed/wire/FieldCodec.h"
#include "workstation/feed/wire/WSock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks how the stream is cut into reads.
    std::size_t step = data[0] % 17 + 1;
    const char* p = reinterpret_cast<const char*>(data + 1);
    const char* end = reinterpret_cast<const char*>(data + size);

    olbem::FrameReader reader;
    std::string message;
    std::string reframed;
    std::size_t consumedBefore = 0;
    while (p < end) {
        const char* chunkEnd = p + std::min<std::size_t>(step, static_cast<std::size_t>(end - p));
        while (p < chunkEnd) {
            auto r = reader.Take(p, chunkEnd, message);
            if (r == olbem::FrameReader::BadLength)
                return 0;
            if (r == olbem::FrameReader::Message) {
                if (message.size() > olbem::kMaxFrameBody)
                    std::abort();
                reframed.clear();
                if (!olbem::AppendFrame(reframed, message))
                    std::abort();
                std::size_t consumed =
                    static_cast<std::size_t>(p - reinterpret_cast<const char*>(data + 1));
                if (consumed - consumedBefore != reframed.size() ||
                    reframed.compare(0, std::string::npos,
                                     reinterpret_cast<const char*>(data + 1) + consumedBefore,
                                     reframed.size()) != 0)
                    std::abort();
                consumedBefore = consumed;
            }
        }
    }

    // The same bytes as a coded row and as a coded chart reply.
    static olbem::FieldCode codes;
    static olbem::SymbolCode symbols;
    static bool ready = false;
    if (!ready) {
        for (int c = 0; c < 200; ++c)
            codes.Add(c + 1, c);
        symbols.Add("EGS60121C018", "FE");
        ready = true;
    }
    olbem::FieldCodec codec;
    codec.SetFieldCode(&codes);
    codec.SetDictionary(&symbols);
    std::string_view record(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string text;
    int decoded = codec.Decode(record, text);
    // The item form gives the same result and, read back, the same text.
    static olbem::FieldItems items;
    if (codec.DecodeItems(record, items) != decoded)
        std::abort();
    if (decoded >= 0 && record.size() > 1 && olbem::testing::JoinedItems(items) != text)
        std::abort();
    codec.DecodeGraphRecord(record, text);
    // What the encoder writes from the decoded text must decode again.
    std::string again;
    if (codec.Encode(text, again) > 0 && codec.Decode(again, text) < 0)
        std::abort();
    return 0;
}
