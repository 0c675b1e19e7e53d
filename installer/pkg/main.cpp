// ondra-pkg: installs, removes and reinstalls update packages in an installed copy, and builds
// them. Nothing of a package is written before its signature and every hash check.
#include "installer/core/Layout.h"
#include "installer/core/Package.h"
#include "installer/core/Session.h"
#include "platform/core/ProgramOptions.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

const platform::ProgramInfo kInfo{
    "ondra-pkg", QEB_VERSION,
    "Usage: ondra-pkg [--prefix DIR] [--key FILE] [--downgrade N] (/i | /x | /fav) PACKAGE [/q]\n"
    "       ondra-pkg [--prefix DIR] --restore\n"
    "       ondra-pkg [--key FILE] --verify PACKAGE\n"
    "       ondra-pkg --build DIR --package-version N --sign-key FILE --output PACKAGE\n"
    "  /i PACKAGE     install the package's version and make it the current one; a package\n"
    "                 named Zorvan<n>.msi must hold version n\n"
    "  /x PACKAGE     remove the version the package names (Zorvan<n>.msi); it is kept aside\n"
    "                 until the next installation succeeds\n"
    "  /fav PACKAGE   install the package's version again\n"
    "  /q             accepted; the tool never asks\n"
    "  --restore      put versions kept aside back\n"
    "  --downgrade N  allow installing version N although it is older than the installed one\n"
    "  --verify       check the package's signature and hashes only\n"
    "  --build DIR    pack DIR (bin, lib, share) as a signed package\n"
    "  --prefix DIR   the installed copy (default: the one this program belongs to)\n"
    "  --key FILE     the trusted public key (default: share/qeb/update.pub of that copy)\n"
    "  --applications DIR  where the start item goes after an installation (default:\n"
    "                 $XDG_DATA_HOME/applications, else ~/.local/share/applications)\n"
    "Exit codes: 0 done, 2 bad arguments, 3 package refused, 4 removal failed, 5 installation\n"
    "failed.\n"};

// Prints the reason on stderr and hands the exit code back, so a caller can report and return in
// one statement.
int Error(int code, const std::string& text) {
    std::fprintf(stderr, "ondra-pkg: %s\n", text.c_str());
    return code;
}

} // namespace

