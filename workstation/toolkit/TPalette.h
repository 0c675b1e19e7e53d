#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "workstation/toolkit/PropDefs.h"

// Theme slots and palettes. Slots 0-33 are colours (the palette's entries), 2000-2006 are
// numbers (text in the palette's property set, by slot name). The palette file holds
// several palettes; one is current.
namespace olbem {

// ---- slot registry ----
void RegisterThemeSlots();
std::size_t ThemeSlotCount();
bool GetSlotName(int number, std::string& name);
// The slot's number, -1 when the name is not a slot.
int GetSlotNumber(const std::string& name);
// The slot's category, -1 when the number is not a slot.
int GetSlotCategory(int number);
// True when scope is the category or one of its ancestors (3 -> 2, 4 -> 3, 5 -> 4).
bool CategoryIsWithin(int category, int scope);

struct SlotListItem {
    std::string text; // the slot name
    int data = 0;     // the slot number
};
// One item per slot in name order, each inserted at position 0; scope 0 lists all, else the
// slots whose category lies within the scope. Category 15 is never listed.
void FillSlotList(std::vector<SlotListItem>& list, int scope);

// ---- palettes ----
struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

class TPalette {
public:
    TPalette() = default;
    TPalette(const TPalette&) = delete;
    TPalette& operator=(const TPalette&) = delete;

    // The COLORREF of entry n, or 0xFFFFFFFF when n is not below the count.
    std::uint32_t GetEntryColor(int n) const;
    // Grows the palette to n + 1 entries when needed.
    bool SetEntryColor(int n, int red, int green, int blue);
    int EntryCount() const { return int(m_entries.size()); }

    int GetString(const std::string& name, std::string& out) const {
        return m_properties.GetString(name, out);
    }
    int GetInt(const std::string& name, int& out) const { return m_properties.GetInt(name, out); }
    int GetHex(const std::string& name, int& out) const { return m_properties.GetHex(name, out); }
    int SetString(const std::string& name, const std::string& text);
    bool GetName(std::string& out) const {
        out = m_name;
        return !m_name.empty();
    }
    const std::string& Name() const { return m_name; }
    int Index() const { return m_index; }

    int GetStringBySlot(int number, std::string& out) const;
    int SetStringBySlot(int number, const std::string& text);
    int GetIntBySlot(int number, int& out) const;
    // Numbers above 35: the property read as hexadecimal; lower: the entry colour.
    int GetColorBySlot(int number, int& out) const;

    // The palette record: name, int32 n, the LOGPALETTE when n > 0, the properties. A
    // record whose n is above 65535, disagrees with the LOGPALETTE's count or runs past
    // the bytes left is an archive error.
    void Serialize(platform::Archive& ar);

    PropDefs& Properties() { return m_properties; }
    const PropDefs& Properties() const { return m_properties; }

private:
    friend bool RegisterPalette(const std::string& name, std::unique_ptr<TPalette>& palette);
    std::vector<PaletteEntry> m_entries;
    PropDefs m_properties;
    std::string m_name;
    int m_index = -1;
};

// ---- palette registry (one per process; it owns the palettes) ----
// False when the name is registered (the palette stays with the caller); else takes it.
bool RegisterPalette(const std::string& name, std::unique_ptr<TPalette>& palette);
TPalette* GetCurrentPalette();
TPalette* SetCurrentPalette(TPalette* palette);
int GetCurrentThemeIndex();
TPalette* SelectNextTheme();
TPalette* SelectThemeByIndex(int index);
TPalette* FindPalette(const std::string& name);
int ThemePaletteCount();
// Palettes are not selected into device contexts here; the count is the answer.
int RealizeThemePalettes();
// Deletes every palette (and forgets the current one); returns how many there were.
int DeleteThemePalettes();
const std::string& RememberedThemeFilePath();
void ForgetThemeFilePath();

// Reads the palette file; each record registers as "Theme %d" by its place in the file,
// whatever name it holds (a record whose name is already registered is dropped). The whole
// file is read before anything registers: a damaged file throws ArchiveError and registers
// nothing; a file that cannot be opened throws ArchiveError too. The first palette becomes
// current when none was. Returns true when the file held at least one palette.
bool LoadThemeFile(const std::string& path);
// The palette records as the theme file holds them: a count, then the records; all of them
// or an ArchiveError.
std::vector<std::unique_ptr<TPalette>> ReadPaletteRecords(platform::Archive& ar);
// Writes every palette into a new file and renames it over the old one. An empty path is
// the remembered one. With no palettes, or when writing fails, false and the file is left.
bool SaveThemeFile(const std::string& path);

// The built-in palette: every slot given (what the set-up tool writes).
std::unique_ptr<TPalette> MakeDefaultPalette();
// The palettes the set-up tool writes, in file order: the default first, then a dark and a
// warm one, so that the next-theme command has somewhere to go.
std::vector<std::unique_ptr<TPalette>> MakeBuiltInPalettes();
// Start-up: a missing file gives the built-in palette silently; a damaged one gives it
// too and `tell` is called once with a message; the file is never overwritten here.
void LoadThemeFileAtStart(const std::string& path,
                          const std::function<void(const std::string&)>& tell);

} // namespace olbem
