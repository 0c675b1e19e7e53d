/*
 * Keeps texts by integer id in one string, encoded_: an entry is 0x1E, the id in decimal, 0x1C and
 * the escaped value, and the 0x1E that closes it also leads the next. FindSearched turns an id
 * into a Slot of offsets, through index_ for small ids in a text within kIndexLimit and by
 * searching the text otherwise. StoreShifting edits the text at such a slot and moves the index
 * along, so a Slot holds good only until the text changes. GetStartPosition and GetNextAssoc walk
 * the text itself, without the index.
 */
#include "recordsets/records/TStore.h"

#include "platform/core/Archive.h"

#include <charconv>
#include <cstring>

namespace kelmora {

namespace {

constexpr char kEntryEnd = '\x1E';
constexpr char kKeyEnd = '\x1C';
constexpr char kEscape = '\x1D';

// The three reserved bytes are consecutive, 0x1C to 0x1E, so one range test covers them.
bool NeedsEscape(std::string_view v) {
    for (char c : v)
        if (c >= kKeyEnd && c <= kEntryEnd)
            return true;
    return false;
}

// A reserved byte becomes 0x1D and a printable character: 0x1E is written as 0x1D '>' (0x1E + 0x20
// = 0x3E). No separator is then left inside a stored value, which is what lets searches look for
// the raw separators.
void AppendEscaped(std::string& out, std::string_view v) {
    if (!NeedsEscape(v)) {
        out.append(v);
        return;
    }
    for (char c : v) {
        if (c >= kKeyEnd && c <= kEntryEnd) {
            out.push_back(kEscape);
            out.push_back(static_cast<char>(c + 0x20)); // '<', '=', '>'
        } else {
            out.push_back(c);
        }
    }
}

bool HasEscape(std::string_view v) {
    for (char c : v)
        if (c == kEscape)
            return true;
    return false;
}

std::string Unescape(std::string_view raw) {
    if (!HasEscape(raw))
        return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // A 0x1D that is last, or is followed by anything but '<', '=' or '>', is kept as it
        // stands, so decoding cannot fail.
        if (c == kEscape && i + 1 < raw.size() && raw[i + 1] >= '<' && raw[i + 1] <= '>') {
            out.push_back(static_cast<char>(raw[i + 1] - 0x20));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Canonical decimal digits of a stored id (what a search for the id matches), read without
// overflow; false when not a plain id.
bool ParseId(std::string_view digits, int& id) {
    // "0" passes but "007" does not: searches write an id without leading zeros and would never
    // find it.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0'))
        return false;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // from_chars stops at the first byte that is no digit and accepts a minus sign, hence the
    // tests for the end ("12x") and for the sign. On false, id may already have been changed.
    return ec == std::errc() && p == digits.data() + digits.size() && id >= 0;
}

} // namespace

// Even an empty store holds one separator, so the first entry finds its lead in place.
TStore::TStore() : encoded_(1, kEntryEnd) {}

TStore::~TStore() = default;

void TStore::BuildIndex() const {
    index_.clear();
    indexValid_ = true;
    if (encoded_.size() > kIndexLimit)
        return;
    const char* data = encoded_.data();
    const std::size_t size = encoded_.size();
    for (std::size_t lead = encoded_.find(kEntryEnd); lead != std::string::npos;
         lead = encoded_.find(kEntryEnd, lead + 1)) {
        // Canonical decimal digits then 0x1C: exactly what a search for 0x1E <id> 0x1C matches.
        std::size_t i = lead + 1;
        std::int64_t id = 0;
        std::size_t digits = 0;
        // Stops after eleven digits, which a 64-bit id holds without overflow; a longer run then
        // fails the test for 0x1C below.
        while (i < size && data[i] >= '0' && data[i] <= '9' && digits <= 10) {
            id = id * 10 + (data[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || i >= size || data[i] != kKeyEnd ||
            (digits > 1 && data[lead + 1] == '0') || id >= kIndexedIds)
            continue;
        if (index_.size() <= static_cast<std::size_t>(id))
            index_.resize(id + 1, 0);
        // Holds the value's offset plus one, leaving 0 to mean absent. For 0x1E '7' 0x1C 'a' 0x1E,
        // i is 2, the value begins at 3 and index_[7] is 4. The first entry of an id wins, as it
        // does in a text search.
        if (index_[id] == 0)
            index_[id] = static_cast<std::uint32_t>(i + 2);
    }
}

void TStore::ShiftIndex(std::size_t after, std::ptrdiff_t delta) {
    if (delta == 0)
        return;
    // This is the index value of the changed entry itself, whose start does not move; only larger
    // ones shift. Absent ids, held as 0, are never larger and so stay 0.
    const std::uint32_t mark = static_cast<std::uint32_t>(after + 1);
    // Branch-free, so the loop vectorises; offsets stay below 2^31, so the wrap-around add of
    // a negative delta is exact.
    const std::uint32_t d = static_cast<std::uint32_t>(delta);
    // The mask is all ones or zero. With delta -2, an offset of 9 past the mark wraps round to 7.
    for (std::uint32_t& at : index_)
        at += d & (0u - static_cast<std::uint32_t>(at > mark));
}

TStore::Slot TStore::FindSearched(int id) const {
    Slot s;
    if (id < 0)
        return s;
    if (id < kIndexedIds && encoded_.size() <= kIndexLimit) {
        if (!indexValid_)
            BuildIndex();
        if (static_cast<std::size_t>(id) >= index_.size() || index_[id] == 0)
            return s;
        s.found = true;
        s.begin = index_[id] - 1;
        // Steps back over 0x1C, the digits and 0x1E. For id 12 with its value at 4, the lead is 4
        // - 2 - 2 = 0. The sum counts at most three digits, so it relies on indexed ids staying
        // below 1000.
        s.lead = s.begin - 2 - (1 + (id >= 10) + (id >= 100));
    } else {
        // Both separators belong to the key, so a search for 2 does not stop at entry 12. The
        // longest int takes ten digits, twelve bytes with the separators.
        char key[16];
        key[0] = kEntryEnd;
        char* p = std::to_chars(key + 1, key + sizeof key - 1, id).ptr;
        *p++ = kKeyEnd;
        std::size_t at = std::string_view(encoded_).find(std::string_view(key, p - key));
        if (at == std::string_view::npos)
            return s;
        s.found = true;
        s.lead = at;
        s.begin = at + (p - key);
    }
    FindEnd(s);
    return s;
}

bool TStore::EscapedEquals(std::string_view raw, std::string_view value) {
    return Unescape(raw) == value;
}

void TStore::AppendUnescaped(std::string_view raw, std::string& out) {
    out.append(Unescape(raw));
}

std::string TStore::SlotValue(const Slot& s) const {
    return Unescape(RawValue(s));
}

// Checks no bounds: out must have room for one byte per byte of value and one more for each
// reserved byte.
void TStore::WriteEscaped(char* out, std::string_view value) {
    for (char c : value) {
        if (c >= kKeyEnd && c <= kEntryEnd) {
            *out++ = kEscape;
            *out++ = static_cast<char>(c + 0x20); // '<', '=', '>'
        } else {
            *out++ = c;
        }
    }
}

// s must come from a search for id in the present text, and stored is the length of value once
// escaped; when it equals value.size(), nothing needs escaping. Negative ids are ignored.
void TStore::StoreShifting(const Slot& s, int id, std::string_view value, std::size_t stored) {
    if (id < 0)
        return;
    // Must come before the edit: ShiftIndex corrects offsets that describe the text as it was.
    if (!indexValid_)
        BuildIndex();
    if (s.found) {
        const std::size_t oldLen = s.end - s.begin;
        if (stored == value.size()) {
            encoded_.replace(s.begin, oldLen, value);
        } else if (!Overlaps(value)) {
            // Room made in place, then the escaped form written into it.
            encoded_.replace(s.begin, oldLen, stored, '\0');
            WriteEscaped(encoded_.data() + s.begin, value);
        } else {
            // Escaped into a separate string, so value has been read to its end before the text
            // changes.
            std::string esc;
            AppendEscaped(esc, value);
            encoded_.replace(s.begin, oldLen, esc);
        }
        ShiftIndex(s.begin,
                   static_cast<std::ptrdiff_t>(stored) - static_cast<std::ptrdiff_t>(oldLen));
    } else {
        // A loaded text is checked only for its first separator, so its last entry may be
        // unclosed; without this the new id would run on into that value.
        if (encoded_.empty() || encoded_.back() != kEntryEnd)
            encoded_.push_back(kEntryEnd);
        char digits[16];
        char* p = std::to_chars(digits, digits + sizeof digits, id).ptr;
        encoded_.append(digits, p - digits);
        encoded_.push_back(kKeyEnd);
        const std::size_t begin = encoded_.size();
        AppendEscaped(encoded_, value);
        encoded_.push_back(kEntryEnd);
        if (id < kIndexedIds) {
            if (index_.size() <= static_cast<std::size_t>(id))
                index_.resize(id + 1, 0);
            index_[id] = static_cast<std::uint32_t>(begin + 1);
        }
        // Replacing a value leaves count_ and highest_ alone; only a new entry reaches them, and
        // the count stops at INT32_MAX rather than overflow.
        if (count_ < INT32_MAX)
            ++count_;
        if (id > highest_)
            highest_ = id;
    }
    if (encoded_.size() > kIndexLimit) {
        index_.clear(); // offsets no longer fit; searches take over
        indexValid_ = false;
    }
}

void TStore::SetAt(int id, std::string_view value) {
    StoreAt(Find(id), id, value);
}

// Returns 1 when found, else 0 with value untouched. GetAt gives an empty text both for a missing
// id and for an empty value, so this is the one that tells them apart.
int TStore::Lookup(int id, std::string& value) const {
    Slot s = Find(id);
    if (!s.found)
        return 0;
    // Straight into the caller's text, whose buffer is reused.
    const std::string_view raw = RawValue(s);
    if (!s.escaped)
        value.assign(raw.data(), raw.size());
    else
        value = Unescape(raw);
    return 1;
}

std::string TStore::GetAt(int id) const {
    Slot s = Find(id);
    return s.found ? SlotValue(s) : std::string();
}

int TStore::RemoveKey(int id) {
    if (count_ == 0)
        return 0;
    Slot s = Find(id);
    if (!s.found)
        return 0;
    // From just after the leading separator up to and including the closing one; the leading
    // separator stays as the previous entry's closing one.
    std::size_t from = s.lead + 1;
    // An unclosed last entry ends with the text and has no separator to take along.
    std::size_t to = s.end < encoded_.size() ? s.end + 1 : encoded_.size();
    encoded_.erase(from, to - from);
    // Rare: rebuilt at the next search (a loaded text may hold a later entry of the same id).
    index_.clear();
    indexValid_ = false;
    // highest_ is not lowered, so it may exceed the ids still held.
    --count_;
    return 1;
}

void TStore::RemoveAll() {
    index_.clear();
    // An empty index is already right for a text without entries, so no rebuild is needed.
    indexValid_ = true;
    encoded_.assign(1, kEntryEnd);
    count_ = 0;
    highest_ = -1;
}

// The entry leading at lead, when it is well formed: a canonical decimal id, 0x1C, the value up
// to the next 0x1E (or the end).
bool TStore::EntryAt(std::size_t lead, int& id, std::size_t& valueBegin,
                     std::size_t& valueEnd) const {
    if (lead >= encoded_.size() || encoded_[lead] != kEntryEnd)
        return false;
    std::size_t keyEnd = encoded_.find(kKeyEnd, lead + 1);
    std::size_t entryEnd = encoded_.find(kEntryEnd, lead + 1);
    // A 0x1E that comes before the next 0x1C means this lead has no key of its own. The closing
    // separator of the whole text is refused here as well, as no 0x1C follows it, and that ends a
    // walk.
    if (keyEnd == std::string::npos || (entryEnd != std::string::npos && entryEnd < keyEnd))
        return false;
    if (!ParseId(std::string_view(encoded_).substr(lead + 1, keyEnd - lead - 1), id))
        return false;
    valueBegin = keyEnd + 1;
    valueEnd = entryEnd == std::string::npos ? encoded_.size() : entryEnd;
    return true;
}

// 1 + the lead of the first well-formed entry at or after from; 0 when there is none.
Position TStore::NextEntry(std::size_t from) const {
    int id = 0;
    std::size_t b = 0, e = 0;
    for (std::size_t lead = encoded_.find(kEntryEnd, from); lead != std::string::npos;
         lead = encoded_.find(kEntryEnd, lead + 1))
        if (EntryAt(lead, id, b, e))
            return static_cast<Position>(lead) + 1;
    return 0;
}

Position TStore::GetStartPosition() const {
    return NextEntry(0);
}

void TStore::GetNextAssoc(Position& pos, int& id, std::string& value) const {
    int k = 0;
    std::size_t begin = 0, end = 0;
    // A position is an offset into the text, so an edit during a walk can leave it off any lead.
    // The walk then ends with pos 0, and id and value keep what they held.
    if (pos <= 0 || static_cast<std::uint64_t>(pos) > encoded_.size() ||
        !EntryAt(static_cast<std::size_t>(pos - 1), k, begin, end)) {
        pos = 0;
        return;
    }
    id = k;
    value = Unescape(std::string_view(encoded_).substr(begin, end - begin));
    // The closing separator at end is also the next lead. With entry 1 holding "a" at the start,
    // end is 4 and the next position is 5.
    pos = end < encoded_.size() ? NextEntry(end) : 0;
}

void TStore::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteLong(count_);
        ar.WriteLong(highest_);
        ar.WriteString(encoded_);
        return;
    }
    std::int32_t count = ar.ReadLong();
    std::int32_t highest = ar.ReadLong();
    std::string text = ar.ReadString();
    if (count < 0)
        throw platform::ArchiveError("field store: negative entry count");
    if (highest < -1)
        throw platform::ArchiveError("field store: highest id below -1");
    if (text.empty() || text[0] != kEntryEnd)
        throw platform::ArchiveError("field store: text does not start with the separator");
    // Assigned only after all the checks, so a rejected archive leaves the store as it was. The
    // index is not archived; it is marked stale here and built again when next needed.
    encoded_ = std::move(text);
    index_.clear();
    indexValid_ = false;
    count_ = count;
    highest_ = highest;
}

} // namespace kelmora
