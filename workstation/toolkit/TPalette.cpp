/*
 * Keeps the theme's named slots, the palettes that hold values for them, and the file the palettes
 * are stored in. A slot number leads through the slot registry either to a colour entry of the
 * same index or to a property stored under the slot's name, so RegisterThemeSlots has to run
 * before the slot accessors find anything. The palette registry owns the palettes and points at
 * the current one. At start LoadThemeFileAtStart fills it from the file or, failing that, with the
 * default palette.
 */
#include "workstation/toolkit/TPalette.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "workstation/toolkit/ArchiveRecords.h"

namespace olbem {

// ---- slot registry ----

namespace {
// Numbers 0 to 33 are also indexes into a palette's colour entries; 2000 to 2006 are numbers kept
// as named properties. The category groups slots for FillSlotList.
struct Slot {
    int number;
    const char* name;
    int category;
};

// In the order of registration.
const Slot kSlots[] = {
    {0, "DialogBgCol1", 1},       {1, "DialogBgCol2", 1},        {2, "DialogTitleFg", 1},
    {3, "DialogTitleBg", 1},      {5, "DialogButtonBg", 1},      {6, "DialogButtonPen", 1},
    {7, "DialogPen1", 1},         {4, "DialogBorderPen", 1},     {31, "DialogEditboxPen", 1},
    {32, "DialogEditboxBg", 1},   {33, "DialogLabelPen", 1},     {8, "FrameActiveFg", 2},
    {9, "FrameInactiveFg", 2},    {10, "FrameActiveBg", 2},      {11, "FrameInactiveBg", 2},
    {12, "FrameTextActive", 2},   {13, "FrameTextInactive", 2},  {14, "HeaderOut", 5},
    {15, "HeaderIn", 5},          {16, "HeaderText", 5},         {17, "MainWindowBg", 1},
    {18, "ScrollBg", 3},          {19, "NewsbarBg", 1},          {20, "NewsbarPen", 1},
    {21, "IndexbarBg", 1},        {22, "IndexbarPen", 1},        {23, "RibbonBg", 1},
    {24, "MenuCol1", 13},         {25, "MenuCol2", 13},          {26, "MenuSelCol1", 13},
    {27, "MenuSelCol2", 13},      {28, "MenuPen", 13},           {29, "MenuSepCol1", 13},
    {30, "MenuSepCol2", 13},      {2000, "FrameTitleSens", 2},   {2001, "WindowTitlePix", 2},
    {2002, "WindowBorderPix", 2}, {2003, "ListLineExtraPix", 3}, {2004, "MenuGradMode", 13},
    {2005, "MenuGradVert", 13},   {2006, "DialogFontSize", 15},
};

// The slot table indexed both ways, plus the category tree: parent[c] is the category that
// contains c, and 0 means it has none.
struct SlotRegistry {
    std::map<std::string, int> byName;
    std::map<int, std::string> byNumber;
    std::map<int, int> category;
    int parent[16] = {};
};

SlotRegistry& Slots() {
    static SlotRegistry r;
    return r;
}
} // namespace

// Later calls return at once, so every path that needs the slots may call it.
void RegisterThemeSlots() {
    SlotRegistry& r = Slots();
    if (!r.byName.empty())
        return;
    for (const Slot& s : kSlots) {
        r.byName[s.name] = s.number;
        r.byNumber[s.number] = s.name;
        r.category[s.number] = s.category;
    }
    // One chain: 5 lies within 4, 4 within 3 and 3 within 2.
    r.parent[3] = 2;
    r.parent[4] = 3;
    r.parent[5] = 4;
}

// 0 until RegisterThemeSlots has run, 41 afterwards.
std::size_t ThemeSlotCount() {
    return Slots().byName.size();
}

// `name` is left as it was when the number is unknown.
bool GetSlotName(int number, std::string& name) {
    auto it = Slots().byNumber.find(number);
    if (it == Slots().byNumber.end())
        return false;
    name = it->second;
    return true;
}

int GetSlotNumber(const std::string& name) {
    auto it = Slots().byName.find(name);
    return it == Slots().byName.end() ? -1 : it->second;
}

int GetSlotCategory(int number) {
    auto it = Slots().category.find(number);
    return it == Slots().category.end() ? -1 : it->second;
}

// Walks from the category up through its parents until it meets the scope. (5, 2) goes 5, 4, 3, 2
// and is true; (2, 5) stops at once because 2 has no parent. A category lies within itself.
bool CategoryIsWithin(int category, int scope) {
    // The parent table is acyclic and 16 long, so at most 16 steps.
    for (int c = category, steps = 0; steps < 16; ++steps) {
        if (c == scope)
            return true;
        if (c <= 0 || c >= 16 || Slots().parent[c] == 0)
            return false;
        c = Slots().parent[c];
    }
    return false;
}

// Scope 0 takes every category but 15, which is left out whatever the scope. Scope 2 also brings
// in the slots of categories 3 and 5.
void FillSlotList(std::vector<SlotListItem>& list, int scope) {
    for (const auto& [name, number] : Slots().byName) {
        int category = Slots().category[number];
        if (category == 15)
            continue;
        if (scope != 0 && !CategoryIsWithin(category, scope))
            continue;
        // The map runs in ascending order of name and each item goes to the front, so the new
        // items end up in descending order, ahead of what the list already held.
        list.insert(list.begin(), SlotListItem{name, number});
    }
}

// ---- TPalette ----

std::uint32_t TPalette::GetEntryColor(int n) const {
    // The failure value cannot be mistaken for a colour, as the top byte of a packed entry is
    // always 0.
    if (n < 0 || n >= EntryCount())
        return 0xFFFFFFFFu;
    const PaletteEntry& e = m_entries[std::size_t(n)];
    // Red is the low byte: (255, 200, 200) becomes 0xC8C8FF.
    return std::uint32_t(e.red) | (std::uint32_t(e.green) << 8) | (std::uint32_t(e.blue) << 16);
}

bool TPalette::SetEntryColor(int n, int red, int green, int blue) {
    // The highest index is 0xFFFE, so there are at most 0xFFFF entries: the most that the 16-bit
    // count in Serialize can hold and that loading accepts.
    if (n < 0 || n > 0xFFFE)
        return false;
    // Setting an entry past the end also creates the ones between, with default contents.
    if (n >= EntryCount())
        m_entries.resize(std::size_t(n) + 1);
    // Each channel keeps its low 8 bits, so 256 would be stored as 0, and the entry's flags are
    // reset.
    m_entries[std::size_t(n)] =
        PaletteEntry{std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue), 0};
    return true;
}

