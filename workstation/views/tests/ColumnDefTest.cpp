/*
 * Pins the stored form and the editing rules of column definitions against hand-written bytes.
 * Store and Load run the one Serialize in its two directions, and small builders supply the byte
 * pieces from which the tests assemble archives, so a change of layout shows as a byte difference.
 * The library tests wrap definitions in a counted, class-tagged map, damage it, and require a
 * failed read to leave the caller's map alone. The disk tests work in temporary folders, where a
 * reader must find a whole library even while two processes save.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/tests/ByteFixture.h"

namespace olbem {
namespace {

using namespace test; // the byte fixture's Bytes, Hex, Str and Cat

// The fields after the header string: field "Close", width 96, text 0x0000FF, back 0xFFFFFF,
// packed 0x1307 (double, right, tick), format "12.2lf".
Bytes Rest() {
    // Numbers are stored lowest byte first, so 60 00 00 00 is 96. In 07 13 the low byte is the
    // type, 7, the next four bits the alignment, 3, and the bit above them the tick.
    return Join({Str("Close"), Hex("60000000 FF000000 FFFFFF00 07130000"), Str("12.2lf")});
}

// Serialize writes because the archive starts without bytes; Load builds one over bytes, and the
// same method then reads.
Bytes Store(ColumnDef& d) {
    platform::Archive ar;
    d.Serialize(ar);
    return ar.Buffer();
}

// The AtEnd check turns leftover bytes into a failure. It is an EXPECT because a fatal ASSERT
// cannot be used in a function that returns a value.
ColumnDef Load(const Bytes& bytes) {
    platform::Archive ar(bytes);
    ColumnDef d;
    d.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    return d;
}

TEST(ColumnDefArchive, GoldenBytesBothWays) {
    // Back colour, reserved words, mono and style are not set below, so the golden bytes also fix
    // the constructor's values for them: 0xFFFFFF, 0, 0 and 255.
    ColumnDef d(2, "", "Close");
    d.SetHeaderText("Price|Prix:LastPrice");
    d.m_width = 96;
    d.m_textColor = 0x0000FF;
    d.m_type = ColumnDef::Double;
    d.m_alignment = 3;
    d.m_tick = 1;
    d.m_format = "12.2lf";
    // id 2; header: 33 bytes = 20 of text, NUL, tail (reserved 0, 0, mono 0, style 255, pad).
    const Bytes golden =
        Join({Hex("02000000 21"), Bytes{'P', 'r', 'i', 'c', 'e', '|', 'P', 'r', 'i', 'x',
                                        ':', 'L', 'a', 's', 't', 'P', 'r', 'i', 'c', 'e'},
              Hex("00 00000000 00000000 00 FF 0000"), Rest()});
    EXPECT_EQ(Store(d), golden);

    ColumnDef back = Load(golden);
    EXPECT_EQ(back.m_label, "Price|Prix");
    EXPECT_EQ(back.m_formula, "LastPrice");
    // Part 0 is the text before '|', part 1 the text after it, and -1 the whole header text with
    // the formula back behind its colon.
    EXPECT_EQ(back.GetLabel(0), "Price");
    EXPECT_EQ(back.GetLabel(1), "Prix");
    EXPECT_EQ(back.GetLabel(-1), "Price|Prix:LastPrice");
    EXPECT_EQ(back.m_type, 7);
    EXPECT_EQ(back.m_alignment, 3);
    EXPECT_EQ(back.m_tick, 1);
    EXPECT_EQ(back.m_noTranslate, 0);
    EXPECT_EQ(back.m_style, 255);
    EXPECT_EQ(Store(back), golden);
}

TEST(ColumnDefArchive, HeaderStringForms) {
    struct Case {
        const char* name;
        Bytes header; // the whole archive string, prefix included
        std::string label, formula;
        std::int32_t reserved1;
        std::uint8_t mono, style;
    };
    // Length 0x10 is 3 + 1 + 12, so the tail is used. 0x09 is 3 + 1 + 5: those five bytes hold a
    // complete first word of 7, yet an incomplete tail is ignored as a whole and reserved1 stays
    // 0.
    const Case cases[] = {
        {"NUL and 12 bytes restore the tail",
         Join({Hex("10"), Bytes{'A', 'b', 'c'}, Hex("00 07000000 09000000 01 20 0000")}), "Abc", "",
         7, 1, 0x20},
        {"NUL and 5 bytes keep the default tail",
         Join({Hex("09"), Bytes{'A', 'b', 'c'}, Hex("00 0700000009")}), "Abc", "", 0, 0, 255},
        {"no NUL keeps the default tail", Join({Hex("03"), Bytes{'A', 'b', 'c'}}), "Abc", "", 0, 0,
         255},
        {"a leading colon is no formula", Join({Hex("02"), Bytes{':', 'x'}}), ":x", "", 0, 0, 255},
        {"the first colon splits", Join({Hex("05"), Bytes{'a', ':', 'b', ':', 'c'}}), "a", "b:c", 0,
         0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnDef d = Load(Join({Hex("01000000"), c.header, Rest()}));
        EXPECT_EQ(d.m_label, c.label);
        EXPECT_EQ(d.m_formula, c.formula);
        EXPECT_EQ(d.m_reserved1, c.reserved1);
        EXPECT_EQ(d.m_useMono, c.mono);
        EXPECT_EQ(d.m_style, c.style);
        // Field and format follow the header in the stream, so they come out right only if the
        // header took exactly its stated length.
        EXPECT_EQ(d.m_field, "Close");
        EXPECT_EQ(d.m_format, "12.2lf");
    }
}

TEST(ColumnDefArchive, ShortArchiveLeavesDefinitionWhole) {
    Bytes golden = Join({Hex("01000000 03"), Bytes{'A', 'b', 'c'}, Rest()});
    // The cuts fall inside the id, just after the field string's length byte (4 + 1 + 3 + 1 = 9),
    // and before the format's last letter. At 9 the id and header have already been read, so a
    // Serialize that assigned members as it went would leave id 1 behind.
    for (std::size_t cut : {std::size_t{2}, std::size_t{9}, golden.size() - 1}) {
        SCOPED_TRACE(cut);
        ColumnDef d(5, "Keep", "Field");
        platform::Archive ar(golden.data(), cut);
        EXPECT_THROW(d.Serialize(ar), platform::ArchiveError);
        EXPECT_EQ(d.m_id, 5);
        EXPECT_EQ(d.m_label, "Keep");
        EXPECT_EQ(d.m_field, "Field");
    }
}

TEST(ColumnDefArchive, OnlyLowBitsOfPackedFieldsSurvive) {
    ColumnDef d(0, "x", "f");
    d.m_type = 0x1FF;     // 8 bits kept
    d.m_alignment = 0x13; // 4 bits kept
    d.m_tick = 3;
    // The values read back are 0xFF, 3 and 1: one that outgrows its slot comes back changed,
    // without an error.
    ColumnDef back = Load(Store(d));
    EXPECT_EQ(back.m_type, 0xFF);
    EXPECT_EQ(back.m_alignment, 3);
    EXPECT_EQ(back.m_tick, 1);
}

TEST(ColumnDefLabels, PartsAndHeaderText) {
    ColumnDef d(0, "Bid|Ask", "f");
    EXPECT_EQ(d.GetLabel(0), "Bid");
    EXPECT_EQ(d.GetLabel(1), "Ask");
    d.SetHeaderText("Bid");
    EXPECT_EQ(d.GetLabel(0), "Bid");
    EXPECT_EQ(d.GetLabel(1), "Bid");
    d.SetHeaderText("Last:close");
    d.SetHeaderText("Other"); // no ':' keeps the formula
    EXPECT_EQ(d.GetLabel(-1), "Other:close");
    // The map goes from formula to new label. A hit returns 1 and replaces the label; a miss
    // returns 0 and leaves it, as with Unknown below.
    EXPECT_EQ(d.RelabelByFormula({{"close", "Closing"}}), 1);
    EXPECT_EQ(d.m_label, "Closing");
    d.SetHeaderText("X:Unknown");
    EXPECT_EQ(d.RelabelByFormula({{"close", "Closing"}}), 0);
    EXPECT_EQ(d.m_label, "X");
}

TEST(ColumnDefAttributes, CopyGroupsAndDragBuffer) {
    struct Sink : ColumnWidthSink {
        void SetColumnWidth(int column, int width) override { calls.push_back({column, width}); }
        std::vector<std::pair<int, int>> calls;
    } sink;
    ColumnDef src(1, "Src", "SrcField");
    src.m_backColor = 0x123456;
    src.m_textColor = 0x654321;
    src.m_useMono = 1;
    src.m_type = ColumnDef::Date;
    src.m_format = "%d/%m/%y*";
    src.m_width = 77;
    src.m_tick = 1;
    struct Case {
        int flags;
        bool colours, form, width;
    };
    // The flags are bits: 1 takes the colours and mono, 2 the format and tick, 4 the width. The
    // sink hears of a width only when bit 4 is set, and label and field stay the target's own.
    for (Case c : {Case{1, true, false, false}, Case{2, false, true, false},
                   Case{4, false, false, true}, Case{7, true, true, true}}) {
        SCOPED_TRACE(c.flags);
        sink.calls.clear();
        ColumnDef dst(4, "Dst", "DstField");
        dst.CopyAttributes(c.flags, src, &sink);
        EXPECT_EQ(dst.m_backColor == 0x123456, c.colours);
        EXPECT_EQ(dst.m_useMono == 1, c.colours);
        EXPECT_EQ(dst.m_format == "%d/%m/%y*", c.form);
        EXPECT_EQ(dst.m_tick == 1, c.form);
        EXPECT_EQ(dst.m_width == 77, c.width);
        EXPECT_EQ(sink.calls.size(), c.width ? 1u : 0u);
        EXPECT_EQ(dst.m_label, "Dst");
        EXPECT_EQ(dst.m_field, "DstField");
    }
    // The drag buffer is shared state outside both definitions. Its width comes from the argument,
    // so 55 arrives and not the 77 held by src.
    src.CopyToDragBuffer(55);
    ColumnDef dst(3, "Dst", "DstField");
    dst.PasteFromDragBuffer(ColumnDef::CopyAll, &sink);
    EXPECT_EQ(dst.m_width, 55);
    // The sink still holds (4, 77) from the loop's last case, so this passes only if the paste
    // made a call of its own, under the target's id 3.
    EXPECT_EQ(sink.calls.back(), std::make_pair(3, 55));
    EXPECT_EQ(dst.m_format, "%d/%m/%y*");
    EXPECT_EQ(dst.KindFlags(), 1 | 4);
}

TEST(ColumnDefaults, AlignmentAndNewLibraryColumns) {
    EXPECT_EQ(DefaultColumnAlignment(10, "Name_Eng"), 1);
    EXPECT_EQ(DefaultColumnAlignment(10, "name_latin"), 1);
    EXPECT_EQ(DefaultColumnAlignment(10, "Name_Arab"), 3);
    EXPECT_EQ(DefaultColumnAlignment(7, "Name_Eng"), 3);

    struct Case {
        FieldShape shape;
        const char* format;
        int width;
        int alignment;
    };
    // Widths come to 8 per character: 6 gives 48, 12 gives 96. Text of size 50 would need 400 but
    // is held at 240, and type 8, which has size 0, gets 64.
    const Case cases[] = {
        {{3, 0}, "6d", 48, 3},   {{4, 0}, "8ld", 64, 3}, {{7, 0}, "12.2lf", 96, 3},
        {{10, 50}, "s", 240, 1}, {{10, 12}, "s", 96, 1}, {{8, 0}, "s", 64, 1},
    };
    ColumnLibrary empty;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.type);
        auto d = MakeDefaultColumn(empty, "Mainl", "Name_Eng", c.shape);
        EXPECT_EQ(d->m_format, c.format);
        EXPECT_EQ(d->m_width, c.width);
        EXPECT_EQ(d->m_alignment, c.alignment);
        EXPECT_EQ(d->m_backColor, 0x00FFFFu);
        EXPECT_EQ(d->m_label, "Name_Eng");
        EXPECT_EQ(d->m_field, "Name_Eng");
    }
    // A stored definition wins over the defaults, and the lookup ignores letter case: mainl and
    // close find the entry filed under Mainl and Close.
    ColumnLibrary lib;
    lib[ColumnLibraryKey("Mainl", "Close")] = std::make_unique<ColumnDef>(0, "Last", "Close");
    EXPECT_EQ(MakeDefaultColumn(lib, "mainl", "close", {7, 0})->m_label, "Last");
}

TEST(ColumnDefaults, FormatReducedForCatalogueMatching) {
    // A width before ".NNlf" is dropped and '%' takes its place, behind a leading comma if there
    // is one. A format with no such width stays as it is, and a date format loses its trailing
    // '*'.
    const std::pair<const char*, const char*> cases[] = {
        {"12.2lf", "%.2lf"},       {",12.2lf", ",%.2lf"},    {"%12.3lf", "%.3lf"},
        {",%12.0lf", ",%.0lf"},    {"8ld", "8ld"},           {".2lf", ".2lf"},
        {"%d/%m/%y*", "%d/%m/%y"}, {"%H:%M:%S", "%H:%M:%S"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ReduceFormatForMatching(in), out) << in;
}

// A definition's archive form, `width` as the file's four bytes.
Bytes EntryA(const char* width = "60000000") {
    // Length 0x0E is one letter, a NUL and the 12-byte tail. The packed 07 03 gives type 7,
    // alignment 3 and no tick.
    return Join({Hex("01000000 0E"), Bytes{'A'}, Hex("00 00000000 00000000 00 FF 0000"),
                 Str("Close"), Hex(width), Hex("00000000 FFFF0000 07030000"), Str("12.2lf")});
}
Bytes EntryB() {
    return Join({Hex("00000000 0F"), Bytes{'N', 'm'}, Hex("00 00000000 00000000 01 FF 0000"),
                 Str("Name_Eng"), Hex("F0000000 00000000 FFFF0000 0A010000"), Str("s")});
}
// A new-class mark FFFF, a schema of 0, the name's length 9, then the name without a NUL.
const Bytes kColumnDefClass =
    Join({Hex("FFFF 0000 0900"), Bytes{'C', 'o', 'l', 'u', 'm', 'n', 'D', 'e', 'f'}});

// Two entries: the first carries the class tag, the second a class reference.
Bytes TwoEntryLibrary() {
    // The count comes first, then key and definition in turn. The class takes object number 1, so
    // the second entry refers back to it as 0x8001, the high bit marking a class.
    return Join({Hex("0200"), Str("MAINL.CLOSE"), kColumnDefClass, EntryA(), Str("MAINL.NAME_ENG"),
                 Hex("0180"), EntryB()});
}

TEST(ColumnLibraryFile, ReadWriteSameBytes) {
    ColumnLibrary lib;
    ASSERT_EQ(ReadColumnLibrary(TwoEntryLibrary(), lib), 1);
    // This has to be fatal: indexing the map with a key it lacks would add an empty pointer, which
    // the lines below would dereference.
    ASSERT_EQ(lib.size(), 2u);
    EXPECT_EQ(lib["MAINL.CLOSE"]->m_format, "12.2lf");
    EXPECT_EQ(lib["MAINL.NAME_ENG"]->m_useMono, 1);
    EXPECT_EQ(lib["MAINL.NAME_ENG"]->m_alignment, 1);
    EXPECT_EQ(WriteColumnLibrary(lib), TwoEntryLibrary());
}

TEST(ColumnLibraryFile, DamagedBytesChangeNothing) {
    ColumnLibrary lib;
    lib["KEEP.ME"] = std::make_unique<ColumnDef>(0, "Kept", "Me");
    Bytes good = TwoEntryLibrary();
    Bytes wrongClass = good;
    // The count takes 2 bytes, the key with its length 12, and the mark, schema and name length 6,
    // which makes 20.
    wrongClass[20] = 'X'; // the class name's first letter: an unknown class
    // The class name ends at byte 29, so the cut at 30 leaves one byte of the first id. A count of
    // FFFF announces a four-byte count, here 0x7FFFFFFF. The two bad widths are 32768 and -32769,
    // one past either end of the signed 16-bit range.
    std::vector<Bytes> damaged = {
        Bytes(good.begin(), good.end() - 1),                      // cut in the last string
        Bytes(good.begin(), good.begin() + 30),                   // cut in the first entry
        Join({Hex("0300"), Bytes(good.begin() + 2, good.end())}), // one entry too many
        Join({Hex("FFFF FFFFFF7F")}),                             // a count beyond the bytes
        Join({Hex("0100"), Str("K"), Hex("0000")}),               // a null definition
        wrongClass,
        // A repeated key; then a third entry naming the first definition (object 2) back,
        // which a library keeping the second would have freed.
        Join({Hex("0200"), Str("K"), kColumnDefClass, EntryA(), Str("K"), Hex("0180"), EntryB()}),
        Join({Hex("0300"), Str("K"), kColumnDefClass, EntryA(), Str("K"), Hex("0180"), EntryB(),
              Str("L"), Hex("0200")}),
        // Wider than any screen, either way.
        Join({Hex("0100"), Str("K"), kColumnDefClass, EntryA("00800000")}),
        Join({Hex("0100"), Str("K"), kColumnDefClass, EntryA("FF7FFFFF")}),
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // Declared inside the loop so that a message from an earlier case cannot satisfy the
        // check.
        std::string error;
        EXPECT_EQ(ReadColumnLibrary(damaged[i], lib, &error), 0);
        EXPECT_FALSE(error.empty());
        ASSERT_EQ(lib.size(), 1u);
        EXPECT_EQ(lib.begin()->second->m_label, "Kept");
    }
}

TEST(ColumnLibraryFile, LoadAndSaveOnDisk) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char folder[] = "/tmp/qeb-cld-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path dir = folder;
    auto file = dir / kColumnLibraryFile;
    std::filesystem::remove(file);
    ColumnLibrary lib;
    lib["KEEP.ME"] = std::make_unique<ColumnDef>(0, "Kept", "Me");
    EXPECT_EQ(LoadColumnLibrary(file, lib), 1); // missing file: as it was
    {
        std::ofstream out(file, std::ios::binary);
        out << "\x05\x00garbage";
    }
    EXPECT_EQ(LoadColumnLibrary(file, lib), 1); // damaged: as it was
    EXPECT_EQ(lib.begin()->first, "KEEP.ME");

    ColumnLibrary two;
    ASSERT_EQ(ReadColumnLibrary(TwoEntryLibrary(), two), 1);
    ASSERT_EQ(SaveColumnLibrary(file, two), 1);
    // 2 means loaded, against the 1 above for keeping what was there. A load replaces the map and
    // does not merge, so KEEP.ME is gone.
    EXPECT_EQ(LoadColumnLibrary(file, lib), 2);
    EXPECT_EQ(lib.count("KEEP.ME"), 0u);
    EXPECT_EQ(lib.count("MAINL.CLOSE"), 1u);
    std::filesystem::remove_all(dir);
}

// Links planted under the names a save might use beside the library: none is written
// through, and the library stays a file of its own.
TEST(ColumnLibraryFile, ALinkPlantedBesideTheLibraryIsNotWrittenThrough) {
    char folder[] = "/tmp/qeb-cld-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path dir = folder;
    const auto file = dir / kColumnLibraryFile;
    const auto outside = dir / "outside.dat";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // save runs.
    std::ofstream(outside) << "keep";
    for (const char* suffix : {".tmp", ".part", ".new"})
        std::filesystem::create_symlink(outside, file.string() + suffix);
    ColumnLibrary lib;
    ASSERT_EQ(ReadColumnLibrary(TwoEntryLibrary(), lib), 1);
    ASSERT_EQ(SaveColumnLibrary(file, lib), 1);
    // Renaming a planted link onto the library would leave a link here, with the data in
    // outside.dat.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    std::ifstream kept(outside);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()),
              "keep");
    ColumnLibrary back;
    EXPECT_EQ(LoadColumnLibrary(file, back), 2);
    std::filesystem::remove_all(dir);
}

// Two programs saving one library at once: whatever either reads is one whole library.
TEST(ColumnLibraryFile, TwoProcessesSavingAtOnceNeverLeaveAPartFile) {
    char folder[] = "/tmp/qeb-cld-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path file = std::filesystem::path(folder) / kColumnLibraryFile;
    // The 200-letter labels make the file bulky, over 8000 bytes for 40 entries and 18000 for 90,
    // so a half-written state has a chance to be seen.
    auto libraryOf = [](int entries) {
        ColumnLibrary lib;
        for (int i = 0; i < entries; ++i)
            lib["T.F" + std::to_string(i)] =
                std::make_unique<ColumnDef>(i, std::string(200, 'x'), "F" + std::to_string(i));
        return lib;
    };
    // Saves its own library and reads the file back, 300 times; the count of bad reads.
    auto run = [&](int entries) {
        const ColumnLibrary mine = libraryOf(entries);
        int bad = 0;
        for (int i = 0; i < 300; ++i) {
            if (!SaveColumnLibrary(file, mine))
                ++bad;
            std::ifstream in(file, std::ios::binary);
            Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ColumnLibrary read;
            // Either size is right, because the other process may have saved between this save and
            // this read.
            if (!ReadColumnLibrary(bytes, read) || (read.size() != 40 && read.size() != 90))
                ++bad;
        }
        return bad;
    };
    // The child reports through its exit code, since a failed expectation in its copy of memory
    // would not reach the parent. Leaving by _exit keeps it from running the rest of the tests and
    // the parent's exit handlers.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(run(90) == 0 ? 0 : 1);
    EXPECT_EQ(run(40), 0);
    int status = 0;
    // The child must have ended before the folder is listed, or a save still in progress could
    // show up as an extra file.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{kColumnLibraryFile});
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace olbem
