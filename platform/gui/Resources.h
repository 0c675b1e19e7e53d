#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <Qt>

#include "platform/gui/Menu.h"

// Resources from our own resource files: one module per file, one file per language, the
// same ids in each. One module is current (the language's); look-ups search the current
// module, then the program's, then the others in the order they were added.
namespace platform::gui {

// Positions in dialog units: x and width in quarters of the font's average character
// width, y and height in eighths of its height.
struct DluRect {
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct ControlTemplate {
    int id = -1;
    std::uint16_t atom = 0;  // 0x80 button .. 0x85 combo box; 0 for a named class
    std::string className;   // "Button", "Edit", ... or a named class ("SysListView32")
    std::uint32_t style = 0; // WS_ and class style bits, as the template gives them
    std::uint32_t exStyle = 0;
    DluRect rect;
    std::string text;
};

struct DialogTemplate {
    int id = 0;
    DluRect rect;
    std::uint32_t style = 0;
    std::string caption;
    int pointSize = 8;
    std::string faceName = "MS Shell Dlg";
    bool rtl = false; // mirror the control positions (Arabic-set templates)
    std::vector<ControlTemplate> controls;
};

// A tool bar: button cells of the bitmap of the same id, one per command (0 = separator).
struct ToolBarTemplate {
    int id = 0;
    int buttonWidth = 16;
    int buttonHeight = 15;
    std::vector<std::uint32_t> commands;
};

class ResourceModule {
public:
    // Resolves a symbolic id ("IDD_THEME_EDIT") to its number; nothing when unknown.
    using Resolver = std::function<std::optional<int>(std::string_view)>;

    // Parses a resource file's text. On failure, nothing, and `error` (when given) says
    // which line and why.
    static std::shared_ptr<ResourceModule> Parse(std::string_view text, const Resolver& resolver,
                                                 std::string* error = nullptr);
    static std::shared_ptr<ResourceModule> LoadFile(const std::filesystem::path& path,
                                                    const Resolver& resolver,
                                                    std::string* error = nullptr);
    // A library's own file, whose ids are plain numbers: read on first use and kept for the
    // process; null (and tried again next time) while missing or unreadable.
    static std::shared_ptr<ResourceModule> LoadOnce(const std::filesystem::path& path);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Language() const { return m_language; }
    bool IsRightToLeft() const { return m_rtl; }

    const DialogTemplate* FindDialog(int id) const;
    const Menu* FindMenu(int id) const;
    std::optional<std::string> FindString(int id) const;
    // Raw resources of other kinds (HTML pages): the bytes, or nothing.
    std::optional<std::string> FindData(const std::string& kind, int id) const;
    const ToolBarTemplate* FindToolBar(int id) const;
    // The folder the module was loaded from (image files of BITMAP and ICON data lie there).
    const std::filesystem::path& Folder() const { return m_folder; }

    const std::map<int, DialogTemplate>& Dialogs() const { return m_dialogs; }
    const std::map<int, Menu>& Menus() const { return m_menus; }
    const std::map<int, std::string>& Strings() const { return m_strings; }

private:
    friend class ResourceParser;
    std::string m_name;
    std::string m_language = "english";
    bool m_rtl = false;
    std::map<int, DialogTemplate> m_dialogs;
    std::map<int, Menu> m_menus;
    std::map<int, std::string> m_strings;
    std::map<std::pair<std::string, int>, std::string> m_data;
    std::map<int, ToolBarTemplate> m_toolbars;
    std::filesystem::path m_folder;
};

class Resources {
public:
    // The program's own module (searched after the current one) and the current one.
    static void SetProgramModule(std::shared_ptr<ResourceModule> module);
    static std::shared_ptr<ResourceModule> ProgramModule();
    // Makes the module current and returns the previous one (null means the program's).
    static std::shared_ptr<ResourceModule> SetCurrent(std::shared_ptr<ResourceModule> module);
    static std::shared_ptr<ResourceModule> Current();
    // Further modules searched last, in order (libraries' resources).
    static void AddModule(std::shared_ptr<ResourceModule> module);
    static void RemoveModule(const std::shared_ptr<ResourceModule>& module);
    // Forgets every module (tests, program exit).
    static void Reset();

    // The language switch: the module becomes current and windows created from now on
    // take its direction. Open windows are not changed here.
    static void SwitchLanguage(std::shared_ptr<ResourceModule> module);
    static Qt::LayoutDirection CurrentLayoutDirection();

    // Chain look-ups.
    static const DialogTemplate* FindDialog(int id, const ResourceModule** from = nullptr);
    static std::optional<Menu> LoadMenu(int id); // a copy the caller may change
    static std::optional<std::string> LoadString(int id);
    static std::string LoadStringOr(int id, std::string fallback = {});
    static std::optional<std::string> FindData(const std::string& kind, int id);
    static const ToolBarTemplate* FindToolBar(int id);
    // The image of a BITMAP or ICON resource (DATA kind id "file", a file in the folder of the
    // module that holds the entry); a null image when missing or unreadable.
    static QImage LoadImage(const std::string& kind, int id);

    // Modules in search order.
    static std::vector<std::shared_ptr<ResourceModule>> Chain();
};

} // namespace platform::gui