int TPalette::SetString(const std::string& name, const std::string& text) {
    if (m_properties.Find(name))
        return m_properties.SetString(name, text);
    // A new property gets its first text in the place where Serialize passes a stored default; a
    // known one goes through SetString and keeps its definition.
    return m_properties.Add(PropDef::FromString(name, 0, text, 0));
}

// Goes by the slot's name to the properties, for colour slots too; the colour entries are read by
// GetColorBySlot. An unknown slot gives 0 and leaves `out` alone.
int TPalette::GetStringBySlot(int number, std::string& out) const {
    std::string name;
    return GetSlotName(number, name) ? GetString(name, out) : 0;
}

int TPalette::SetStringBySlot(int number, const std::string& text) {
    std::string name;
    return GetSlotName(number, name) ? SetString(name, text) : 0;
}

int TPalette::GetIntBySlot(int number, int& out) const {
    std::string name;
    return GetSlotName(number, name) ? GetInt(name, out) : 0;
}

int TPalette::GetColorBySlot(int number, int& out) const {
    std::string name;
    // This also turns away negative numbers, which would pass the comparison with EntryCount below
    // and return the failure value as a colour.
    if (!GetSlotName(number, name))
        return 0;
    // High slots have no colour entry, so their colour is read as hexadecimal text from the
    // property of that name.
    if (number > 35)
        return GetHex(name, out);
    if (number < EntryCount()) {
        out = int(GetEntryColor(number));
        return 1;
    }
    return 0;
}

