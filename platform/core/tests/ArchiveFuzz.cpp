// Random bytes into a loading archive: each input reads as far as it goes and then either
// ends cleanly or throws ArchiveError. Anything else (a crash, a sanitizer report, a leak,
// another exception, a huge allocation) is a fault.
#include "platform/core/Archive.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using platform::Archive;
using platform::Serializable;

// Owns its children; its peer is owned only when the archive created it there.
class FuzzNode : public Serializable {
    QEB_DECLARE_SERIAL(FuzzNode)
public:
    void Serialize(Archive& ar) override {
        if (ar.IsStoring())
            return;
        value = ar.ReadLong();
        name = ar.ReadString();
        std::uint32_t n = ar.ReadCount();
        for (std::uint32_t i = 0; i < n; ++i)
            children.push_back(ar.ReadOwnedObjectAs<FuzzNode>());
        bool isNew = false;
        peer = ar.ReadObject(FuzzNode::ClassInfoOf(), &isNew);
        if (isNew)
            ownedPeer.reset(peer);
        date = ar.ReadDate();
    }
    std::int32_t value = 0;
    std::string name;
    std::vector<std::unique_ptr<FuzzNode>> children;
    Serializable* peer = nullptr;
    std::unique_ptr<Serializable> ownedPeer;
    platform::OleDate date;
};
QEB_IMPLEMENT_SERIAL(FuzzNode, void, 1)

class FuzzLeaf : public FuzzNode {
    QEB_DECLARE_SERIAL(FuzzLeaf)
public:
    void Serialize(Archive& ar) override {
        FuzzNode::Serialize(ar);
        if (ar.IsLoading())
            text = ar.ReadMixedString(&tail);
    }
    std::string text, tail;
};
QEB_IMPLEMENT_SERIAL(FuzzLeaf, FuzzNode, 2)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Archive ar(data, size);
    std::vector<std::unique_ptr<Serializable>> owned; // alive while references may name them
    try {
        while (!ar.AtEnd()) {
            switch (ar.ReadByte() & 7) {
            case 0:
                ar.ReadString();
                break;
            case 1:
                ar.ReadBytesString();
                break;
            case 2: {
                std::uint32_t n = ar.ReadCount();
                for (std::uint32_t i = 0; i < n; ++i)
                    ar.ReadWord();
                break;
            }
            case 3:
                ar.ReadDate();
                break;
            case 4:
                owned.push_back(ar.ReadOwnedObject(FuzzNode::ClassInfoOf()));
                break;
            case 5: {
                bool isNew = false;
                Serializable* o = ar.ReadObject(nullptr, &isNew);
                if (isNew)
                    owned.emplace_back(o);
                break;
            }
            case 6:
                ar.ReadRawBytes(ar.ReadDword());
                break;
            default: {
                std::string tail;
                ar.ReadMixedString(&tail);
                break;
            }
            }
        }
    } catch (const platform::ArchiveError&) {
    }
    return 0;
}
