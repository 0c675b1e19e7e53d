/*
 * Checks that a Windows library name becomes a Linux file in the program's own folder, and that
 * loading and symbol lookup work from there. The load test opens the small library whose
 * QebTestAnswer returns 42, so it must lie beside the test program as libqebcoretestlib.so.
 * Failures show as false or null results, and Error() must then name the file concerned.
 */
#include "platform/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using platform::SharedLibrary;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(SharedLibrary, MapsWindowsNamesIntoTheProgramFolder) {
    const fs::path dir = SharedLibrary::ProgramFolder();
    ASSERT_TRUE(dir.is_absolute());
    struct Case {
        const char* name;
        fs::path expected;
    };
    // A name without .so loses its folder and any .dll, is put in lower case and gains lib and
    // .so. A name already ending in .so keeps its spelling and folder, and only an absolute one
    // leaves the program folder.
    const Case cases[] = {
        {"Sorbix.dll", dir / "libsorbix.so"},
        {"SORBIX.DLL", dir / "libsorbix.so"},
        {"Sorbix", dir / "libsorbix.so"},
        {"c:\\qeb\\Sorbix.dll", dir / "libsorbix.so"}, // only the program folder
        {"libfoo.so", dir / "libfoo.so"},
        {"/opt/x/libbar.so", "/opt/x/libbar.so"},
        {"sub/libbaz.so", dir / "sub/libbaz.so"}, // relative to the program, not the cwd
    };
    for (const auto& c : cases)
        EXPECT_EQ(SharedLibrary::MapName(c.name), c.expected) << c.name;
}

TEST(SharedLibrary, LoadsAndBindsByName) {
    SharedLibrary lib;
    ASSERT_TRUE(lib.Load("QebCoreTestLib.dll")) << lib.Error();
    EXPECT_TRUE(lib.IsLoaded());
    auto answer = reinterpret_cast<int (*)()>(lib.Symbol("QebTestAnswer"));
    ASSERT_NE(answer, nullptr) << lib.Error();
    EXPECT_EQ(answer(), 42);

    EXPECT_EQ(lib.Symbol("NoSuchSymbol"), nullptr);
    EXPECT_TRUE(Contains(lib.Error(), "NoSuchSymbol")) << lib.Error();
    EXPECT_TRUE(Contains(lib.Error(), "libqebcoretestlib.so")) << lib.Error();

    // Ownership moves with the object: the source must report itself unloaded while the symbol
    // still resolves through the target.
    SharedLibrary moved = std::move(lib);
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_NE(moved.Symbol("QebTestAnswer"), nullptr);
    moved.Unload();
    EXPECT_FALSE(moved.IsLoaded());
    EXPECT_EQ(moved.Symbol("QebTestAnswer"), nullptr);
}

TEST(SharedLibrary, FailuresNameTheFile) {
    SharedLibrary lib;
    EXPECT_FALSE(lib.Load("NoSuchDriver.dll"));
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_TRUE(
        Contains(lib.Error(), (SharedLibrary::ProgramFolder() / "libnosuchdriver.so").string()))
        << lib.Error();
    EXPECT_TRUE(Contains(lib.Error(), "No such file")) << lib.Error(); // the loader's own text

    // Never the search path or the current folder.
    EXPECT_FALSE(lib.LoadPath("libc.so.6"));
    EXPECT_TRUE(Contains(lib.Error(), "libc.so.6")) << lib.Error();
    EXPECT_FALSE(lib.IsLoaded());
}

} // namespace
