// Feeds arbitrary bytes to the field store's archive loading and to a set's update-string
// reading: neither may crash, read outside its text or hang, and every walk must end.
#include "recordsets/records/TStore.h"
#include "recordsets/records/WRset.h"

#include "platform/core/Archive.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelmora;
    if (size == 0)
        return 0;
    // The low bit of the first byte picks the target; data and size then cover only the payload.
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    if (mode & 1) {
        platform::Archive in(data, size);
        TStore s;
        try {
            s.Serialize(in);
        } catch (const platform::ArchiveError&) {
            // ArchiveError is the accepted way to refuse bad bytes; any other exception escapes
            // and fails the run.
            return 0;
        }
        Position pos = s.GetStartPosition();
        int id = 0, steps = 0;
        std::string v;
        while (pos) {
            s.GetNextAssoc(pos, id, v);
            if (++steps > static_cast<int>(size) + 2)
                __builtin_trap(); // a walk that does not end
        }
        // Ids 0 to 11 may or may not have been loaded. The written text is size % 7 bytes long, so
        // 0 to 6 and never more than the payload holds.
        for (int k = 0; k < 12; ++k) {
            s.Lookup(k, v);
            s.SetAt(k, std::string_view(reinterpret_cast<const char*>(data), size % 7));
            if (s.GetAt(k) != std::string_view(reinterpret_cast<const char*>(data), size % 7))
                __builtin_trap();
            // Removing 0, 3, 6 and 9 mixes removals with the later writes.
            if (k % 3 == 0)
                s.RemoveKey(k);
        }
        (void)s.GetSize();
        return 0;
    }
    WRset set;
    set.AddColumn(0, "Zero", 0);
    set.AddColumn(1, "Name", 0);
    set.AddColumn(2, "Update_Number", 1);
    set.AddLookupColumn("Looked", "Nowhere.X", "Name");
    // The view has no ending NUL, so readers must keep to its length.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    set.Insert("k", text);
    set.Update("k", text);
    std::string update, key;
    Position pos = 0;
    // No step limit here: a walk that never returns false shows up as a hang.
    while (set.GetUpdateStr(update, key, 1, pos)) {
    }
    std::string cols, vals;
    set.GetSqlData(set.GetRecord("k"), cols, vals, nullptr);
    return 0;
}
