#include "platform/core/Archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/tests/ArchiveBytes.h"

namespace {

using platform::Archive;
using platform::ArchiveError;
using platform::ClassInfo;
using platform::ClassRegistry;
using platform::Serializable;
using Bytes = std::vector<std::uint8_t>;
using qebtest::Join;

// A small family of archived classes: an abstract shape, a circle and a square derived from
// it, a node that owns children and refers to a peer, and an unrelated class.
class ArShape : public Serializable {
    QEB_DECLARE_SERIAL(ArShape)
};
QEB_IMPLEMENT_SERIAL_ABSTRACT(ArShape, void, 1)

class ArCircle : public ArShape {
    QEB_DECLARE_SERIAL(ArCircle)
public:
    std::int32_t radius = 0;
    std::uint16_t loadedSchema = 0;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteLong(radius);
        } else {
            loadedSchema = ar.GetObjectSchema();
            radius = ar.ReadLong();
        }
    }
};
QEB_IMPLEMENT_SERIAL(ArCircle, ArShape, 1)

class ArSquare : public ArShape {
    QEB_DECLARE_SERIAL(ArSquare)
public:
    std::int32_t side = 0;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring())
            ar.WriteLong(side);
        else
            side = ar.ReadLong();
    }
};
QEB_IMPLEMENT_SERIAL(ArSquare, ArShape, 3)

class ArOther : public Serializable {
    QEB_DECLARE_SERIAL(ArOther)
public:
    void Serialize(Archive&) override {}
};
QEB_IMPLEMENT_SERIAL(ArOther, void, 0)

// Class names at the reader's limit: 63 bytes is the longest it takes.
class ArName63 : public Serializable {
    QEB_DECLARE_SERIAL(ArName63)
public:
    void Serialize(Archive&) override {}
};
QEB_IMPLEMENT_SERIAL_NAMED(ArName63, void,
                           "ClassNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", 0)
class ArName64 : public Serializable {
    QEB_DECLARE_SERIAL(ArName64)
public:
    void Serialize(Archive&) override {}
};
QEB_IMPLEMENT_SERIAL_NAMED(ArName64, void,
                           "ClassNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNX", 0)
class ArNameEmpty : public Serializable {
    QEB_DECLARE_SERIAL(ArNameEmpty)
public:
    void Serialize(Archive&) override {}
};
QEB_IMPLEMENT_SERIAL_NAMED(ArNameEmpty, void, "", 0)

// Owns its children; `peer` is a plain reference unless it was created while loading.
class ArNode : public Serializable {
    QEB_DECLARE_SERIAL(ArNode)
public:
    std::string name;
    std::vector<std::unique_ptr<ArNode>> children;
    ArNode* peer = nullptr;
    std::unique_ptr<Serializable> ownedPeer;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteString(name);
            ar.WriteCount(static_cast<std::uint32_t>(children.size()));
            for (auto& c : children)
                ar.WriteObject(c.get());
            ar.WriteObject(peer);
        } else {
            name = ar.ReadString();
            std::uint32_t n = ar.ReadCount();
            for (std::uint32_t i = 0; i < n; ++i)
                children.push_back(ar.ReadOwnedObjectAs<ArNode>());
            bool isNew = false;
            peer = static_cast<ArNode*>(ar.ReadObject(ArNode::ClassInfoOf(), &isNew));
            if (isNew)
                ownedPeer.reset(peer);
        }
    }
};
QEB_IMPLEMENT_SERIAL(ArNode, void, 0)

Bytes Ascii(std::string_view s) {
    return Bytes(s.begin(), s.end());
}
Bytes Filled(std::size_t n, std::uint8_t c = 'x') {
    return Bytes(n, c);
}

