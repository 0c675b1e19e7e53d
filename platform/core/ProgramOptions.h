#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The options every program of the tree answers the same way, before it reads or writes
// anything: --help (the usage on standard output), --version (the name and the build's
// version) and a refusal of options it does not know.
namespace platform {

struct ProgramInfo {
    const char* name;
    const char* version;
    const char* usage; // the whole usage text, ending in a new line
};

// The exit code when the arguments hold --help, -h or --version (answered here), else
// nothing: the program goes on with its own parsing. Arguments after "--" are not options.
inline std::optional<int> AnswerStandardOptions(int argc, char** argv, const ProgramInfo& info) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--")
            break;
        if (a == "--help" || a == "-h") {
            std::fputs(info.usage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("%s %s\n", info.name, info.version);
            return 0;
        }
    }
    return std::nullopt;
}

// The arguments after the program's name joined by blanks: the command line as the program's
// own rules read it.
inline std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

// Says that the option is not one of the program's and how to see those; the exit code.
inline int RefuseOption(const ProgramInfo& info, std::string_view option) {
    std::fprintf(stderr, "%s: unknown option %.*s\n%s", info.name, int(option.size()),
                 option.data(), info.usage);
    return 2;
}

// Says that the option needs a value; the exit code.
inline int RefuseMissingValue(const ProgramInfo& info, std::string_view option) {
    std::fprintf(stderr, "%s: %.*s needs a value\n", info.name, int(option.size()), option.data());
    return 2;
}

} // namespace platform