// Reads the whole command line before acting, then settles the prefix, mends the layout and runs
// the one action. The order lets each action stop early: --build leaves before a prefix is sought,
// --restore and /x before a key is read, and --verify before anything is installed.
int main(int argc, char** argv) {
    if (auto code = platform::AnswerStandardOptions(argc, argv, kInfo))
        return *code;
    // An empty string stands for an option that was not given, so an explicitly empty value counts
    // as missing too. A repeated option keeps its last value.
    std::string action, package, prefixArg, keyArg, buildDir, signKey, output, versionArg, appsArg,
        downgradeArg;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the argument after the current one and moves i onto it, so the loop does not read
        // it as an option. Its text is not looked at: in "--key /q" the key file is "/q". False
        // means the command line ended first.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        if (a == "/q" || a == "/Q")
            continue;
        if (a == "/i" || a == "/x" || a == "/fav" || a == "--verify") {
            // The first action fills this, so a second one is refused in whatever order they come:
            // "/x A /i B" ends with code 2 and nothing done.
            if (!action.empty())
                return Error(2, "one action at a time");
            action = std::string(a);
            if (!value(package))
                return platform::RefuseMissingValue(kInfo, a);
        } else if (a == "--restore" || a == "--build") {
            if (!action.empty())
                return Error(2, "one action at a time");
            action = std::string(a);
            if (a == "--build" && !value(buildDir))
                return platform::RefuseMissingValue(kInfo, a);
        } else if (a == "--prefix" || a == "--key" || a == "--sign-key" || a == "--output" ||
                   a == "--package-version" || a == "--applications" || a == "--downgrade") {
            // The version is what remains when no other name matches, so an option added to the
            // condition above needs its own arm here, or its value would land in versionArg.
            std::string& into = a == "--prefix"         ? prefixArg
                                : a == "--key"          ? keyArg
                                : a == "--sign-key"     ? signKey
                                : a == "--output"       ? output
                                : a == "--applications" ? appsArg
                                : a == "--downgrade"    ? downgradeArg
                                                        : versionArg;
            if (!value(into))
                return platform::RefuseMissingValue(kInfo, a);
        } else {
            return platform::RefuseOption(kInfo, a);
        }
    }
    if (action.empty())
        return Error(2, "nothing to do (see --help)");

    if (action == "--build") {
        // std::stoi throws on text without a number and on one too large for an int; the version
        // then stays 0 and the check below refuses it together with negative numbers.
        int version = 0;
        try {
            version = std::stoi(versionArg);
        } catch (...) {
        }
        if (version <= 0 || signKey.empty() || output.empty())
            return Error(2,
                         "--build needs --package-version N, --sign-key FILE and --output PACKAGE");
        const auto pem = ondra::ReadSmallFile(signKey);
        if (!pem)
            return Error(2, "cannot read " + signKey);
        std::string why;
        if (!ondra::BuildPackage(buildDir, version, *pem, output, &why))
            return Error(5, why);
        return 0;
    }

    // The result in ec is used twice: a failed lookup rules out this program's own copy as the
    // prefix here, and further down it makes --key necessary.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    fs::path prefix;
    // An explicit --prefix wins over the copy this program runs from. --verify may go on with
    // neither, as it does not use the prefix.
    if (!prefixArg.empty()) {
        prefix = prefixArg;
    } else if (auto own = ec ? std::nullopt : ondra::PrefixOfProgram(self)) {
        prefix = *own;
    } else if (action != "--verify") {
        return Error(2, "not an installed copy: give --prefix");
    }

    ondra::InstallRules rules;
    if (!downgradeArg.empty()) {
        // The number passes through the package name parser, so --downgrade and the name of a
        // package agree on what a version is: 650 is read as "Zorvan650.msi".
        rules.olderAllowed = ondra::VersionOfPackageName("Zorvan" + downgradeArg + ".msi");
        if (!rules.olderAllowed)
            return Error(2, "--downgrade needs a version number");
    }

    // Only a signal to the workstation: the installer dialog, our caller, may hold it already.
    std::optional<ondra::RunLock> working;
    // The optional is declared outside this block and lives until main returns, so the signal
    // covers the action itself and not just the mending.
    if (action != "--verify") {
        working.emplace(ondra::InstallerLockOf(prefix).string());
        // What a crash of an earlier step left is mended first; removals pending for this
        // installation stay.
        std::string recovered;
        // A failed recovery is reported but does not end the run; the action that follows gives
        // its own result and exit code.
        if (!ondra::RecoverLayout(prefix, false, &recovered))
            std::fprintf(stderr, "ondra-pkg: %s\n", recovered.c_str());
    }
    if (action == "--restore") {
        std::string why;
        return ondra::RestoreAside(prefix, &why) ? 0 : Error(5, why);
    }
    // The package argument serves only for the version in its name: RemoveVersion gets the number,
    // not the file.
    if (action == "/x") {
        auto version = ondra::VersionOfPackageName(package);
        if (!version)
            return Error(2, "not a package name: " + package);
        const ondra::StepResult r = ondra::RemoveVersion(prefix, *version);
        if (r.code != 0)
            return Error(r.code, r.message);
        return 0;
    }

    fs::path key = keyArg;
    if (key.empty()) {
        if (ec)
            return Error(2, "give --key");
        // The default key comes from the version folder this program really runs in, with links
        // resolved: for /P/versions/650/bin/ondra-pkg it is /P/versions/650/share/qeb/update.pub,
        // also when --prefix names another copy.
        key = fs::canonical(self, ec).parent_path().parent_path() / "share/qeb/update.pub";
    }
    const auto pem = ondra::ReadSmallFile(key);
    // Without a key no package can be checked, so an unreadable key ends like a refused package
    // (3) and not like a bad argument (2).
    if (!pem)
        return Error(3, "cannot read the trusted key " + key.string());
    if (action == "--verify") {
        const ondra::PackageCheck check = ondra::VerifyPackage(package, *pem);
        return check.ok ? 0 : Error(3, "package refused: " + check.error);
    }
    // The version the package is offered as is the one its name gives.
    rules.expectedVersion = ondra::VersionOfPackageName(package);
    // /i and /fav both arrive here and make the same call. The code of a failed step becomes the
    // exit code unchanged.
    const ondra::StepResult r = ondra::InstallPackage(prefix, package, *pem, rules);
    if (r.code != 0)
        return Error(r.code, r.message);
    // The start item is a convenience: the installation stands without it.
    const fs::path apps = appsArg.empty() ? ondra::DefaultApplicationsFolder() : fs::path(appsArg);
    // The prefix may have been given relative to the current folder, which means nothing to
    // whoever opens the start item later, so it is made absolute.
    if (!ondra::WriteDesktopEntry(apps, fs::absolute(prefix)))
        std::fprintf(stderr, "ondra-pkg: the start item could not be written in %s\n",
                     apps.c_str());
    return 0;
}