TEST(ArchiveIntegers, LittleEndianLayout) {
    Archive ar;
    ar.WriteByte(0xAB);
    ar.WriteWord(0x1234);
    ar.WriteLong(-2);
    ar.WriteDword(0xDEADBEEF);
    ar.WriteInt64(0x0102030405060708LL);
    ar.WriteDouble(1.0);
    ar.WriteFloat(1.0f);
    ar.WriteBool(true);
    Bytes expected = {
        0xAB,                                           // byte
        0x34, 0x12,                                     // word
        0xFE, 0xFF, 0xFF, 0xFF,                         // long -2
        0xEF, 0xBE, 0xAD, 0xDE,                         // dword
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // int64
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // double 1.0
        0x00, 0x00, 0x80, 0x3F,                         // float 1.0
        0x01, 0x00, 0x00, 0x00,                         // BOOL is 32 bits
    };
    EXPECT_EQ(ar.Buffer(), expected);

    Archive in(expected);
    EXPECT_EQ(in.ReadByte(), 0xAB);
    EXPECT_EQ(in.ReadWord(), 0x1234);
    EXPECT_EQ(in.ReadLong(), -2);
    EXPECT_EQ(in.ReadDword(), 0xDEADBEEFu);
    EXPECT_EQ(in.ReadInt64(), 0x0102030405060708LL);
    EXPECT_EQ(in.ReadDouble(), 1.0);
    EXPECT_EQ(in.ReadFloat(), 1.0f);
    EXPECT_TRUE(in.ReadBool());
    EXPECT_TRUE(in.AtEnd());
}

