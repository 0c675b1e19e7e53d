/*
 * Looks up theme values by name or slot number, and keeps a window's own overrides and help
 * topics. Slot calls first turn the number into a name, and a slot without a name counts as a
 * miss. Lookups start with the window's overrides and move outwards through the parent theme and
 * the palettes, though the exact path differs between text and colours. The result code tells
 * where the value came from, and callers test bit 0x8000 for a miss. Setters write only to this
 * object's overrides, while removal can reach the parent's.
 */
#include "workstation/toolkit/XThemeBase.h"

#include <optional>
#include <string>

#include "platform/gui/Window.h"
#include "workstation/toolkit/TPalette.h"

namespace olbem {

namespace {

// The name of slot `number` when a default may go in for it: defaults not suppressed, the
// slot named and not overridden yet.
std::optional<std::string> SlotTakingDefault(int number, const PropDefs& overrides) {
    std::string name;
    if (ThemeDefaultsSuppressed || !GetSlotName(number, name) || overrides.Find(name))
        return std::nullopt;
    return name;
}

} // namespace

// While this is true, as it is at start-up, SetDefaultInt and SetDefaultColor add nothing and
// return 0.
bool ThemeDefaultsSuppressed = true;

// This casts across to the mixin, so it gives null for a widget whose class does not also derive
// from XThemeBase, and for a null widget.
XThemeBase* ThemeOfWidget(QWidget* widget) {
    return dynamic_cast<XThemeBase*>(widget);
}

// A control without a topic of its own gets the default one; on false, the caller's string is
// unchanged.
bool HelpBase::GetHelpTopic(std::string& topic, const QWidget* control) const {
    if (control) {
        auto it = m_topics.find(platform::gui::ControlId(control));
        if (it != m_topics.end()) {
            topic = it->second;
            return true;
        }
    }
    if (!m_default.empty()) {
        topic = m_default;
        return true;
    }
    return false;
}

// Control id 0 stands for the default topic, and a second call for the same id replaces the first.
bool HelpBase::SetHelpTopic(const std::string& topic, int controlId) {
    if (controlId == 0)
        m_default = topic;
    else
        m_topics[controlId] = topic;
    return true;
}

// Loading merges instead of replacing: a name already overridden keeps its present value. The
// result is what the parser returned, not the number of names merged.
int XThemeBase::ExchangeOverrides(std::string& blob, int save) {
    if (save)
        return m_overrides.ToFromString(blob, save);
    // Into a scratch set first: a blob that does not parse leaves the overrides alone.
    PropDefs scratch;
    int n = scratch.ToFromString(blob, 0);
    for (const std::string& name : scratch.Names()) {
        std::string value;
        scratch.GetString(name, value);
        if (!m_overrides.Find(name)) {
            PropDef* d = scratch.Find(name);
            // The definition is built from its default and the value is put in afterwards, so both
            // survive the merge.
            m_overrides.Add(PropDef::FromString(name, d->m_type, d->m_default, d->m_flags));
            m_overrides.Find(name)->m_value = value;
        }
    }
    return n;
}

// The parent's whole search runs before this object's own palette is tried, and any hit through
// the parent is reported as kFoundLocal.
int XThemeBase::GetStringByName(const std::string& name, std::string& out) const {
    if (m_overrides.GetString(name, out))
        return kFoundLocal;
    if (XThemeBase* parent = GetParentTheme()) {
        int r = parent->GetStringByName(name, out);
        if (!(r & 0x8000))
            return kFoundLocal;
    }
    if (m_ownPalette && m_ownPalette->GetString(name, out))
        return kFoundLocal;
    if (TPalette* current = GetCurrentPalette())
        return current->GetString(name, out) ? kFoundPalette : kNotFound;
    // No current palette is a miss, not a find.
    return kNotFound;
}

// On a miss the output is left alone, so a caller can preset its fallback.
int XThemeBase::GetIntByName(const std::string& name, int& out) const {
    std::string text;
    int r = GetStringByName(name, text);
    if (!(r & 0x8000))
        out = AtoI(text);
    return r;
}

// Searches only the overrides here and up the parent chain, never a palette; GetColorBySlot and
// GetColor rely on that to choose the palette themselves.
int XThemeBase::GetHexByName(const std::string& name, int& out) const {
    if (m_overrides.Find(name)) {
        m_overrides.GetHex(name, out);
        return kFoundLocal;
    }
    if (XThemeBase* parent = GetParentTheme())
        if (!(parent->GetHexByName(name, out) & 0x8000))
            return kFoundLocal;
    return kNotFound;
}

int XThemeBase::GetStringBySlot(int number, std::string& out) const {
    std::string name;
    return GetSlotName(number, name) ? GetStringByName(name, out) : kNotFound;
}

int XThemeBase::GetIntBySlot(int number, int& out) const {
    std::string name;
    return GetSlotName(number, name) ? GetIntByName(name, out) : kNotFound;
}

// A parent's override beats this object's own palette, but a parent's own palette is not
// consulted. If the own palette lacks the slot, the current palette is still asked.
int XThemeBase::GetColorBySlot(int number, int& out) const {
    std::string name;
    if (!GetSlotName(number, name))
        return kNotFound;
    if (GetHexByName(name, out) == kFoundLocal)
        return kFoundLocal;
    if (m_ownPalette && m_ownPalette->GetColorBySlot(number, out))
        return kFoundLocal;
    if (TPalette* current = GetCurrentPalette(); current && current->GetColorBySlot(number, out))
        return kFoundPalette;
    return kNotFound;
}

// Unlike GetColorBySlot, an own palette fully replaces the current one here, with no second try.
// 0xFFFFFFFF means there was no palette to ask.
std::uint32_t XThemeBase::GetColor(int number) const {
    std::string name;
    int value = 0;
    if (GetSlotName(number, name) && GetHexByName(name, value) == kFoundLocal)
        return std::uint32_t(value);
    const TPalette* p = m_ownPalette ? m_ownPalette : GetCurrentPalette();
    return p ? p->GetEntryColor(number) : 0xFFFFFFFFu;
}

// A COLORREF keeps red in its low byte and ARGB keeps blue there, so the two swap places:
// 0x00112233 with alpha 0x80 becomes 0x80332211. A missing colour comes out white.
void XThemeBase::GetColorARGB(std::uint32_t& out, int number, int alpha) const {
    std::uint32_t c = GetColor(number);
    if (c == 0xFFFFFFFFu)
        c = 0x00FFFFFF;
    std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    out = (std::uint32_t(alpha & 0xFF) << 24) | (r << 16) | (g << 8) | b;
}

// Add is reached only for a new name, whose text then goes in as the definition's default.
int XThemeBase::SetStringOverride(const std::string& name, const std::string& text) {
    if (m_overrides.Find(name))
        return m_overrides.SetString(name, text);
    return m_overrides.Add(PropDef::FromString(name, 0, text, 0));
}

int XThemeBase::SetIntOverride(const std::string& name, int value) {
    return SetStringOverride(name, IntText(value));
}

// Colours are stored as text like other overrides, and GetHexByName reads them back as numbers.
int XThemeBase::SetColorOverride(const std::string& name, std::uint32_t color) {
    return SetStringOverride(name, ColorText(color));
}

int XThemeBase::SetStringBySlot(int number, const std::string& text) {
    std::string name;
    return GetSlotName(number, name) ? SetStringOverride(name, text) : 0;
}

int XThemeBase::SetIntBySlot(int number, int value) {
    std::string name;
    return GetSlotName(number, name) ? SetIntOverride(name, value) : 0;
}

int XThemeBase::SetColorBySlot(int number, std::uint32_t color) {
    std::string name;
    return GetSlotName(number, name) ? SetColorOverride(name, color) : 0;
}

int XThemeBase::SetDefaultInt(int number, int value) {
    const auto name = SlotTakingDefault(number, m_overrides);
    return name ? m_overrides.Add(PropDef::FromInt(*name, 0, value, 0)) : 0;
}

// An existing override is never replaced by a default, so a value loaded earlier stays.
int XThemeBase::SetDefaultColor(int number, std::uint32_t color) {
    const auto name = SlotTakingDefault(number, m_overrides);
    return name ? m_overrides.Add(PropDef::FromColor(*name, 0, color, 0)) : 0;
}

// One call removes one override, the nearest. If the parent holds the same name, its value shows
// next, and a second call removes that one too, for every window using that parent.
bool XThemeBase::RemoveOverride(const std::string& name) {
    if (m_overrides.Remove(name))
        return true;
    XThemeBase* parent = GetParentTheme();
    return parent && parent->RemoveOverride(name);
}

bool XThemeBase::RemoveOverrideBySlot(int number) {
    std::string name;
    return GetSlotName(number, name) && RemoveOverride(name);
}

// The pair of zeros tells the owner that the editor has let go of it; an owner that is not a
// platform Window hears nothing.
void XThemeBase::NotifyEditorReleased() {
    if (auto* w = dynamic_cast<platform::gui::Window*>(m_owner))
        w->SendMessage(WmOpenThemeEditor, 0, 0);
}

} // namespace olbem
