/*
 * Parses a line-based resource text into dialogs, menus, strings, tool bars and data entries, and
 * looks them up by id across several loaded modules. ResourceModule::Parse runs a ResourceParser
 * that fills one module; LoadFile adds the file reading, name and folder, and LoadOnce caches the
 * result per path. The Resources functions share one process-wide chain and search it in the order
 * current, program, then added modules, taking the first match. A module has to be set or added
 * there before its entries can be found through Resources.
 */
#include "platform/gui/Resources.h"

#include <algorithm>
#include <mutex>

#include <QImageReader>

#include "platform/core/FileReplace.h"
#include "platform/core/Text.h"
#include "platform/gui/Messages.h"

namespace platform::gui {

// ---- the resource file's text form ----
//
// One statement a line; "#" starts a comment line. Texts are in double quotes with the
// escapes \" \\ \t \n. Numbers are decimal, 0x hex, or symbols (the module's resolver, then the
// style names below), joined by '|'.
//   LANGUAGE name LTR|RTL
//   STRINGTABLE, then lines of id "text", then END
//   DIALOG id x y cx cy [STYLE n] [FONT points "face"] [CAPTION "text"] [RTL]
//     CONTROL id class style x y cx cy "text" [EXSTYLE n] [HIDDEN]
//   END
//   MENU id, then POPUP "text" [GRAYED] ... END, ITEM id "text" [GRAYED] [CHECKED], SEPARATOR; END
//   TOOLBAR id width height, then lines of BUTTON id or SEPARATOR, then END
//   DATA kind id "text"           (BITMAP data names an image file beside the program)
class ResourceParser {
public:
    ResourceParser(ResourceModule& module, const ResourceModule::Resolver& resolver)
        : m_module(module), m_resolver(resolver) {}

    // Feeds the text to Line one line at a time and stops at the first failure, whose message gets
    // the line number in front. An empty text has no lines and succeeds with an empty module.
    bool Run(std::string_view text, std::string* error) {
        std::size_t pos = 0;
        while (pos <= text.size()) {
            std::size_t eol = text.find('\n', pos);
            std::string_view line = text.substr(
                pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
            // For "a\n" the second pass starts at position 2, the end of the text, and stops here,
            // so m_line stays at 1.
            if (eol == std::string_view::npos && line.empty())
                break; // the end after a final newline is no line of its own
            ++m_line;
            if (!Line(line)) {
                if (error)
                    *error = "line " + std::to_string(m_line) + ": " + m_error;
                return false;
            }
            if (eol == std::string_view::npos)
                break;
            pos = eol + 1;
        }
        // A block still open at the end of the text is an error; each block has to return the
        // state to Top with its own END.
        if (!m_stack.empty() || m_state != State::Top) {
            if (error)
                *error = "line " + std::to_string(m_line) + ": missing END";
            return false;
        }
        return true;
    }

private:
    // Which kind of block the next line belongs to. Nested popups all share Menu; their depth is
    // kept in m_stack.
    enum class State { Top, Strings, Dialog, Menu, ToolBar };

    // The quoted flag keeps a text apart from a bare word with the same letters, and lets an empty
    // text "" be a token of its own.
    struct Token {
        bool quoted = false;
        std::string text;
    };

    bool Tokenize(std::string_view line, std::vector<Token>& out) {
        std::size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            // Lines are cut at '\n' only, so the '\r' of a CRLF ending arrives here and is dropped
            // as blank space.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            if (c == '"') {
                Token t;
                t.quoted = true;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    char d = line[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    // After a backslash, t and n become tab and newline and any other character
                    // stands for itself, which covers \" and \\. The escaped character is consumed
                    // here, so an escaped quote never reaches the closing test.
                    if (d == '\\' && i < line.size()) {
                        char e = line[i++];
                        t.text += e == 't' ? '\t' : e == 'n' ? '\n' : e;
                    } else {
                        t.text += d;
                    }
                }
                if (!closed)
                    return Fail("unterminated text");
                out.push_back(std::move(t));
                continue;
            }
            Token t;
            // A quote ends a bare word as a blank does, so abc"def" gives two tokens.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '"')
                t.text += line[i++];
            out.push_back(std::move(t));
        }
        return true;
    }

    // Returns false so that a parsing step can end with "return Fail(...)". Callers give up at
    // once on false, which keeps the first message as the one reported.
    bool Fail(std::string message) {
        m_error = std::move(message);
        return false;
    }