// Each prefix form, written by hand: the smallest form is written, every form is read.
TEST(ArchiveStrings, LengthPrefixForms) {
    struct Case {
        const char* what;
        std::size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {"empty", 0, {0x00}},
        {"one byte", 3, {0x03}},
        {"largest one-byte", 254, {0xFE}},
        {"smallest 16-bit", 255, {0xFF, 0xFF, 0x00}},   // 0xFF, word 0x00FF
        {"largest 16-bit", 0xFFFD, {0xFF, 0xFD, 0xFF}}, // 0xFF, word 0xFFFD
        {"0xFFFE goes 32-bit", 0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {"0xFFFF goes 32-bit", 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {"32-bit", 0x12345, {0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}}, // 0xFF, 0xFFFF, dword
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text(c.length, 'q');
        Archive out;
        out.WriteString(text);
        Bytes expected = Join({c.prefix, Filled(c.length, 'q')});
        EXPECT_EQ(out.Buffer(), expected);
        Archive in(expected);
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(ArchiveStrings, LongerFormsThanNeededStillRead) {
    const Bytes cases[] = {
        Join({{0xFF, 0x03, 0x00}, Ascii("abc")}),                         // 16-bit form for 3
        Join({{0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00}, Ascii("abc")}), // 32-bit form for 3
    };
    for (const auto& bytes : cases) {
        Archive in(bytes);
        EXPECT_EQ(in.ReadString(), "abc");
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(ArchiveStrings, TextCrossesAsCodePage) {
    Archive out;
    out.WriteString("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"); // seen, lam, alef, meem
    out.WriteString("caf\xC3\xA9");                      // e acute is in the page
    out.WriteString("\xD0\xB6");                         // a Cyrillic letter is not
    Bytes expected = {
        0x04, 0xD3, 0xE1, 0xC7, 0xE3, // 4 bytes of Windows-1256
        0x04, 'c',  'a',  'f',  0xE9, // "cafe" with 0xE9
        0x01, '?',                    // outside the page
    };
    EXPECT_EQ(out.Buffer(), expected);
    Archive in(expected);
    EXPECT_EQ(in.ReadString(), "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85");
    EXPECT_EQ(in.ReadString(), "caf\xC3\xA9");
    EXPECT_EQ(in.ReadString(), "?");
}

TEST(ArchiveStrings, BytesAndMixedFormsKeepRawTail) {
    const std::string raw("\x00\xFF\x01\xE9", 4);
    Archive out;
    out.WriteBytesString(raw);
    out.WriteMixedString("\xC3\xA9t\xC3\xA9", std::string("a\0\xC7", 3));
    out.WriteMixedString("head", "");
    Bytes expected = {
        0x04, 0x00, 0xFF, 0x01, 0xE9,                  // raw bytes, no codec
        0x07, 0xE9, 't',  0xE9, 0x00, 'a', 0x00, 0xC7, // head in cp1256, NUL, tail as given
        0x04, 'h',  'e',  'a',  'd',                   // empty tail: head alone
    };
    EXPECT_EQ(out.Buffer(), expected);

    Archive in(expected);
    EXPECT_EQ(in.ReadBytesString(), raw);
    std::string tail;
    EXPECT_EQ(in.ReadMixedString(&tail), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(tail, std::string("a\0\xC7", 3));
    EXPECT_EQ(in.ReadMixedString(&tail), "head");
    EXPECT_EQ(tail, "");
}

TEST(ArchiveCounts, SixteenBitOrEscapedThirtyTwo) {
    struct Case {
        std::uint32_t count;
        Bytes bytes;
    };
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {5, {0x05, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},                          // largest 16-bit count
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},  // escape, dword 0xFFFF
        {0x10000, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}}, // escape, dword 0x10000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Archive out;
        out.WriteCount(c.count);
        EXPECT_EQ(out.Buffer(), c.bytes);
        // A count promises at least a byte per item, so the items follow as padding.
        Archive in(Join({c.bytes, Filled(c.count)}));
        EXPECT_EQ(in.ReadCount(), c.count);
        EXPECT_EQ(in.Remaining(), c.count);
    }
}

TEST(ArchiveDates, StatusThenDouble) {
    Archive out;
    out.WriteDate(platform::OleDate(2.5));
    out.WriteDate(platform::OleDate::NullDate());
    out.WriteDate(platform::OleDate::FromRaw(std::numeric_limits<double>::quiet_NaN(),
                                             platform::OleDate::Invalid));
    const Bytes& b = out.Buffer();
    ASSERT_EQ(b.size(), 36u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 12),
              (Bytes{0x00, 0x00, 0x00, 0x00,                            // status valid
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40})); // 2.5
    EXPECT_EQ(b[12], 2);                                                // null
    EXPECT_EQ(b[24], 1);                                                // invalid

    Archive in(b);
    auto d = in.ReadDate();
    EXPECT_TRUE(d.IsValid());
    EXPECT_EQ(d.Value(), 2.5);
    EXPECT_EQ(in.ReadDate().GetStatus(), platform::OleDate::Null);
    auto bad = in.ReadDate();
    EXPECT_EQ(bad.GetStatus(), platform::OleDate::Invalid);
    EXPECT_TRUE(std::isnan(bad.Value()));
}

// A circle twice, a second circle and null: a new class, a back-reference, a class
// reference and the null tag.
TEST(ArchiveObjects, ClassTagsAndBackReferences) {
    ArCircle a, b;
    a.radius = 7;
    b.radius = 9;
    Archive out;
    out.WriteObject(&a);
    out.WriteObject(&a);
    out.WriteObject(&b);
    out.WriteObject(nullptr);
    Bytes expected = Join({
        {0xFF, 0xFF}, // new class (takes index 1)
        {0x01, 0x00}, // schema 1
        {0x08, 0x00}, // name length 8, ASCII, no string prefix
        Ascii("ArCircle"),
        {0x07, 0x00, 0x00, 0x00}, // radius of the object (index 2)
        {0x02, 0x00},             // back-reference to index 2
        {0x01, 0x80},             // 0x8000 | class index 1: a new object (index 3)
        {0x09, 0x00, 0x00, 0x00}, // its radius
        {0x00, 0x00},             // null
    });
    EXPECT_EQ(out.Buffer(), expected);

    Archive in(expected);
    std::unique_ptr<ArCircle> first(in.ReadObjectAs<ArCircle>());
    ArCircle* again = in.ReadObjectAs<ArCircle>();
    std::unique_ptr<ArCircle> second(in.ReadObjectAs<ArCircle>());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->radius, 7);
    EXPECT_EQ(first->loadedSchema, 1);
    EXPECT_EQ(again, first.get());
    EXPECT_EQ(second->radius, 9);
    EXPECT_EQ(in.ReadObject(ArShape::ClassInfoOf()), nullptr);
    EXPECT_TRUE(in.AtEnd());
}

TEST(ArchiveObjects, NestedOwnersAndSelfReference) {
    ArNode root;
    root.name = "root";
    for (const char* n : {"left", "right"}) {
        auto c = std::make_unique<ArNode>();
        c->name = n;
        c->peer = &root; // refers back to an object whose data is still being written
        root.children.push_back(std::move(c));
    }
    root.peer = root.children[1].get();
    Archive out;
    out.WriteObject(&root);

    Archive in(out.Buffer());
    std::unique_ptr<ArNode> loaded(in.ReadObjectAs<ArNode>());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->children.size(), 2u);
    EXPECT_EQ(loaded->children[0]->name, "left");
    EXPECT_EQ(loaded->children[0]->peer, loaded.get());
    EXPECT_EQ(loaded->peer, loaded->children[1].get());
    EXPECT_FALSE(loaded->ownedPeer);
    EXPECT_TRUE(in.AtEnd());
}

// From index 0x7FFF on, tags take the large form: 0x7FFF, then a DWORD.
TEST(ArchiveObjects, LargeIndexForm) {
    // Class ArCircle is index 1, its objects 2 .. 0x7FFF.
    std::vector<ArCircle> circles(0x7FFE);
    ArSquare s1, s2;
    Archive out;
    for (auto& c : circles)
        out.WriteObject(&c);
    std::size_t mark = out.Buffer().size();
    out.WriteObject(&s1);              // class ArSquare 0x8000, object 0x8001
    out.WriteObject(&s2);              // class reference in the large form, object 0x8002
    out.WriteObject(&circles[0]);      // index 2
    out.WriteObject(&circles[0x7FFC]); // index 0x7FFE: still 16 bits
    out.WriteObject(&circles[0x7FFD]); // index 0x7FFF: large form
    out.WriteObject(&s2);              // index 0x8002
    Bytes tail(out.Buffer().begin() + static_cast<std::ptrdiff_t>(mark), out.Buffer().end());
    Bytes expected = Join({
        {0xFF, 0xFF, 0x03, 0x00, 0x08, 0x00},
        Ascii("ArSquare"),                    // new class, schema 3
        {0x00, 0x00, 0x00, 0x00},             // s1's side
        {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80}, // 0x7FFF, 0x80000000|0x8000
        {0x00, 0x00, 0x00, 0x00},             // s2's side
        {0x02, 0x00},                         // object 2
        {0xFE, 0x7F},                         // object 0x7FFE
        {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00}, // 0x7FFF, object 0x7FFF
        {0xFF, 0x7F, 0x02, 0x80, 0x00, 0x00}, // 0x7FFF, object 0x8002
    });
    EXPECT_EQ(tail, expected);

    Archive in(out.Buffer());
    std::vector<std::unique_ptr<Serializable>> owned;
    for (std::size_t i = 0; i < circles.size(); ++i)
        owned.emplace_back(in.ReadObject(ArShape::ClassInfoOf()));
    owned.emplace_back(in.ReadObject(ArShape::ClassInfoOf()));
    owned.emplace_back(in.ReadObject(ArShape::ClassInfoOf()));
    EXPECT_EQ(owned.back()->GetRuntimeClass(), ArSquare::ClassInfoOf());
    EXPECT_EQ(in.ReadObject(nullptr), owned[0].get());
    EXPECT_EQ(in.ReadObject(nullptr), owned[0x7FFC].get());
    EXPECT_EQ(in.ReadObject(nullptr), owned[0x7FFD].get());
    EXPECT_EQ(in.ReadObject(nullptr), owned.back().get());
    EXPECT_TRUE(in.AtEnd());
}

TEST(ArchiveObjects, LargeFormOfASmallIndexReads) {
    Bytes bytes = Join({
        {0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00},
        Ascii("ArCircle"),
        {0x05, 0x00, 0x00, 0x00},
        {0xFF, 0x7F, 0x02, 0x00, 0x00, 0x00}, // 0x7FFF, object 2
    });
    Archive in(bytes);
    std::unique_ptr<Serializable> a(in.ReadObject(nullptr));
    EXPECT_EQ(in.ReadObject(nullptr), a.get());
}

TEST(ArchiveRegistry, FirstRegistrationWins) {
    static const ClassInfo impostor{"ArCircle", 9, nullptr, nullptr};
    EXPECT_FALSE(ClassRegistry::Instance().Register(&impostor));
    EXPECT_EQ(ClassRegistry::Instance().Find("ArCircle"), ArCircle::ClassInfoOf());
    EXPECT_EQ(ClassRegistry::Instance().Find("NoSuchClass"), nullptr);
    EXPECT_TRUE(ArCircle::ClassInfoOf()->IsDerivedFrom(ArShape::ClassInfoOf()));
    EXPECT_FALSE(ArShape::ClassInfoOf()->IsDerivedFrom(ArCircle::ClassInfoOf()));
    EXPECT_EQ(ArShape::ClassInfoOf()->create, nullptr);
}

const Bytes kCircle = Join({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00},
                            Ascii("ArCircle"),
                            {0x05, 0x00, 0x00, 0x00}}); // class 1, object 2

// Bad bytes: each is an ArchiveError, never a crash or a blind cast.
TEST(ArchiveErrors, RejectedInputs) {
    struct Case {
        const char* what;
        Bytes bytes;
        int objectsBefore; // objects read (and accepted) before the bad one
    };
    const Case cases[] = {
        {"unknown class", Join({{0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00}, Ascii("Nope")}), 0},
        {"schema mismatch", Join({{0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00}, Ascii("ArCircle")}), 0},
        {"not derived from the expected class",
         Join({{0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00}, Ascii("ArOther")}), 0},
        {"abstract class", Join({{0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00}, Ascii("ArShape")}), 0},
        {"empty class name", {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}, 0},
        {"class name over 63 bytes", Join({{0xFF, 0xFF, 0x00, 0x00, 0x40, 0x00}, Filled(64)}), 0},
        {"back-reference ahead", {0x05, 0x00}, 0},
        {"class reference ahead", {0x01, 0x80}, 0},
        {"class index 0", {0x00, 0x80}, 0},
        {"large form ahead", {0xFF, 0x7F, 0x09, 0x00, 0x00, 0x00}, 0},
        {"object tag naming a class", Join({kCircle, {0x01, 0x00}}), 1},
        {"class tag naming an object", Join({kCircle, {0x02, 0x80}}), 1},
        {"large class tag naming an object", Join({kCircle, {0xFF, 0x7F, 0x02, 0, 0, 0x80}}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Archive in(c.bytes);
        std::vector<std::unique_ptr<Serializable>> kept;
        for (int i = 0; i < c.objectsBefore; ++i)
            kept.emplace_back(in.ReadObject(ArShape::ClassInfoOf()));
        EXPECT_THROW(delete in.ReadObject(ArShape::ClassInfoOf()), ArchiveError);
    }
}

// What the reader refuses, the writer refuses, before writing a byte of the object.
TEST(ArchiveErrors, WriterRefusesClassNamesTheReaderRefuses) {
    ArName63 longest;
    Archive out;
    out.WriteObject(&longest);
    Archive in(out.Buffer());
    std::unique_ptr<Serializable> back(in.ReadObject(nullptr));
    EXPECT_EQ(back->GetRuntimeClass(), ArName63::ClassInfoOf());

    ArName64 tooLong;
    ArNameEmpty empty;
    for (const Serializable* object :
         {static_cast<const Serializable*>(&tooLong), static_cast<const Serializable*>(&empty)}) {
        Archive refused;
        EXPECT_THROW(refused.WriteObject(object), ArchiveError);
        EXPECT_TRUE(refused.Buffer().empty());
    }
}

TEST(ArchiveErrors, BackReferenceOfWrongKind) {
    ArCircle c;
    ArOther o;
    Archive out;
    out.WriteObject(&c);
    out.WriteObject(&o);
    out.WriteObject(&o); // back-reference to ArOther, read where a shape is expected
    Archive in(out.Buffer());
    std::unique_ptr<Serializable> a(in.ReadObject(ArShape::ClassInfoOf()));
    std::unique_ptr<Serializable> b(in.ReadObject(nullptr));
    EXPECT_THROW(in.ReadObject(ArShape::ClassInfoOf()), ArchiveError);
}

TEST(ArchiveErrors, OwnedFieldRefusesBackReference) {
    Archive in(Join({kCircle, {0x02, 0x00}}));
    auto first = in.ReadOwnedObjectAs<ArCircle>();
    ASSERT_TRUE(first);
    EXPECT_THROW(in.ReadOwnedObjectAs<ArCircle>(), ArchiveError);
    // The first owner may be gone by then, as after a record it read and dropped: the
    // back-reference is refused without looking at the object it names.
    Archive again(Join({kCircle, {0x02, 0x00}}));
    again.ReadOwnedObjectAs<ArCircle>().reset();
    EXPECT_THROW(again.ReadOwnedObjectAs<ArCircle>(), ArchiveError);
}

TEST(ArchiveErrors, BadStringsCountsAndDates) {
    struct Case {
        const char* what;
        Bytes bytes;
        int read; // 0 string, 1 count, 2 date
    };
    const Case cases[] = {
        {"wide-text marker", Join({{0xFF, 0xFE, 0xFF, 0x02}, Ascii("ab")}), 0},
        {"length beyond the data", Join({{0x0A}, Ascii("abc")}), 0},
        {"16-bit length beyond the data", Join({{0xFF, 0x00, 0x01}, Filled(255)}), 0},
        {"4 GiB length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, 0},
        {"count beyond the data", {0x05, 0x00, 'a', 'b'}, 1},
        {"32-bit count beyond the data", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}, 1},
        {"unknown date status", {0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Archive in(c.bytes);
        if (c.read == 0)
            EXPECT_THROW(in.ReadString(), ArchiveError);
        else if (c.read == 1)
            EXPECT_THROW(in.ReadCount(), ArchiveError);
        else
            EXPECT_THROW(in.ReadDate(), ArchiveError);
    }
}

TEST(ArchiveErrors, CheckAvailableGuardsSizes) {
    Archive in(Filled(16));
    EXPECT_NO_THROW(in.CheckAvailable(4, 4));
    EXPECT_THROW(in.CheckAvailable(5, 4), ArchiveError);
    EXPECT_THROW(in.CheckAvailable(std::uint64_t(1) << 62, 8), ArchiveError); // no overflow
    EXPECT_THROW(in.ReadRawBytes(17), ArchiveError);
}

TEST(ArchiveErrors, WrongDirection) {
    Archive out;
    EXPECT_THROW(out.ReadByte(), ArchiveError);
    Archive in(Filled(4));
    EXPECT_THROW(in.WriteLong(1), ArchiveError);
}

// A document with strings, counts and objects cut at every length.
TEST(ArchiveErrors, EveryTruncationRejected) {
    ArNode root;
    root.name = "\xD8\xB3" + std::string(300, 'n');
    auto child = std::make_unique<ArNode>();
    child->name = "c";
    child->peer = &root;
    root.children.push_back(std::move(child));
    Archive out;
    out.WriteObject(&root);
    out.WriteCount(3);
    out.WriteString("tail");
    const Bytes& full = out.Buffer();
    auto readAll = [](Archive& in) {
        std::unique_ptr<Serializable> o(in.ReadObject(ArNode::ClassInfoOf()));
        in.ReadCount();
        in.ReadString();
    };
    {
        Archive in(full);
        EXPECT_NO_THROW(readAll(in));
    }
    for (std::size_t n = 0; n < full.size(); ++n) {
        Archive in(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_THROW(readAll(in), ArchiveError) << "cut at " << n;
    }
}

TEST(ArchiveErrors, DeepNestingRefused) {
    // A chain of nodes, each owning the next, deeper than the archive allows.
    auto head = std::make_unique<ArNode>();
    ArNode* tail = head.get();
    for (int i = 0; i < Archive::kMaxDepth + 5; ++i) {
        tail->children.push_back(std::make_unique<ArNode>());
        tail = tail->children.back().get();
    }
    Archive out;
    out.WriteObject(head.get());
    Archive in(out.Buffer());
    EXPECT_THROW(delete in.ReadObject(nullptr), ArchiveError);
}

// Once an object failed to load it is deleted: no later back-reference may hand it out.
TEST(ArchiveErrors, NoReferenceToAFailedObject) {
    Bytes bytes = Join({
        {0xFF, 0xFF, 0x00, 0x00, 0x06, 0x00},
        Ascii("ArNode"), // class 1, object 2
        {0x01, 'r'},     // name
        {0x01, 0x00},    // one child
        {0x01, 0x80},
        {0x01, 'c'},
        {0x00, 0x00}, // object 3: name, no children
        {0x09, 0x00}, // its peer: a bad index
        {0x02, 0x00}, // back-reference to object 2
    });
    Archive in(bytes);
    EXPECT_THROW(delete in.ReadObject(nullptr), ArchiveError);
    EXPECT_THROW(in.ReadObject(nullptr), ArchiveError);
}

// Garbage of every kind: an ArchiveError or a clean read, never anything else.
TEST(ArchiveErrors, GarbageNeverCrashes) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(seed >> 16);
    };
    const Bytes prefix = Join({{0xFF, 0xFF, 0x00, 0x00, 0x06, 0x00}, Ascii("ArNode")});
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = round % 2 ? prefix : Bytes{};
        std::size_t n = next() % 64;
        for (std::size_t i = 0; i < n; ++i)
            bytes.push_back(next() % 4 == 0 ? 0xFF : next());
        Archive in(bytes);
        std::vector<std::unique_ptr<Serializable>> owned;
        try {
            while (!in.AtEnd()) {
                switch (in.ReadByte() % 4) {
                case 0:
                    in.ReadString();
                    break;
                case 1:
                    in.ReadCount();
                    break;
                case 2:
                    in.ReadDate();
                    break;
                default: {
                    bool isNew = false;
                    Serializable* o = in.ReadObject(ArNode::ClassInfoOf(), &isNew);
                    if (isNew)
                        owned.emplace_back(o); // kept while back-references may name it
                    break;
                }
                }
            }
        } catch (const ArchiveError&) {
        }
    }
}

} // namespace
