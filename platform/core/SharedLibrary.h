#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Loads a shared library by file name and binds symbols by name. A Windows name
// ("Sorbix.dll") maps to "libsorbix.so" in the program's own folder; only that absolute
// path is opened (no search path, no current folder).
namespace platform {

class SharedLibrary {
public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    ~SharedLibrary();

    // "Name.dll" (or "Name") -> <program folder>/libname.so; a folder before the name in
    // backslash form is dropped. A name with a slash is taken as a path, a relative one
    // from the program folder.
    static std::filesystem::path MapName(std::string_view name);
    // The folder of the running executable.
    static std::filesystem::path ProgramFolder();

    // Returns true when loaded; else Error() names the file and gives the loader's text.
    bool Load(std::string_view name);
    // Only an absolute path; anything else is refused without trying.
    bool LoadPath(const std::filesystem::path& path);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }
    // Null when missing; Error() then names the symbol.
    void* Symbol(const char* name);
    const std::string& Error() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::filesystem::path m_path; // of the loaded file, for messages
    std::string m_error;
};

} // namespace platform
