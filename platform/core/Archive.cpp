/*
 * Stores numbers, strings and linked objects as bytes, least significant first, and loads them
 * back. The constructor chooses the direction: writes append after RequireStoring, reads advance
 * m_pos after Need has checked what is left, and misuse or bad data throws ArchiveError. Objects
 * and classes share one run of indexes, which both sides must hand out in the same order, so that
 * a repeated object or class can be stored as a short tag. When loading, a class is found by its
 * name in ClassRegistry, so it must be registered before then.
 */
#include "platform/core/Archive.h"

#include <bit>
#include <cstring>
#include <string>

#include "platform/core/Text.h"

namespace platform {

namespace {

// Tag words of the object form.
constexpr std::uint16_t kNullTag = 0x0000;
// Announces a class not met before; its schema, name length and name follow.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
// Marks a class in a 16-bit tag: 0x8003 is class 3, while 0x0003 is object 3.
constexpr std::uint16_t kClassTag = 0x8000;
// Says that a 32-bit tag follows, so short indexes end at 0x7FFE. That also keeps a short class
// tag from turning into kNewClassTag: 0x8000 | 0x7FFE is 0xFFFE.
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
// The highest tag index either side accepts; the counter never reaches the class bit.
constexpr std::uint32_t kMaxMapCount = 0x3FFFFFFEu;
// A class name is short ASCII; anything longer is garbage.
constexpr std::size_t kMaxClassName = 64;

// String length prefix forms.
constexpr std::uint8_t kByteLengthEscape = 0xFF;
constexpr std::uint16_t kWideMarker = 0xFFFE;
constexpr std::uint16_t kWordLengthEscape = 0xFFFF;

} // namespace

// A class counts as derived from itself. The walk goes up the base pointers and ends at the null
// of the topmost class.
bool ClassInfo::IsDerivedFrom(const ClassInfo* other) const {
    if (other == nullptr)
        return false;
    for (const ClassInfo* c = this; c != nullptr; c = c->base)
        if (c == other)
            return true;
    return false;
}

ClassRegistry& ClassRegistry::Instance() {
    // Built on first use, so classes can be registered from static initializers in whatever order
    // those run.
    static ClassRegistry registry;
    return registry;
}

bool ClassRegistry::Register(const ClassInfo* info) {
    if (info == nullptr || info->name == nullptr)
        return false;
    // The first registration of a name stays and a second returns false. Only the pointer is kept,
    // so the info must live as long as it can be looked up.
    return m_classes.emplace(info->name, info).second;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : it->second;
}

Archive::Archive() : m_mode(Store) {}

Archive::Archive(std::vector<std::uint8_t> bytes) : m_mode(Load), m_bytes(std::move(bytes)) {
    m_loaded.emplace_back(); // index 0: the null tag
}

Archive::Archive(const std::uint8_t* data, std::size_t size)
    : Archive(std::vector<std::uint8_t>(data, data + size)) {}

void Archive::Need(std::size_t n) const {
    if (m_mode != Load)
        throw ArchiveError("archive: reading from a storing archive");
    // Compared with what is left and not as m_pos + n, which a huge n could wrap around.
    if (n > Remaining())
        throw ArchiveError("archive: unexpected end of data (" + std::to_string(n) +
                           " bytes needed, " + std::to_string(Remaining()) + " left)");
}

void Archive::RequireStoring() const {
    if (m_mode != Store)
        throw ArchiveError("archive: writing to a loading archive");
}

// Lets a reader refuse a garbage count before it allocates for it. Dividing cannot overflow as
// multiplying could: with 100 bytes left and items of 8, a count of 12 passes and 13 throws. On a
// storing archive it does nothing.
void Archive::CheckAvailable(std::uint64_t count, std::uint64_t itemSize) const {
    if (m_mode != Load || itemSize == 0)
        return;
    if (count > Remaining() / itemSize)
        throw ArchiveError("archive: a length of " + std::to_string(count) + " x " +
                           std::to_string(itemSize) + " bytes exceeds the " +
                           std::to_string(Remaining()) + " bytes left");
}

// Both limits are allowed, and the value is returned so that a read can be checked in place.
std::int32_t Archive::CheckScreenCoordinate(std::int32_t value, const char* what) {
    if (value < -kMaxScreenExtent || value > kMaxScreenExtent)
        throw ArchiveError(std::string(what) + " at " + std::to_string(value) +
                           " px lies past any screen");
    return value;
}

// Unlike a coordinate, a length may not be negative; 0 passes.
std::int32_t Archive::CheckScreenLength(std::int32_t value, const char* what) {
    if (value < 0 || value > kMaxScreenExtent)
        throw ArchiveError(std::string(what) + " of " + std::to_string(value) +
                           " px is past what a screen holds");
    return value;
}

void Archive::CheckScreenRect(std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom, const char* what) {
    for (std::int32_t v : {left, top, right, bottom})
        CheckScreenCoordinate(v, what);
    // Two corners in range can still lie twice the limit apart, so the sides are checked as well,
    // in 64 bits. A reversed rectangle, with right below left, passes as long as its size stays
    // within the limit.
    const std::int64_t width = std::int64_t(right) - left, height = std::int64_t(bottom) - top;
    if (width > kMaxScreenExtent || width < -kMaxScreenExtent || height > kMaxScreenExtent ||
        height < -kMaxScreenExtent)
        throw ArchiveError(std::string(what) + " of " + std::to_string(width) + " x " +
                           std::to_string(height) + " px is past what a screen holds");
}

// --- storing -----------------------------------------------------------------------------

void Archive::WriteByte(std::uint8_t v) {
    RequireStoring();
    m_bytes.push_back(v);
}

void Archive::WriteWord(std::uint16_t v) {
    RequireStoring();
    m_bytes.push_back(static_cast<std::uint8_t>(v));
    m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Archive::WriteDword(std::uint32_t v) {
    RequireStoring();
    // 0x12345678 is stored as 78 56 34 12, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Archive::WriteLong(std::int32_t v) {
    WriteDword(static_cast<std::uint32_t>(v));
}

void Archive::WriteInt64(std::int64_t v) {
    RequireStoring();
    auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        m_bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// Stores the bit pattern and not a converted number, so -0.0 and the infinities come back as they
// were.
void Archive::WriteFloat(float v) {
    WriteDword(std::bit_cast<std::uint32_t>(v));
}

void Archive::WriteDouble(double v) {
    WriteInt64(std::bit_cast<std::int64_t>(v));
}

void Archive::WriteRaw(const void* data, std::size_t size) {
    RequireStoring();
    // An empty block may come with a null pointer, which is then not touched.
    if (size == 0)
        return;
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

// Below 255: one byte. 255..0xFFFD: 0xFF and 16 bits. Above: 0xFF, 0xFFFF and 32 bits.
// 0xFFFE and 0xFFFF never appear as 16-bit lengths (the first marks wide text, the second
// the 32-bit form).
void Archive::WriteLength(std::size_t n) {
    // Examples: 254 is stored as FE, 255 as FF FF 00, and 0xFFFE as FF FF FF FE FF 00 00.
    if (n < kByteLengthEscape) {
        WriteByte(static_cast<std::uint8_t>(n));
        return;
    }
    WriteByte(kByteLengthEscape);
    if (n < kWideMarker) {
        WriteWord(static_cast<std::uint16_t>(n));
        return;
    }
    if (n > 0xFFFFFFFFu)
        throw ArchiveError("archive: string longer than 4 GiB");
    WriteWord(kWordLengthEscape);
    WriteDword(static_cast<std::uint32_t>(n));
}

// Converted before it is measured: the stored length counts code page bytes, not UTF-8 ones.
void Archive::WriteString(std::string_view utf8) {
    WriteBytesString(ToCp1256(utf8));
}

void Archive::WriteBytesString(std::string_view bytes) {
    RequireStoring();
    WriteLength(bytes.size());
    WriteRaw(bytes.data(), bytes.size());
}

// Puts both parts into one counted string, split at the first zero byte. The tail is stored
// without conversion and may hold zeros itself; the head must not, or ReadMixedString would split
// it there. An empty tail writes no zero byte.
void Archive::WriteMixedString(std::string_view utf8Head, std::string_view rawTail) {
    std::string bytes = ToCp1256(utf8Head);
    if (!rawTail.empty()) {
        bytes.push_back('\0');
        bytes.append(rawTail);
    }
    WriteBytesString(bytes);
}

// 16 bits, or 0xFFFF and 32 bits from 0xFFFF up.
void Archive::WriteCount(std::uint32_t count) {
    // 0xFFFF itself needs the long form, FF FF FF FF 00 00, because as a plain word it is the
    // escape. 0xFFFE has no special meaning here, unlike in a string length.
    if (count < 0xFFFFu) {
        WriteWord(static_cast<std::uint16_t>(count));
    } else {
        WriteWord(0xFFFF);
        WriteDword(count);
    }
}

// The status goes first, as 32 bits, and then the value; ReadDate relies on this order.
void Archive::WriteDate(const OleDate& date) {
    WriteLong(static_cast<std::int32_t>(date.GetStatus()));
    WriteDouble(date.Value());
}

// Gives the next index of the run shared by objects and classes. The limit is the one
// ReadObjectTag applies to m_loaded, so storing stops where loading would.
std::uint32_t Archive::NextIndex() {
    if (m_nextIndex > kMaxMapCount)
        throw ArchiveError("archive: too many objects");
    return m_nextIndex++;
}

// Class 5 becomes 0x8005 and object 5 becomes 0x0005. Class 0x7FFF no longer fits and is written
// as 0x7FFF followed by 0x80007FFF.
void Archive::WriteTag(std::uint32_t index, bool isClass) {
    if (index < kBigObjectTag) {
        WriteWord(static_cast<std::uint16_t>(isClass ? (kClassTag | index) : index));
    } else {
        WriteWord(kBigObjectTag);
        WriteDword(isClass ? (kBigClassTag | index) : index);
    }
}

// Writes null as tag 0, an object met before as its index, and a new one as its class followed by
// its data. Objects are recognised by address, so they must stay alive until storing is done:
// another object at a reused address would be taken for the first.
void Archive::WriteObject(const Serializable* object) {
    RequireStoring();
    if (object == nullptr) {
        WriteWord(kNullTag);
        return;
    }
    if (auto it = m_storedObjects.find(object); it != m_storedObjects.end()) {
        WriteTag(it->second, false);
        return;
    }
    const ClassInfo* info = object->GetRuntimeClass();
    if (auto it = m_storedClasses.find(info); it != m_storedClasses.end()) {
        WriteTag(it->second, true);
    } else {
        std::string_view name = info->name;
        // The reader's bounds: what it would refuse is never written.
        if (name.empty() || name.size() >= kMaxClassName)
            throw ArchiveError("archive: bad class name \"" + std::string(name) + "\"");
        WriteWord(kNewClassTag);
        WriteWord(info->schema);
        WriteWord(static_cast<std::uint16_t>(name.size()));
        WriteRaw(name.data(), name.size());
        // The class takes its index before the object does, just as the reader enters them; the
        // other way round, later tags would name the wrong entries.
        m_storedClasses.emplace(info, NextIndex());
    }
    // Numbered before its data, so that what it holds may refer back to it.
    m_storedObjects.emplace(object, NextIndex());
    // Serialize serves both directions and so cannot be const; when storing it must leave the
    // object as it is.
    const_cast<Serializable*>(object)->Serialize(*this);
}

// --- loading -----------------------------------------------------------------------------

namespace {

// The `count` bytes at `p`, least significant first, as the archive stores numbers.
std::uint64_t LittleEndian(const std::uint8_t* p, int count) {
    // Starts from the highest byte: for 78 56 the value is first 0x56 and then 0x5678.
    std::uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

std::uint8_t Archive::ReadByte() {
    Need(1);
    return m_bytes[m_pos++];
}

std::uint16_t Archive::ReadWord() {
    Need(2);
    auto v = static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

std::uint32_t Archive::ReadDword() {
    Need(4);
    const auto v = static_cast<std::uint32_t>(LittleEndian(&m_bytes[m_pos], 4));
    m_pos += 4;
    return v;
}

std::int32_t Archive::ReadLong() {
    return static_cast<std::int32_t>(ReadDword());
}

std::int64_t Archive::ReadInt64() {
    Need(8);
    const auto v = static_cast<std::int64_t>(LittleEndian(&m_bytes[m_pos], 8));
    m_pos += 8;
    return v;
}

float Archive::ReadFloat() {
    return std::bit_cast<float>(ReadDword());
}

double Archive::ReadDouble() {
    return std::bit_cast<double>(ReadInt64());
}

void Archive::ReadRaw(void* data, std::size_t size) {
    // Comes before the size test, so even an empty read from a storing archive throws.
    Need(size);
    if (size == 0)
        return;
    std::memcpy(data, m_bytes.data() + m_pos, size);
    m_pos += size;
}

std::vector<std::uint8_t> Archive::ReadRawBytes(std::size_t size) {
    // A garbage size throws here, before memory is taken for it.
    Need(size);
    std::vector<std::uint8_t> out(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
                                  m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + size));
    m_pos += size;
    return out;
}

// Reverses WriteLength but also takes a longer form than needed: FF 05 00 gives 5. The result is
// not yet compared with the bytes left; that is for the caller to do.
std::size_t Archive::ReadLength() {
    std::uint8_t b = ReadByte();
    if (b < kByteLengthEscape)
        return b;
    std::uint16_t w = ReadWord();
    if (w == kWideMarker)
        throw ArchiveError("archive: wide-character string (marker 0xFFFE) is not supported");
    if (w < kWideMarker)
        return w;
    return ReadDword();
}

std::string Archive::ReadBytesString() {
    std::size_t n = ReadLength();
    // The length may claim up to 4 GiB, so it is checked before the string is built.
    Need(n);
    std::string out(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
    m_pos += n;
    return out;
}

std::string Archive::ReadString() {
    return FromCp1256(ReadBytesString());
}

std::string Archive::ReadMixedString(std::string* rawTail) {
    std::string bytes = ReadBytesString();
    std::size_t nul = bytes.find('\0');
    // Taken before the resize below cuts it off. Without a zero byte the tail is set to empty, so
    // no old text of the caller's remains.
    if (rawTail != nullptr)
        *rawTail = nul == std::string::npos ? std::string() : bytes.substr(nul + 1);
    if (nul != std::string::npos)
        bytes.resize(nul);
    return FromCp1256(bytes);
}

// Every counted item takes at least one byte, so a count above what remains is garbage.
std::uint32_t Archive::ReadCount() {
    std::uint32_t count = ReadWord();
    if (count == 0xFFFF)
        count = ReadDword();
    CheckAvailable(count);
    return count;
}

OleDate Archive::ReadDate() {
    std::int32_t status = ReadLong();
    double value = ReadDouble();
    // Checked as a plain number before the cast, so FromRaw gets none but these three.
    if (status != OleDate::Valid && status != OleDate::Invalid && status != OleDate::Null)
        throw ArchiveError("archive: unknown date status " + std::to_string(status));
    return OleDate::FromRaw(value, static_cast<OleDate::Status>(status));
}

// This form does not tell a new object, which the caller has to own, from a back-reference to one
// returned earlier.
Serializable* Archive::ReadObject(const ClassInfo* expected) {
    return ReadObject(expected, nullptr);
}

// Refuses back-references, since a second unique_ptr to the same object would delete it twice. A
// stored null is accepted and gives an empty pointer.
std::unique_ptr<Serializable> Archive::ReadOwnedObject(const ClassInfo* expected) {
    bool isNew = false;
    return std::unique_ptr<Serializable>(ReadObject(expected, &isNew, true));
}

Serializable* Archive::ReadObject(const ClassInfo* expected, bool* isNew) {
    return ReadObject(expected, isNew, false);
}

Serializable* Archive::ReadObject(const ClassInfo* expected, bool* isNew, bool owned) {
    if (isNew != nullptr)
        *isNew = false;
    // The entries in m_loaded do not own their objects, so after a failure no tag may be resolved
    // any more, even if a caller caught the first exception and reads on.
    if (m_objectFailed)
        throw ArchiveError("archive: an earlier object failed to load");
    try {
        return ReadObjectTag(expected, isNew, owned);
    } catch (...) {
        // What was loaded may be deleted by now, by us or by owners unwinding.
        m_objectFailed = true;
        throw;
    }
}

// Reads one tag and returns null, an object loaded before or a new one. In a fresh archive, FFFF
// with schema and name makes the class entry 1 and its object entry 2; if that object holds no
// others, a following 8001 creates a second of the class as entry 3, and 0002 then means the first
// again.
Serializable* Archive::ReadObjectTag(const ClassInfo* expected, bool* isNew, bool owned) {
    // Serialize comes back here for the objects it holds, so without a limit garbage data could
    // use up the stack.
    if (m_depth >= kMaxDepth)
        throw ArchiveError("archive: objects nested too deeply");

    std::uint16_t word = ReadWord();
    const ClassInfo* cls = nullptr;
    if (word == kNewClassTag) {
        std::uint16_t schema = ReadWord();
        std::uint16_t nameLength = ReadWord();
        if (nameLength == 0 || nameLength >= kMaxClassName)
            throw ArchiveError("archive: bad class name length " + std::to_string(nameLength));
        Need(nameLength);
        std::string name(reinterpret_cast<const char*>(m_bytes.data() + m_pos), nameLength);
        m_pos += nameLength;
        cls = ClassRegistry::Instance().Find(name);
        if (cls == nullptr)
            throw ArchiveError("archive: unknown class \"" + name + "\"");
        if (schema != cls->schema)
            throw ArchiveError("archive: class " + name + " has schema " + std::to_string(schema) +
                               ", expected " + std::to_string(cls->schema));
        if (m_loaded.size() > kMaxMapCount)
            throw ArchiveError("archive: too many objects");
        // A class entry has a null object and an object entry a null class; the checks below tell
        // the two apart by that.
        m_loaded.push_back(Loaded{cls, nullptr});
    } else {
        // Brings the short form into the long one by moving the class bit from 15 to 31: 0x8003
        // becomes 0x80000003, which is class 3.
        std::uint32_t tag =
            word == kBigObjectTag
                ? ReadDword()
                : (static_cast<std::uint32_t>(word & kClassTag) << 16) | (word & 0x7FFFu);
        std::uint32_t index = tag & ~kBigClassTag;
        if (index >= m_loaded.size())
            throw ArchiveError("archive: tag index " + std::to_string(index) + " out of range");
        const Loaded& entry = m_loaded[index];
        if ((tag & kBigClassTag) == 0) {
            if (index == 0)
                return nullptr;
            if (entry.object == nullptr)
                throw ArchiveError("archive: tag " + std::to_string(index) +
                                   " does not name an object");
            if (owned)
                throw ArchiveError("archive: a back-reference where a new object is required");
            if (expected != nullptr && !entry.object->IsKindOf(expected))
                throw ArchiveError(std::string("archive: object of class ") +
                                   entry.object->GetRuntimeClass()->name + " where a " +
                                   expected->name + " is expected");
            // This object may still be in the middle of its own Serialize, as when a child refers
            // to its parent, so its contents cannot be relied on yet.
            return entry.object;
        }
        if (entry.cls == nullptr)
            throw ArchiveError("archive: tag " + std::to_string(index) + " does not name a class");
        // Copied out because the push below may move the vector and leave entry dangling.
        cls = entry.cls;
    }

    if (expected != nullptr && !cls->IsDerivedFrom(expected))
        throw ArchiveError(std::string("archive: class ") + cls->name + " where a " +
                           expected->name + " is expected");
    if (cls->create == nullptr)
        throw ArchiveError(std::string("archive: class ") + cls->name + " is abstract");
    // Tested again, as a new class may just have taken an entry of its own.
    if (m_loaded.size() > kMaxMapCount)
        throw ArchiveError("archive: too many objects");

    std::unique_ptr<Serializable> object(cls->create());
    if (!object)
        throw ArchiveError(std::string("archive: cannot create ") + cls->name);
    // Numbered before its data is read, so that what it holds may refer back to it.
    std::size_t slot = m_loaded.size();
    m_loaded.push_back(Loaded{nullptr, object.get()});
    // m_schema belongs to the object being read. Without saving it, a nested object would leave
    // its own schema behind for the rest of the outer one's data.
    std::uint16_t outerSchema = m_schema;
    m_schema = cls->schema;
    ++m_depth;
    try {
        object->Serialize(*this);
    } catch (...) {
        --m_depth;
        m_schema = outerSchema;
        // The object is deleted as the exception leaves, so its entry must not keep the address.
        // It is found by slot because nested objects may have moved the vector.
        m_loaded[slot].object = nullptr;
        throw;
    }
    --m_depth;
    m_schema = outerSchema;
    // Set only after the data was read, so a throw leaves it false.
    if (isNew != nullptr)
        *isNew = true;
    // The caller owns the object from here on. m_loaded keeps a bare pointer to it, so it must
    // stay alive while later tags may still refer to it.
    return object.release();
}

} // namespace platform