// Stores the name, the entry count, a small header with four bytes per entry, and the properties.
// With no entries the header is left out, so reading must skip it for n = 0 too. Loading replaces
// the colour entries but merges the properties into those already there.
void TPalette::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        ar.WriteLong(std::int32_t(m_entries.size()));
        if (!m_entries.empty()) {
            ar.WriteWord(0x300);
            ar.WriteWord(std::uint16_t(m_entries.size()));
            for (const PaletteEntry& e : m_entries) {
                ar.WriteByte(e.red);
                ar.WriteByte(e.green);
                ar.WriteByte(e.blue);
                ar.WriteByte(e.flags);
            }
        }
        m_properties.Serialize(ar);
        return;
    }
    ar.ReadString(); // the stored name is not used: palettes are named by place
    std::int32_t n = ar.ReadLong();
    // Checked before anything is sized by it; the upper limit is what the 16-bit count in the
    // header can repeat.
    if (n < 0 || n > 0xFFFF)
        throw platform::ArchiveError("palette entry count out of range");
    std::vector<PaletteEntry> entries;
    if (n > 0) {
        // Asks for the header and all entries together before memory is taken for them: 34 entries
        // need 4 + 136 = 140 bytes.
        ar.CheckAvailable(4 + 4 * std::uint64_t(n));
        ar.ReadWord(); // version, not checked
        std::uint16_t count = ar.ReadWord();
        if (count != std::uint16_t(n))
            throw platform::ArchiveError("palette entry count disagrees with its header");
        entries.resize(std::size_t(n));
        for (PaletteEntry& e : entries) {
            e.red = ar.ReadByte();
            e.green = ar.ReadByte();
            e.blue = ar.ReadByte();
            e.flags = ar.ReadByte();
        }
    }
    // Entries and properties are first read into locals, so an error thrown while reading leaves
    // the palette as it was.
    PropDefs properties;
    properties.Serialize(ar);
    m_entries = std::move(entries);
    for (const std::string& name : properties.Names()) {
        std::string value;
        properties.GetString(name, value);
        PropDef* d = properties.Find(name);
        // A property the palette already has keeps its own type, default and flags, and takes only
        // the stored value. A new one is created from the stored default and given its value
        // afterwards, so the two stay apart. Properties absent from the archive are not removed.
        if (!m_properties.Find(name))
            m_properties.Add(PropDef::FromString(name, d->m_type, d->m_default, d->m_flags));
        m_properties.Find(name)->m_value = value;
    }
}

// ---- palette registry ----

namespace {
// byIndex owns the palettes; byName and current only point at them. Each palette is allocated on
// its own, so these pointers stay valid when the vector grows.
struct PaletteRegistry {
    std::map<std::string, TPalette*> byName;
    std::vector<std::unique_ptr<TPalette>> byIndex;
    TPalette* current = nullptr;
    std::string path;
};

PaletteRegistry& Palettes() {
    static PaletteRegistry r;
    return r;
}
} // namespace

// Takes the palette over only on success. For a null palette or a name already in use it returns
// false, and the caller still holds what it passed.
bool RegisterPalette(const std::string& name, std::unique_ptr<TPalette>& palette) {
    PaletteRegistry& r = Palettes();
    if (!palette || r.byName.count(name))
        return false;
    palette->m_name = name;
    // The size before the push is the position the palette is about to get, so Index() matches its
    // place in byIndex.
    palette->m_index = int(r.byIndex.size());
    // The raw pointer has to be taken before the move, which empties `palette`.
    r.byName[name] = palette.get();
    r.byIndex.push_back(std::move(palette));
    return true;
}

TPalette* GetCurrentPalette() {
    return Palettes().current;
}

// Takes no ownership: the palette must outlive its time as the current one. The previous one is
// returned so that a caller can put it back; null leaves no current palette.
TPalette* SetCurrentPalette(TPalette* palette) {
    TPalette* previous = Palettes().current;
    Palettes().current = palette;
    return previous;
}

// 0 stands for the first theme and also for no current palette.
int GetCurrentThemeIndex() {
    return Palettes().current ? Palettes().current->Index() : 0;
}

// Goes round in index order: with three themes, 2 is followed by (2 + 1) % 3 = 0. A current
// palette that is not in the registry stays current.
TPalette* SelectNextTheme() {
    PaletteRegistry& r = Palettes();
    if (!r.current)
        return nullptr;
    for (std::size_t i = 0; i < r.byIndex.size(); ++i)
        if (r.byIndex[i].get() == r.current) {
            r.current = r.byIndex[(i + 1) % r.byIndex.size()].get();
            break;
        }
    return r.current;
}

