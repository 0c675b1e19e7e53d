#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/OleDate.h"

// An archive byte-compatible with the class library's: little-endian integers and doubles,
// strings with the 1-byte / 0xFF+16-bit / 0xFF,0xFFFF+32-bit length prefix, counts in the
// 16-bit / 0xFFFF+32-bit form, and objects with class tags:
//   0x0000                 null object
//   0xFFFF schema len name  a new class (WORD schema, WORD name length, ASCII name), then
//                          the object's own data
//   0x8000|i               an object of the class stored under tag index i
//   i                      a back-reference to the object stored under tag index i
//   0x7FFF DWORD           the large-index form of either (0x80000000|i for a class)
// One counter numbers classes and objects from 1.
// Loading bad bytes throws ArchiveError; it never crashes and never allocates more than the
// bytes that remain.
namespace platform {

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Archive;
class Serializable;

// What the registry knows of a serialisable class.
struct ClassInfo {
    const char* name;
    std::uint16_t schema;
    Serializable* (*create)(); // null for abstract classes
    const ClassInfo* base;     // null at the root
    bool IsDerivedFrom(const ClassInfo* other) const;
};

// The registry of serialisable classes, for creation by name.
class ClassRegistry {
public:
    static ClassRegistry& Instance();
    // Registering the same name twice keeps the first entry and returns false.
    bool Register(const ClassInfo* info);
    const ClassInfo* Find(std::string_view name) const;

private:
    std::map<std::string, const ClassInfo*, std::less<>> m_classes;
};

// Base of every class that archives itself by class tag.
class Serializable {
public:
    virtual ~Serializable() = default;
    virtual const ClassInfo* GetRuntimeClass() const = 0;
    virtual void Serialize(Archive& ar) = 0;
    bool IsKindOf(const ClassInfo* info) const { return GetRuntimeClass()->IsDerivedFrom(info); }
};

class Archive {
public:
    enum Mode { Store, Load };

    // A storing archive writes into its own buffer.
    Archive();
    // A loading archive reads the given bytes.
    explicit Archive(std::vector<std::uint8_t> bytes);
    Archive(const std::uint8_t* data, std::size_t size);

    bool IsStoring() const { return m_mode == Store; }
    bool IsLoading() const { return m_mode == Load; }

    // Storing: the bytes written so far.
    const std::vector<std::uint8_t>& Buffer() const { return m_bytes; }
    // Loading: bytes not yet read.
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return Remaining() == 0; }

    void WriteByte(std::uint8_t v);
    void WriteWord(std::uint16_t v);
    void WriteLong(std::int32_t v);
    void WriteDword(std::uint32_t v);
    void WriteInt64(std::int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteBool(bool v) { WriteLong(v ? 1 : 0); } // a BOOL is 32 bits
    void WriteRaw(const void* data, std::size_t size);
    // A string as Windows-1256 with the length prefix (the smallest form that fits).
    void WriteString(std::string_view utf8);
    // The same prefix around raw bytes, no codec (archive blobs that may hold NULs).
    void WriteBytesString(std::string_view bytes);
    // Text whose head is converted and whose tail, after a NUL, is raw bytes. An empty tail
    // writes the head alone.
    void WriteMixedString(std::string_view utf8Head, std::string_view rawTail);
    // 16 bits, or 0xFFFF and 32 bits from 0xFFFF up.
    void WriteCount(std::uint32_t count);
    // A date as an int32 status followed by the double.
    void WriteDate(const OleDate& date);
    // Null, a new object (its class tag first time the class is met), or a back-reference.
    void WriteObject(const Serializable* object);

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::int32_t ReadLong();
    std::uint32_t ReadDword();
    std::int64_t ReadInt64();
    float ReadFloat();
    double ReadDouble();
    bool ReadBool() { return ReadLong() != 0; }
    void ReadRaw(void* data, std::size_t size);
    std::vector<std::uint8_t> ReadRawBytes(std::size_t size);
    std::string ReadString();      // decoded to UTF-8
    std::string ReadBytesString(); // raw bytes
    // A 16-bit length of 0xFFFE (the wide-text marker) is an ArchiveError.
    // Splits the raw string at its first NUL: the head is decoded, the tail kept as bytes.
    std::string ReadMixedString(std::string* rawTail);
    // Every counted item takes at least a byte, so a count above the bytes that remain is an
    // ArchiveError.
    std::uint32_t ReadCount();
    // A status other than valid (0), invalid (1) or null (2) is an ArchiveError.
    OleDate ReadDate();
    // Reads an object tag and, for a new object, creates it by class name and serialises it.
    // An object whose class is not `expected` or derived from it is an ArchiveError; so is an
    // unknown class name or a schema other than the registered one. A back-reference returns
    // the object read earlier (owned by whoever received it first); a new object is owned by
    // the caller. Null when the tag is null.
    // `expected` null accepts any class. Objects nest at most kMaxDepth deep. After a
    // ReadObject threw, the archive refuses further objects (objects it handed out may be
    // deleted by then, and a back-reference would name them).
    Serializable* ReadObject(const ClassInfo* expected);
    // The same, telling whether the object was created now (the caller owns it) or is a
    // back-reference.
    Serializable* ReadObject(const ClassInfo* expected, bool* isNew);
    template <class T> T* ReadObjectAs() { return static_cast<T*>(ReadObject(T::ClassInfoOf())); }
    // For a field that owns what it reads: a back-reference here is an ArchiveError, since
    // it would give one object two owners. Null when the tag is null.
    std::unique_ptr<Serializable> ReadOwnedObject(const ClassInfo* expected);
    template <class T> std::unique_ptr<T> ReadOwnedObjectAs() {
        return std::unique_ptr<T>(static_cast<T*>(ReadOwnedObject(T::ClassInfoOf()).release()));
    }
    static constexpr int kMaxDepth = 1000;

    // The schema of the object being read (from its class tag).
    std::uint16_t GetObjectSchema() const { return m_schema; }

    // Upper bound on a length, count or size field: what a loading archive can still hold.
    // Throws ArchiveError when `count * itemSize` exceeds the remaining bytes.
    void CheckAvailable(std::uint64_t count, std::uint64_t itemSize = 1) const;

private:
    struct Loaded {
        const ClassInfo* cls = nullptr; // the class of a class entry
        Serializable* object = nullptr; // the object of an object entry
    };
    void Need(std::size_t n) const;
    void RequireStoring() const;
    void WriteLength(std::size_t n);
    std::size_t ReadLength();
    void WriteTag(std::uint32_t index, bool isClass);
    std::uint32_t NextIndex();
    // `owned`: the caller takes the object, so a back-reference is refused before the object
    // it names (perhaps deleted by its owner) is looked at.
    Serializable* ReadObjectTag(const ClassInfo* expected, bool* isNew, bool owned);
    Serializable* ReadObject(const ClassInfo* expected, bool* isNew, bool owned);

    Mode m_mode;
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    std::uint16_t m_schema = 0;
    std::uint32_t m_nextIndex = 1; // one counter for classes and objects
    std::map<const void*, std::uint32_t> m_storedObjects;
    std::map<const ClassInfo*, std::uint32_t> m_storedClasses;
    std::vector<Loaded> m_loaded; // tag index -> class or object (index 0 is the null tag)
    int m_depth = 0;
    bool m_objectFailed = false;
};

} // namespace platform