    // The lookup is exact, so style names are case-sensitive, while the statement words go through
    // Is and are not. The keys are views of string literals, which live as long as the static map.
    static std::optional<std::uint32_t> StyleName(std::string_view name) {
        static const std::map<std::string_view, std::uint32_t> names = {
            {"WS_GROUP", WS_GROUP},
            {"WS_TABSTOP", WS_TABSTOP},
            {"WS_VISIBLE", WS_VISIBLE},
            {"WS_DISABLED", WS_DISABLED},
            {"WS_CHILD", 0x40000000},
            {"WS_BORDER", 0x00800000},
            {"WS_VSCROLL", 0x00200000},
            {"WS_HSCROLL", 0x00100000},
            {"WS_CAPTION", 0x00C00000},
            {"WS_SYSMENU", 0x00080000},
            {"WS_POPUP", 0x80000000},
            {"DS_MODALFRAME", 0x80},
            {"BS_PUSHBUTTON", BS_PUSHBUTTON},
            {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
            {"BS_CHECKBOX", BS_CHECKBOX},
            {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
            {"BS_RADIOBUTTON", BS_RADIOBUTTON},
            {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
            {"BS_GROUPBOX", BS_GROUPBOX},
            {"BS_OWNERDRAW", BS_OWNERDRAW},
            {"BS_LEFTTEXT", BS_LEFTTEXT},
            {"BS_ICON", BS_ICON},
            {"BS_BITMAP", BS_BITMAP},
            {"BS_RIGHT", BS_RIGHT},
            {"SS_LEFT", 0},
            {"SS_CENTER", 1},
            {"SS_RIGHT", 2},
            {"SS_ICON", SS_ICON},
            {"SS_OWNERDRAW", 0xD},
            {"SS_BITMAP", 0xE},
            {"SS_NOPREFIX", SS_NOPREFIX},
            {"SS_NOTIFY", SS_NOTIFY},
            {"ES_LEFT", 0},
            {"ES_MULTILINE", ES_MULTILINE},
            {"ES_PASSWORD", ES_PASSWORD},
            {"ES_AUTOHSCROLL", 0x80},
            {"ES_READONLY", ES_READONLY},
            {"ES_NUMBER", 0x2000},
            {"LVS_REPORT", 0x1},
            {"LVS_SINGLESEL", 0x4},
            {"LVS_SORTASCENDING", 0x10},
            {"CBS_DROPDOWN", 0x2},
            {"CBS_DROPDOWNLIST", 0x3},
            {"LBS_NOTIFY", 0x1},
            {"LBS_SORT", 0x2},
            {"LBS_EXTENDEDSEL", 0x800},
            {"CBS_SORT", 0x100},
        };
        auto it = names.find(name);
        if (it == names.end())
            return std::nullopt;
        return it->second;
    }

    // Splits the token at '|' and combines the parts with OR: "0x10|3" gives 19. The result is
    // written only when every part is valid.
    bool Number(const Token& t, std::int64_t& out) {
        if (t.quoted)
            return Fail("a number was expected, not a text");
        std::int64_t value = 0;
        std::string_view s = t.text;
        std::size_t start = 0;
        // The <= lets a trailing '|' yield one more, empty part, which Atom rejects: "1|" is an
        // error, not 1.
        while (start <= s.size()) {
            std::size_t bar = s.find('|', start);
            std::string_view part = s.substr(
                start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
            std::int64_t v = 0;
            if (!Atom(part, v))
                return false;
            value |= v;
            if (bar == std::string_view::npos)
                break;
            start = bar + 1;
        }
        out = value;
        return true;
    }

    // Reads one part of a number. A leading digit decides for a literal; anything else is a
    // symbol, offered to the resolver first, so a module's own symbol wins over a style name
    // spelled the same.
    bool Atom(std::string_view part, std::int64_t& out) {
        if (part.empty())
            return Fail("empty number");
        bool negative = part[0] == '-';
        std::string_view digits = negative ? part.substr(1) : part;
        if (!digits.empty() && platform::IsDigit(digits[0])) {
            int base = 10;
            // A bare "0x" is too short for this test and is read as decimal, where the x makes it
            // a bad number.
            if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
                base = 16;
                digits.remove_prefix(2);
            }
            std::int64_t v = 0;
            for (char c : digits) {
                int d = base == 16             ? platform::HexDigitValue(c)
                        : platform::IsDigit(c) ? c - '0'
                                               : -1;
                if (d < 0)
                    return Fail("bad number '" + std::string(part) + "'");
                v = v * base + d;
                // Testing after each digit keeps the 64-bit value from overflowing however long
                // the literal is. The limit applies to the size before the sign is put on.
                if (v > 0xFFFFFFFFll)
                    return Fail("number too large '" + std::string(part) + "'");
            }
            out = negative ? -v : v;
            return true;
        }
        // A minus sign is accepted only before digits, so a symbol cannot be negated.
        if (negative)
            return Fail("bad number '" + std::string(part) + "'");
        if (m_resolver) {
            if (auto v = m_resolver(part)) {
                out = *v;
                return true;
            }
        }
        if (auto v = StyleName(part)) {
            out = *v;
            return true;
        }
        return Fail("unknown symbol '" + std::string(part) + "'");
    }

    bool Int(const Token& t, int& out) {
        std::int64_t v = 0;
        if (!Number(t, v))
            return false;
        out = int(v);
        return true;
    }

    // Compares with the token in capitals, so the word passed in must be in capitals too. A quoted
    // token never matches, which lets a text such as "END" appear without closing a block.
    static bool Is(const Token& t, const char* word) {
        if (t.quoted)
            return false;
        return platform::AsciiUpper(t.text) == word;
    }

    bool Line(std::string_view line) {
        std::vector<Token> tk;
        if (!Tokenize(line, tk))
            return false;
        // Blank lines and comments are dropped before the state is looked at, so they can stand
        // inside a block as well as between blocks. A '#' starts a comment only as the first
        // character of the first token.
        if (tk.empty() || (!tk[0].quoted && !tk[0].text.empty() && tk[0].text[0] == '#'))
            return true;
        switch (m_state) {
        case State::Top:
            return TopLine(tk);
        case State::Strings:
            return StringLine(tk);
        case State::Dialog:
            return DialogLine(tk);
        case State::Menu:
            return MenuLine(tk);
        case State::ToolBar:
            return ToolBarLine(tk);
        }
        return true;
    }

    bool TopLine(const std::vector<Token>& tk) {
        if (Is(tk[0], "LANGUAGE")) {
            if (tk.size() < 2)
                return Fail("LANGUAGE needs a name");
            m_module.m_language = tk[1].text;
            // Left to right is the default: a missing third word, or one other than RTL, gives
            // false. A later LANGUAGE line replaces the earlier one.
            m_module.m_rtl = tk.size() > 2 && Is(tk[2], "RTL");
            return true;
        }
        if (Is(tk[0], "STRINGTABLE")) {
            m_state = State::Strings;
            return true;
        }
        if (Is(tk[0], "DATA")) {
            int id = 0;
            if (tk.size() < 4 || !tk[3].quoted)
                return Fail("DATA kind id \"text\"");
            if (!Int(tk[2], id))
                return false;
            // A second entry with the same kind and id replaces the first, unlike dialogs, menus,
            // strings and tool bars, where a repeated id is an error.
            m_module.m_data[{tk[1].text, id}] = tk[3].text;
            return true;
        }
        if (Is(tk[0], "DIALOG")) {
            if (tk.size() < 6)
                return Fail("DIALOG id x y cx cy");
            DialogTemplate d;
            if (!Int(tk[1], d.id) || !Int(tk[2], d.rect.x) || !Int(tk[3], d.rect.y) ||
                !Int(tk[4], d.rect.cx) || !Int(tk[5], d.rect.cy))
                return false;
            // The options can come in any order. One that lacks its arguments fails its length
            // test and falls through to the "unexpected" error.
            for (std::size_t i = 6; i < tk.size(); ++i) {
                if (Is(tk[i], "STYLE") && i + 1 < tk.size()) {
                    std::int64_t v = 0;
                    if (!Number(tk[++i], v))
                        return false;
                    d.style = std::uint32_t(v);
                } else if (Is(tk[i], "FONT") && i + 2 < tk.size() && tk[i + 2].quoted) {
                    if (!Int(tk[i + 1], d.pointSize))
                        return false;
                    d.faceName = tk[i + 2].text;
                    i += 2;
                } else if (Is(tk[i], "CAPTION") && i + 1 < tk.size() && tk[i + 1].quoted) {
                    d.caption = tk[++i].text;
                } else if (Is(tk[i], "RTL")) {
                    d.rtl = true;
                } else {
                    return Fail("unexpected '" + tk[i].text + "' in DIALOG");
                }
            }
            // The repeated id is reported at the header line, although the dialog enters the
            // module only when DialogLine meets END.
            if (m_module.m_dialogs.count(d.id))
                return Fail("dialog " + std::to_string(d.id) + " defined twice");
            m_dialog = std::move(d);
            m_state = State::Dialog;
            return true;
        }
        if (Is(tk[0], "TOOLBAR")) {
            if (tk.size() != 4)
                return Fail("TOOLBAR id width height");
            ToolBarTemplate t;
            if (!Int(tk[1], t.id) || !Int(tk[2], t.buttonWidth) || !Int(tk[3], t.buttonHeight))
                return false;
            if (t.buttonWidth <= 0 || t.buttonHeight <= 0)
                return Fail("button sizes must be positive");
            if (m_module.m_toolbars.count(t.id))
                return Fail("tool bar " + std::to_string(t.id) + " defined twice");
            m_toolbar = std::move(t);
            m_state = State::ToolBar;
            return true;
        }
        if (Is(tk[0], "MENU")) {
            // When Int fails it has already recorded its own message, so plain false is returned
            // there to keep it; only the missing id needs a message here.
            if (tk.size() < 2 || !Int(tk[1], m_menuId))
                return tk.size() < 2 ? Fail("MENU id") : false;
            if (m_module.m_menus.count(m_menuId))
                return Fail("menu " + std::to_string(m_menuId) + " defined twice");
            m_stack.clear();
            // The bottom of the stack is the menu itself; each open POPUP puts one more entry on
            // top.
            m_stack.push_back(std::make_shared<Menu>());
            m_state = State::Menu;
            return true;
        }
        return Fail("unknown statement '" + tk[0].text + "'");
    }

    // Strings go straight into the module line by line. If a later line fails, Parse returns null
    // and drops the module with them.
    bool StringLine(const std::vector<Token>& tk) {
        if (Is(tk[0], "END")) {
            m_state = State::Top;
            return true;
        }
        int id = 0;
        if (tk.size() != 2 || !tk[1].quoted)
            return Fail("id \"text\" expected");
        if (!Int(tk[0], id))
            return false;
        if (m_module.m_strings.count(id))
            return Fail("string " + std::to_string(id) + " defined twice");
        m_module.m_strings[id] = tk[1].text;
        return true;
    }

    // Returns 0 for a class outside the table; the caller keeps the class name next to the atom,
    // so such a control can still be told by name. Case does not matter.
    static std::uint16_t AtomOf(const std::string& name) {
        static const std::map<std::string, std::uint16_t> atoms = {
            {"button", kAtomButton},   {"edit", kAtomEdit},           {"static", kAtomStatic},
            {"listbox", kAtomListBox}, {"scrollbar", kAtomScrollBar}, {"combobox", kAtomComboBox}};
        auto it = atoms.find(platform::AsciiLower(name));
        return it == atoms.end() ? 0 : it->second;
    }

    bool DialogLine(const std::vector<Token>& tk) {
        if (Is(tk[0], "END")) {
            // The id is copied before the move because m_dialog should not be read again until it
            // has been reset.
            int id = m_dialog.id;
            m_module.m_dialogs[id] = std::move(m_dialog);
            m_dialog = {};
            m_state = State::Top;
            return true;
        }
        if (!Is(tk[0], "CONTROL"))
            return Fail("CONTROL or END expected");
        if (tk.size() < 9 || !tk[8].quoted)
            return Fail("CONTROL id class style x y cx cy \"text\"");
        ControlTemplate c;
        std::int64_t style = 0;
        if (!Int(tk[1], c.id) || !Number(tk[3], style) || !Int(tk[4], c.rect.x) ||
            !Int(tk[5], c.rect.y) || !Int(tk[6], c.rect.cx) || !Int(tk[7], c.rect.cy))
            return false;
        c.className = tk[2].text;
        c.atom = AtomOf(c.className);
        // As in the platform's templates, a control is a visible child unless said otherwise.
        c.style = std::uint32_t(style) | 0x40000000u | WS_VISIBLE;
        c.text = tk[8].text;
        for (std::size_t i = 9; i < tk.size(); ++i) {
            if (Is(tk[i], "EXSTYLE") && i + 1 < tk.size()) {
                std::int64_t v = 0;
                if (!Number(tk[++i], v))
                    return false;
                c.exStyle = std::uint32_t(v);
            } else if (Is(tk[i], "HIDDEN")) {
                // WS_VISIBLE was added above for every control, so HIDDEN clears it even when the
                // style names it: style 0 with HIDDEN ends as 0x40000000.
                c.style &= ~WS_VISIBLE;
            } else {
                return Fail("unexpected '" + tk[i].text + "' in CONTROL");
            }
        }
        m_dialog.controls.push_back(std::move(c));
        return true;
    }

    bool ToolBarLine(const std::vector<Token>& tk) {
        if (Is(tk[0], "END")) {
            int id = m_toolbar.id;
            m_module.m_toolbars[id] = std::move(m_toolbar);
            m_toolbar = {};
            m_state = State::Top;
            return true;
        }
        if (Is(tk[0], "SEPARATOR")) {
            // A separator is stored as command 0 in the same list as the buttons, which keeps the
            // order of the lines.
            m_toolbar.commands.push_back(0);
            return true;
        }
        int id = 0;
        if (!Is(tk[0], "BUTTON") || tk.size() != 2)
            return Fail("BUTTON id, SEPARATOR or END expected");
        if (!Int(tk[1], id))
            return false;
        m_toolbar.commands.push_back(std::uint32_t(id));
        return true;
    }

    // Reads the words from index "from" on and adds their bits to flags, which callers start at 0.
    // An unknown word fails the whole line.
    bool Flags(const std::vector<Token>& tk, std::size_t from, std::uint32_t& flags) {
        for (std::size_t i = from; i < tk.size(); ++i) {
            if (Is(tk[i], "GRAYED"))
                flags |= MF_GRAYED;
            else if (Is(tk[i], "CHECKED"))
                flags |= MF_CHECKED;
            else if (Is(tk[i], "OWNERDRAW"))
                flags |= MF_OWNERDRAW;
            else
                return Fail("unexpected '" + tk[i].text + "' in menu");
        }
        return true;
    }

    bool MenuLine(const std::vector<Token>& tk) {
        // This refers to the Menu the shared pointer owns, not to the vector's element, so it
        // stays valid when a push_back moves the elements.
        Menu& current = *m_stack.back();
        if (Is(tk[0], "END")) {
            // The END of the outermost level stores the menu under the id from its header. The
            // move has to come before clear, which lets go of the stack's pointer to it. A deeper
            // END only returns to the parent menu.
            if (m_stack.size() == 1) {
                m_module.m_menus[m_menuId] = std::move(current);
                m_stack.clear();
                m_state = State::Top;
            } else {
                m_stack.pop_back();
            }
            return true;
        }
        if (Is(tk[0], "SEPARATOR")) {
            current.AppendSeparator();
            return true;
        }
        if (Is(tk[0], "POPUP")) {
            if (tk.size() < 2 || !tk[1].quoted)
                return Fail("POPUP \"text\"");
            std::uint32_t flags = 0;
            if (!Flags(tk, 2, flags))
                return false;
            auto sub = std::make_shared<Menu>();
            // The popup is handed to its parent while still empty and then pushed, so the lines
            // that follow go into it until its END.
            current.AppendPopup(tk[1].text, sub, flags);
            m_stack.push_back(sub);
            return true;
        }
        if (Is(tk[0], "ITEM")) {
            int id = 0;
            if (tk.size() < 3 || !tk[2].quoted)
                return Fail("ITEM id \"text\"");
            if (!Int(tk[1], id))
                return false;
            std::uint32_t flags = 0;
            if (!Flags(tk, 3, flags))
                return false;
            current.AppendMenu(flags, std::uint32_t(id), tk[2].text);
            return true;
        }
        return Fail("POPUP, ITEM, SEPARATOR or END expected");
    }

    ResourceModule& m_module;
    // Held by reference, so the resolver must outlive the parser; in Parse both last for the one
    // call.
    const ResourceModule::Resolver& m_resolver;
    State m_state = State::Top;
    // Counts from 1, blank and comment lines included, so it matches the line numbers an editor
    // shows.
    int m_line = 0;
    std::string m_error;
    // The dialog being read, from its header to its END; m_toolbar below serves tool bars in the
    // same way.
    DialogTemplate m_dialog;
    int m_menuId = 0;
    // The menus open at this point, outermost first. It is empty outside a MENU block, and
    // MenuLine relies on at least one entry.
    std::vector<std::shared_ptr<Menu>> m_stack;
    ToolBarTemplate m_toolbar;
};

// Gives a complete module or null: after a failure the partly filled one is dropped with its last
// pointer. The error string can be null.
std::shared_ptr<ResourceModule>
ResourceModule::Parse(std::string_view text, const Resolver& resolver, std::string* error) {
    auto module = std::make_shared<ResourceModule>();
    ResourceParser parser(*module, resolver);
    if (!parser.Run(text, error))
        return nullptr;
    return module;
}

std::shared_ptr<ResourceModule> ResourceModule::LoadFile(const std::filesystem::path& path,
                                                         const Resolver& resolver,
                                                         std::string* error) {
    const auto text = platform::ReadWholeFile(path, error);
    if (!text)
        return nullptr;
    std::string detail;
    auto module = Parse(*text, resolver, &detail);
    if (!module) {
        if (error)
            *error = path.string() + ": " + detail;
        return nullptr;
    }
    // The name is the file name without its suffix: lang/de.txt gives "de". The folder is kept
    // because LoadImage looks for image files there; a module made by Parse alone gets neither.
    module->SetName(path.stem().string());
    module->m_folder = path.parent_path();
    return module;
}

std::shared_ptr<ResourceModule> ResourceModule::LoadOnce(const std::filesystem::path& path) {
    static std::mutex lock;
    static std::map<std::filesystem::path, std::shared_ptr<ResourceModule>> loaded;
    // Held during the load as well, so two threads asking for the same path do not both read it; a
    // request for another path waits too.
    std::lock_guard guard(lock);
    auto& module = loaded[path];
    // A failed load leaves the entry null, so the next call tries again. The resolver here knows
    // no symbols, so ids in such a file must be plain numbers or built-in style names. The path is
    // compared as given: two spellings of one file load it twice.
    if (!module)
        module = LoadFile(path, [](std::string_view) { return std::optional<int>(); });
    return module;
}

// The pointer leads into the module's own map, so it must not be used after the module is gone.
// FindMenu and FindToolBar follow the same rule, while strings and data are returned as copies.
const DialogTemplate* ResourceModule::FindDialog(int id) const {
    auto it = m_dialogs.find(id);
    return it == m_dialogs.end() ? nullptr : &it->second;
}

const Menu* ResourceModule::FindMenu(int id) const {
    auto it = m_menus.find(id);
    return it == m_menus.end() ? nullptr : &it->second;
}

std::optional<std::string> ResourceModule::FindString(int id) const {
    auto it = m_strings.find(id);
    if (it == m_strings.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> ResourceModule::FindData(const std::string& kind, int id) const {
    auto it = m_data.find({kind, id});
    if (it == m_data.end())
        return std::nullopt;
    return it->second;
}

const ToolBarTemplate* ResourceModule::FindToolBar(int id) const {
    auto it = m_toolbars.find(id);
    return it == m_toolbars.end() ? nullptr : &it->second;
}

// ---- the module chain ----

namespace {
struct ModuleChain {
    std::shared_ptr<ResourceModule> program;
    std::shared_ptr<ResourceModule> current;
    std::vector<std::shared_ptr<ResourceModule>> others;
};
// Built on first use, so code that runs during static initialisation can already reach it.
ModuleChain& TheChain() {
    static ModuleChain chain;
    return chain;
}
} // namespace

void Resources::SetProgramModule(std::shared_ptr<ResourceModule> module) {
    TheChain().program = std::move(module);
}
std::shared_ptr<ResourceModule> Resources::ProgramModule() {
    return TheChain().program;
}

// Returns the module that was set before, possibly null, so that a caller can switch for a while
// and then put it back.
std::shared_ptr<ResourceModule> Resources::SetCurrent(std::shared_ptr<ResourceModule> module) {
    auto previous = TheChain().current;
    TheChain().current = std::move(module);
    return previous;
}

// Falls back to the program's module when none is set, and is null only if both are missing.
std::shared_ptr<ResourceModule> Resources::Current() {
    return TheChain().current ? TheChain().current : TheChain().program;
}

void Resources::AddModule(std::shared_ptr<ResourceModule> module) {
    auto& others = TheChain().others;
    // Null modules and repeats are ignored, so adding one twice needs only one RemoveModule.
    if (module && std::find(others.begin(), others.end(), module) == others.end())
        others.push_back(std::move(module));
}

void Resources::RemoveModule(const std::shared_ptr<ResourceModule>& module) {
    auto& others = TheChain().others;
    others.erase(std::remove(others.begin(), others.end(), module), others.end());
}

// Drops the chain's references only; modules loaded by LoadOnce stay in its cache.
void Resources::Reset() {
    TheChain() = ModuleChain{};
}

// Only changes which module is searched first. Widgets that already exist are not told, so a
// window has to load its texts again to show the new language.
void Resources::SwitchLanguage(std::shared_ptr<ResourceModule> module) {
    SetCurrent(std::move(module));
}

Qt::LayoutDirection Resources::CurrentLayoutDirection() {
    auto current = Current();
    return current && current->IsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// Builds the search order afresh on each call, without nulls, and lists a module once even if it
// is both current and program. The list holds shared pointers, so the modules stay alive while a
// lookup walks it.
std::vector<std::shared_ptr<ResourceModule>> Resources::Chain() {
    std::vector<std::shared_ptr<ResourceModule>> out;
    auto add = [&out](const std::shared_ptr<ResourceModule>& m) {
        if (m && std::find(out.begin(), out.end(), m) == out.end())
            out.push_back(m);
    };
    add(TheChain().current);
    add(TheChain().program);
    for (auto& m : TheChain().others)
        add(m);
    return out;
}

// On a match, from receives the module that holds the dialog; on a miss it is left untouched.
// Neither pointer keeps the module alive, so a caller that removes modules has to hold one itself.
const DialogTemplate* Resources::FindDialog(int id, const ResourceModule** from) {
    for (auto& m : Chain())
        if (const DialogTemplate* d = m->FindDialog(id)) {
            if (from)
                *from = m.get();
            return d;
        }
    return nullptr;
}

// Hands out a clone instead of a pointer into the module, as FindDialog and FindToolBar do.
std::optional<Menu> Resources::LoadMenu(int id) {
    for (auto& m : Chain())
        if (const Menu* menu = m->FindMenu(id))
            return menu->Clone();
    return std::nullopt;
}

std::optional<std::string> Resources::LoadString(int id) {
    for (auto& m : Chain())
        if (auto s = m->FindString(id))
            return s;
    return std::nullopt;
}

// The fallback is used only when no module has the id; an empty string that is found is returned
// as it is.
std::string Resources::LoadStringOr(int id, std::string fallback) {
    auto s = LoadString(id);
    return s ? *s : std::move(fallback);
}

const ToolBarTemplate* Resources::FindToolBar(int id) {
    for (auto& m : Chain())
        if (const ToolBarTemplate* t = m->FindToolBar(id))
            return t;
    return nullptr;
}

// The first module with a matching entry decides. If its file cannot be read, the result is a null
// image and later modules are not tried.
QImage Resources::LoadImage(const std::string& kind, int id) {
    for (auto& m : Chain())
        if (auto file = m->FindData(kind, id)) {
            // Only a plain file name beside the module: the entry cannot point elsewhere.
            std::filesystem::path name(*file);
            // An entry such as "icons/a.png" has a parent path and gives a null image, while
            // "a.png" goes on to be joined to the module's folder.
            if (name.has_parent_path() || name.is_absolute() || name.empty())
                return {};
            const QString path = QString::fromStdString((m->Folder() / name).string());
            // The suffix names the format: guessing it makes Qt load every image plugin it
            // has to ask each one. A file whose suffix is not what it holds is guessed as before.
            QImageReader reader(
                path,
                QString::fromStdString(name.extension().string()).mid(1).toLower().toLatin1());
            // With detection off, only the format named by the suffix is tried: "logo.PNG" gives
            // "png" once the dot is cut and the case lowered. If that fails, QImage(path) below
            // opens the file again and lets Qt work out the format.
            reader.setAutoDetectImageFormat(false);
            QImage image = reader.read();
            return image.isNull() ? QImage(path) : image;
        }
    return {};
}

std::optional<std::string> Resources::FindData(const std::string& kind, int id) {
    for (auto& m : Chain())
        if (auto s = m->FindData(kind, id))
            return s;
    return std::nullopt;
}

} // namespace platform::gui