// An index out of range changes nothing and returns the palette that was current already.
TPalette* SelectThemeByIndex(int index) {
    PaletteRegistry& r = Palettes();
    if (index >= 0 && std::size_t(index) < r.byIndex.size())
        r.current = r.byIndex[std::size_t(index)].get();
    return r.current;
}

TPalette* FindPalette(const std::string& name) {
    auto it = Palettes().byName.find(name);
    return it == Palettes().byName.end() ? nullptr : it->second;
}

int ThemePaletteCount() {
    return int(Palettes().byIndex.size());
}

int RealizeThemePalettes() {
    return ThemePaletteCount();
}

// Pointers handed out earlier by FindPalette or GetCurrentPalette are dead after this. The
// remembered file path stays; ForgetThemeFilePath clears that separately.
int DeleteThemePalettes() {
    PaletteRegistry& r = Palettes();
    int n = int(r.byIndex.size());
    // The pointers are dropped before the palettes they point to are destroyed.
    r.current = nullptr;
    r.byName.clear();
    r.byIndex.clear();
    return n;
}

const std::string& RememberedThemeFilePath() {
    return Palettes().path;
}

void ForgetThemeFilePath() {
    Palettes().path.clear();
}

std::vector<std::unique_ptr<TPalette>> ReadPaletteRecords(platform::Archive& ar) {
    // A record takes at least 1 + 4 + 4 bytes (empty name, n = 0, no properties).
    return ReadRecords<TPalette>(ar, 9, "palette");
}

// Throws ArchiveError when the file cannot be opened. True means the file held at least one
// record, even if all of them were refused because their names were taken.
bool LoadThemeFile(const std::string& path) {
    std::filesystem::path file =
        platform::PathMap::ResolveOrHost(path).value_or(std::filesystem::path());
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in)
        throw platform::ArchiveError("cannot open " + path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    platform::Archive ar(std::move(bytes));
    // The whole file is read before the first palette is registered, so a damaged record further
    // on leaves the registry untouched.
    std::vector<std::unique_ptr<TPalette>> read = ReadPaletteRecords(ar);
    PaletteRegistry& r = Palettes();
    for (std::size_t i = 0; i < read.size(); ++i) {
        char name[32];
        // Names follow the position in the file, counted from 1: the first record is "Theme 1".
        std::snprintf(name, sizeof name, "Theme %d", int(i + 1));
        RegisterPalette(name, read[i]); // refused on a second load: the copy is dropped
    }
    // A palette chosen earlier stays current, and the path of the first load stays the remembered
    // one.
    if (!r.current && !r.byIndex.empty())
        r.current = r.byIndex.front().get();
    if (r.path.empty())
        r.path = path;
    return !read.empty();
}

// An empty path means the remembered one; a path given here is used once and not remembered. False
// when there is nothing to save or nowhere to save it.
bool SaveThemeFile(const std::string& path) {
    PaletteRegistry& r = Palettes();
    const std::string& logical = path.empty() ? r.path : path;
    if (r.byIndex.empty() || logical.empty())
        return false;
    std::filesystem::path file =
        platform::PathMap::ResolveOrHost(logical).value_or(std::filesystem::path());
    if (file.empty())
        return false;
    // Everything is written to memory first, so the file on disk is not touched before all
    // palettes are complete. They go out in index order, which is what numbers the themes on the
    // next load.
    platform::Archive ar;
    ar.WriteLong(std::int32_t(r.byIndex.size()));
    for (auto& p : r.byIndex)
        p->Serialize(ar);
    return platform::ReplaceFile(file, ar.Buffer());
}

namespace {
// The same packing as GetEntryColor, red lowest: Rgb(40, 60, 110) is 0x6E3C28.
constexpr std::uint32_t Rgb(int r, int g, int b) {
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}
} // namespace

