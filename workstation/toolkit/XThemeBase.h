#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/PropDefs.h"

class QWidget;

// The mixins every themed window carries: its help topics, and its theme look-ups (own
// overrides, then the window it inherits from, then its own palette, then the current one).
namespace olbem {

class TPalette;

// Look-up statuses; callers test kLookupMissing's 0x8000 bit.
constexpr int kFoundLocal = 0x1000;
constexpr int kFoundPalette = 0x2000;
constexpr int kNotFound = 0x8001;

// The message the editor's release sends to the owner window.
constexpr std::uint32_t WmOpenThemeEditor = res::WmOpenThemeEditor;

class HelpBase {
public:
    virtual ~HelpBase() = default;
    // The control's topic when it has one, else the default topic; false when neither.
    virtual bool GetHelpTopic(std::string& topic, const QWidget* control) const;
    // Id 0 sets the default topic.
    virtual bool SetHelpTopic(const std::string& topic, int controlId);
    virtual bool HasButtonTopics() const { return false; }

private:
    std::map<int, std::string> m_topics;
    std::string m_default;
};

// Set at start and never cleared: SetDefaultInt and SetDefaultColor do nothing while set.
extern bool ThemeDefaultsSuppressed;

class XThemeBase : public HelpBase {
public:
    // The window that carries the mixin (not owned; may be null for a free-standing theme).
    XThemeBase(QWidget* owner, int category) : m_owner(owner), m_category(category) {}
    ~XThemeBase() override = default;

    virtual XThemeBase* GetParentTheme() const { return nullptr; }
    // The overrides as archive bytes (grid views keep them in their documents); loading is
    // all or nothing.
    virtual int ExchangeOverrides(std::string& blob, int save);

    int GetStringByName(const std::string& name, std::string& out) const;
    int GetIntByName(const std::string& name, int& out) const;
    int GetHexByName(const std::string& name, int& out) const;
    int GetStringBySlot(int number, std::string& out) const;
    int GetIntBySlot(int number, int& out) const;
    int GetColorBySlot(int number, int& out) const;
    // 0xFFFFFFFF when neither the overrides nor a palette gives the colour.
    std::uint32_t GetColor(int number) const;
    // alpha<<24 | red<<16 | green<<8 | blue; a missing colour is white.
    void GetColorARGB(std::uint32_t& out, int number, int alpha) const;

    int SetStringOverride(const std::string& name, const std::string& text);
    int SetIntOverride(const std::string& name, int value);
    int SetColorOverride(const std::string& name, std::uint32_t color);
    int SetStringBySlot(int number, const std::string& text);
    int SetIntBySlot(int number, int value);
    int SetColorBySlot(int number, std::uint32_t color);
    int SetDefaultInt(int number, int value);
    int SetDefaultColor(int number, std::uint32_t color);
    bool RemoveOverride(const std::string& name);
    bool RemoveOverrideBySlot(int number);
    // Sends WmOpenThemeEditor (0, 0) to the owner window.
    void NotifyEditorReleased();

    int Category() const { return m_category; }
    QWidget* Owner() const { return m_owner; }
    PropDefs& Overrides() { return m_overrides; }
    const PropDefs& Overrides() const { return m_overrides; }
    void SetOwnPalette(TPalette* palette) { m_ownPalette = palette; }

private:
    PropDefs m_overrides;
    QWidget* m_owner;
    int m_category;
    TPalette* m_ownPalette = nullptr; // not owned
};

// The mixin of a window object (null when its class has none); GetParentTheme overrides
// find their parent's or grandparent's theme this way.
XThemeBase* ThemeOfWidget(QWidget* widget);

} // namespace olbem
