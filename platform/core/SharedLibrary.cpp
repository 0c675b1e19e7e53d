/*
 * Turns a library name into a path, opens that path with dlopen and looks up symbols in it. Load
 * passes the name through MapName and hands the result to LoadPath, which drops the library held
 * before and then tries the new one. One object owns at most one handle, and a move passes it on.
 * A failed load or lookup leaves its reason in m_error; a later successful load clears it, a
 * successful lookup does not.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/core/Text.h"

namespace platform {

namespace {

std::string LoaderText() {
    // dlerror hands out a message once and then forgets it, so it is called a single time per
    // failure.
    const char* e = ::dlerror();
    return e != nullptr ? e : "unknown error";
}

} // namespace

// The source keeps a null handle, so its destructor does not close the library now owned here.
SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path)),
      m_error(std::move(other.m_error)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        Unload();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
    }
    return *this;
}

SharedLibrary::~SharedLibrary() {
    Unload();
}

std::filesystem::path SharedLibrary::ProgramFolder() {
    std::vector<char> buf(4096);
    // readlink writes no terminating zero; n alone gives the length.
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return std::filesystem::current_path();
    return std::filesystem::path(std::string(buf.data(), static_cast<std::size_t>(n)))
        .parent_path();
}

std::filesystem::path SharedLibrary::MapName(std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        std::filesystem::path p(name);
        return p.is_absolute() ? p : ProgramFolder() / p;
    }
    if (auto slash = name.find_last_of('\\'); slash != std::string_view::npos)
        name = name.substr(slash + 1);
    // Names in Linux form keep their spelling, as "libz.so.1" does; "Sorbix.dll" goes on to become
    // "libsorbix.so".
    if (EndsWithAsciiNoCase(name, ".so") || name.find(".so.") != std::string_view::npos)
        return ProgramFolder() / std::string(name);
    if (EndsWithAsciiNoCase(name, ".dll"))
        name.remove_suffix(4);
    return ProgramFolder() / ("lib" + AsciiLower(name) + ".so");
}

bool SharedLibrary::Load(std::string_view name) {
    if (name.empty()) {
        Unload();
        m_error = "cannot load a library without a name";
        return false;
    }
    return LoadPath(MapName(name));
}

bool SharedLibrary::LoadPath(const std::filesystem::path& path) {
    Unload();
    if (!path.is_absolute()) {
        m_error = "cannot load " + path.string() + ": not an absolute path";
        return false;
    }
    ::dlerror();
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the symbols out of libraries loaded later.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        m_error = "cannot load " + path.string() + ": " + LoaderText();
        return false;
    }
    m_handle = handle;
    m_path = path;
    m_error.clear();
    return true;
}

// Pointers got from Symbol must not be used after this.
void SharedLibrary::Unload() {
    if (m_handle != nullptr)
        ::dlclose(m_handle);
    m_handle = nullptr;
    m_path.clear();
}

void* SharedLibrary::Symbol(const char* name) {
    if (m_handle == nullptr) {
        m_error = std::string("cannot bind ") + (name ? name : "(null)") + ": no library loaded";
        return nullptr;
    }
    if (name == nullptr) {
        m_error = "cannot bind a symbol without a name in " + m_path.string();
        return nullptr;
    }
    ::dlerror();
    void* sym = ::dlsym(m_handle, name);
    if (sym == nullptr) {
        m_error = std::string("symbol ") + name + " not found in " + m_path.string() + ": " +
                  LoaderText();
        return nullptr;
    }
    return sym;
}

} // namespace platform