// The palette comes back unregistered; it gets its name and index from RegisterPalette.
std::unique_ptr<TPalette> MakeDefaultPalette() {
    // Needed first: SetStringBySlot finds the property names through the registry, and without it
    // the numbers below would be silently left out.
    RegisterThemeSlots();
    // Calm blue-grey dialogs with dark text; frames and menus as the widgets expect them.
    const std::pair<int, std::uint32_t> colours[] = {
        {0, Rgb(236, 240, 245)},  // DialogBgCol1
        {1, Rgb(210, 219, 231)},  // DialogBgCol2
        {2, Rgb(40, 60, 110)},    // DialogTitleFg (the title text is yellow on it)
        {3, Rgb(80, 110, 170)},   // DialogTitleBg
        {4, Rgb(40, 55, 90)},     // DialogBorderPen
        {5, Rgb(225, 230, 238)},  // DialogButtonBg
        {6, Rgb(20, 20, 20)},     // DialogButtonPen
        {7, Rgb(20, 20, 20)},     // DialogPen1
        {8, Rgb(255, 200, 200)},  // FrameActiveFg
        {9, Rgb(200, 200, 200)},  // FrameInactiveFg
        {10, Rgb(255, 200, 200)}, // FrameActiveBg
        {11, Rgb(200, 200, 200)}, // FrameInactiveBg
        {12, Rgb(0, 0, 0)},       // FrameTextActive
        {13, Rgb(0, 0, 0)},       // FrameTextInactive
        {14, Rgb(222, 226, 232)}, // HeaderOut
        {15, Rgb(200, 206, 215)}, // HeaderIn
        {16, Rgb(0, 0, 0)},       // HeaderText
        {17, Rgb(128, 140, 160)}, // MainWindowBg
        {18, Rgb(255, 255, 255)}, // ScrollBg
        {19, Rgb(24, 32, 56)},    // NewsbarBg
        {20, Rgb(255, 250, 205)}, // NewsbarPen
        {21, Rgb(232, 236, 242)}, // IndexbarBg
        {22, Rgb(0, 0, 0)},       // IndexbarPen
        {23, 0x87CFFD},           // RibbonBg
        {24, 0xE6E6E6},           // MenuCol1
        {25, 0x96FFFF},           // MenuCol2
        {26, 0x646464},           // MenuSelCol1
        {27, 0x64FFFF},           // MenuSelCol2
        {28, 0xFF0000},           // MenuPen
        {29, 0xDC6464},           // MenuSepCol1
        {30, 0xFFFFFF},           // MenuSepCol2
        {31, Rgb(0, 0, 0)},       // DialogEditboxPen
        {32, Rgb(255, 255, 255)}, // DialogEditboxBg
        {33, Rgb(20, 20, 60)},    // DialogLabelPen
    };
    auto p = std::make_unique<TPalette>();
    // Unpacks red from the low byte, so the plain literals in the table read blue, green, red:
    // 0x87CFFD is red 253, green 207, blue 135.
    for (auto [n, c] : colours)
        p->SetEntryColor(n, int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    const std::pair<int, int> numbers[] = {
        {2000, 0}, {2001, 20}, {2002, 4}, {2003, 2}, {2004, 1}, {2005, 1}, {2006, 80},
    };
    // Stored as text under the slot's name: {2001, 20} becomes the property WindowTitlePix with
    // "20".
    for (auto [n, v] : numbers)
        p->SetStringBySlot(n, std::to_string(v));
    return p;
}

// Returns the default, slate and sand palettes in that order, none of them registered yet.
std::vector<std::unique_ptr<TPalette>> MakeBuiltInPalettes() {
    std::vector<std::unique_ptr<TPalette>> out;
    out.push_back(MakeDefaultPalette());
    // Only the colours differ; the sizes stay those of the default.
    const std::vector<std::pair<int, std::uint32_t>> variants[] = {
        // Slate: deep frames and document area, bars light enough for dark text.
        {
            {0, Rgb(224, 229, 238)},  {1, Rgb(192, 202, 218)},  {2, Rgb(30, 40, 64)},
            {3, Rgb(70, 90, 130)},    {4, Rgb(30, 36, 50)},     {5, Rgb(205, 214, 228)},
            {6, Rgb(20, 20, 20)},     {7, Rgb(20, 20, 30)},     {8, Rgb(60, 90, 140)},
            {9, Rgb(120, 128, 140)},  {10, Rgb(90, 124, 180)},  {11, Rgb(150, 158, 170)},
            {12, Rgb(255, 255, 255)}, {13, Rgb(30, 30, 30)},    {14, Rgb(204, 212, 224)},
            {15, Rgb(176, 188, 204)}, {16, Rgb(10, 10, 20)},    {17, Rgb(54, 62, 80)},
            {18, Rgb(236, 240, 246)}, {19, Rgb(0, 0, 0)},       {20, Rgb(120, 230, 120)},
            {21, Rgb(204, 212, 224)}, {22, Rgb(0, 0, 0)},       {23, Rgb(176, 190, 210)},
            {24, Rgb(214, 222, 234)}, {25, Rgb(176, 190, 210)}, {26, Rgb(70, 100, 150)},
            {27, Rgb(110, 140, 190)}, {28, Rgb(20, 20, 40)},    {29, Rgb(90, 110, 150)},
            {30, Rgb(240, 244, 250)}, {31, Rgb(0, 0, 0)},       {32, Rgb(255, 255, 255)},
            {33, Rgb(20, 30, 60)},
        },
        // Sand: warm browns on cream.
        {
            {0, Rgb(250, 244, 228)},  {1, Rgb(236, 222, 190)},  {2, Rgb(120, 70, 20)},
            {3, Rgb(170, 110, 40)},   {4, Rgb(100, 60, 20)},    {5, Rgb(240, 228, 200)},
            {6, Rgb(60, 30, 0)},      {7, Rgb(60, 30, 0)},      {8, Rgb(230, 180, 100)},
            {9, Rgb(215, 205, 185)},  {10, Rgb(240, 200, 130)}, {11, Rgb(220, 210, 190)},
            {12, Rgb(60, 30, 0)},     {13, Rgb(90, 80, 70)},    {14, Rgb(240, 230, 205)},
            {15, Rgb(220, 205, 170)}, {16, Rgb(60, 30, 0)},     {17, Rgb(176, 150, 110)},
            {18, Rgb(255, 252, 242)}, {19, Rgb(80, 40, 0)},     {20, Rgb(255, 230, 160)},
            {21, Rgb(245, 236, 214)}, {22, Rgb(60, 30, 0)},     {23, Rgb(232, 210, 160)},
            {24, Rgb(250, 240, 220)}, {25, Rgb(235, 215, 175)}, {26, Rgb(170, 110, 40)},
            {27, Rgb(210, 160, 90)},  {28, Rgb(80, 40, 0)},     {29, Rgb(200, 160, 100)},
            {30, Rgb(255, 250, 235)}, {31, Rgb(60, 30, 0)},     {32, Rgb(255, 252, 242)},
            {33, Rgb(90, 50, 10)},
        },
    };
    for (const auto& colours : variants) {
        // Starting from a full default palette supplies the number properties; the variant then
        // overwrites all 34 colours.
        auto p = MakeDefaultPalette();
        for (auto [n, c] : colours)
            p->SetEntryColor(n, int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        out.push_back(std::move(p));
    }
    return out;
}

// Once this returns there is at least one palette and a remembered path, whatever state the file
// was in. A missing file is not reported; one that exists but cannot be opened or read counts as
// damaged.
void LoadThemeFileAtStart(const std::string& path,
                          const std::function<void(const std::string&)>& tell) {
    RegisterThemeSlots();
    std::filesystem::path file =
        platform::PathMap::ResolveOrHost(path).value_or(std::filesystem::path());
    std::error_code ec;
    // The error code form keeps a failing file system query from throwing; it simply counts as no
    // file.
    bool exists = !file.empty() && std::filesystem::exists(file, ec);
    bool damaged = false;
    if (exists) {
        try {
            LoadThemeFile(path);
        } catch (const platform::ArchiveError&) {
            damaged = true;
        }
    }
    // Reached with no palettes when the file is missing, damaged or holds no records. The default
    // takes the name a first record would get, so a later LoadThemeFile drops its own first
    // record.
    if (ThemePaletteCount() == 0) {
        auto p = MakeDefaultPalette();
        RegisterPalette("Theme 1", p);
        SetCurrentPalette(FindPalette("Theme 1"));
    }
    // Remembered even when nothing was loaded, so SaveThemeFile with an empty path can create the
    // file here.
    if (Palettes().path.empty())
        Palettes().path = path;
    // Told last, when the fallback palette is already in place for whatever `tell` shows. The text
    // has the "English|Arabic" form, and choosing the half is left to `tell`; an empty function
    // means no report.
    if (damaged && tell)
        tell("The theme file " + path +
             " is damaged; the default colours are used.|"
             "ملف الألوان " +
             path + " تالف؛ تستخدم الألوان الافتراضية.");
}

} // namespace olbem