// Declares the serialisable-class members inside a class body.
#define QEB_DECLARE_SERIAL(Class)                                                                  \
public:                                                                                            \
    static const ::platform::ClassInfo* ClassInfoOf();                                             \
    const ::platform::ClassInfo* GetRuntimeClass() const override {                                \
        return ClassInfoOf();                                                                      \
    }                                                                                              \
    static ::platform::Serializable* CreateObject();

#define QEB_SERIAL_CAT2(a, b) a##b
#define QEB_SERIAL_CAT(a, b) QEB_SERIAL_CAT2(a, b)

// Defines them in one source file and registers the class by its name at load time.
// Base is the serialisable base, or void at the root. Name is the archived class name.
#define QEB_IMPLEMENT_SERIAL_NAMED(Class, Base, Name, Schema)                                      \
    ::platform::Serializable* Class::CreateObject() {                                              \
        return new Class;                                                                          \
    }                                                                                              \
    QEB_SERIAL_CLASS_INFO(Class, Base, Name, Schema, &Class::CreateObject)
#define QEB_IMPLEMENT_SERIAL(Class, Base, Schema)                                                  \
    QEB_IMPLEMENT_SERIAL_NAMED(Class, Base, #Class, Schema)

// For an abstract class: registered so that derived classes can name it as their base, but
// never created from an archive (its create is null; CreateObject is left undefined).
#define QEB_IMPLEMENT_SERIAL_ABSTRACT_NAMED(Class, Base, Name, Schema)                             \
    QEB_SERIAL_CLASS_INFO(Class, Base, Name, Schema, nullptr)
#define QEB_IMPLEMENT_SERIAL_ABSTRACT(Class, Base, Schema)                                         \
    QEB_IMPLEMENT_SERIAL_ABSTRACT_NAMED(Class, Base, #Class, Schema)

#define QEB_SERIAL_CLASS_INFO(Class, Base, Name, Schema, Create)                                   \
    const ::platform::ClassInfo* Class::ClassInfoOf() {                                            \
        static const ::platform::ClassInfo info{Name, Schema, Create,                              \
                                                ::platform::detail::BaseInfo<Base>()};             \
        return &info;                                                                              \
    }                                                                                              \
    [[maybe_unused]] static const bool QEB_SERIAL_CAT(qeb_registered_, __LINE__) =                 \
        ::platform::ClassRegistry::Instance().Register(Class::ClassInfoOf());

namespace platform::detail {
template <class B> const ClassInfo* BaseInfo() {
    if constexpr (std::is_void_v<B>)
        return nullptr;
    else
        return B::ClassInfoOf();
}
} // namespace platform::detail
