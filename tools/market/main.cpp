// loopback-market: the market server for tests and the demo, on 127.0.0.1 only.
// Commands on standard input, one a line: "drop" (close every connection), "tick" (send
// one live tick now), "news" (one headline now, lively feed only), "send <line>" (send a
// line to every logged-on client), "stats", "quit".
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Number.h"
#include "tools/PeerConsole.h"
#include "tools/market/MarketServer.h"

namespace {

const char* const kName = "loopback-market";

// Writes to the stream it is given, so that --help prints to standard output and an unknown option
// to standard error. The first two pieces go through fprintf because the default port and
// handshake are filled in from the shared constants, which keeps the text in step with them. The
// long rest has no values to fill in and goes out through fputs, where a percent sign would need
// no doubling.
void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: loopback-market [options]\n"
                 "  --port N          TCP port on 127.0.0.1 (default %d; 0 = any free port)\n",
                 olbem::kDefaultMarketPort);
    std::fprintf(out, "  --handshake TEXT  handshake sentence (default \"%s\")\n",
                 olbem::kDefaultHandshake);
    std::fputs(
        "  --script FILE     data set to serve instead of the built-in one\n"
        "  --user ID:PASS    accept only these logins (repeatable; default: any login)\n"
        "  --session N       session value sent as SK (default 24680)\n"
        "  --base-year N     year of packed dates, sent as FDef (default: this year)\n"
        "  --heartbeat MS    DateTime line interval (default 1000; 0 = off)\n"
        "  --tick MS         live row interval (default 500; 0 = off)\n"
        "  --plain           send market and trade rows as D: text rows, not C: coded rows\n"
        "  --lively          the demo's feed: 300 chart bars, moving depth, index and market\n"
        "                    statistics rows, a headline every minute\n"
        "  --feed-version TEXT version text of RunVersion and AllSent (default 1.0)\n"
        "  --verbose         log every message to standard error\n"
        "  --admin USER      USER may send Panic and Alert messages (repeatable; default "
        "operator)\n"
        "  --privileges TEXT add TEXT to the Privs line every login gets (\"4=1|\": "
        "administrator rights)\n"
        "  --file PATH=FILE  serve FILE to File: requests for the server path PATH (repeatable)\n"
        "  --object NAME=FILE serve FILE to DataImg? requests for NAME (repeatable)\n"
        "  --after-load LINE send LINE to each client after its initial load (repeatable)\n"
        "  --help            this text\n"
        "  --version         the program's version\n",
        out);
}

} // namespace

// Options are gathered into locals first and the server is built only after the loop, so a bad
// option ends the program before a port is opened. Arguments take effect from left to right:
// "--help" or "--version" ends the run at its own place, after those before it were checked. The
// exit code is 2 for a bad command line, 1 when listening fails and 0 otherwise.
int main(int argc, char** argv) {
    loopback::MarketSettings settings;
    loopback::MarketData data = loopback::MarketData::BuiltIn();
    std::vector<std::string> admins;
    std::vector<std::pair<std::string, std::string>> files, objects;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // With nothing left it ends the program right here, which lets the callers use the result
        // without a check. The text is taken as it stands: "--script --plain" asks for a file
        // named "--plain".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "loopback-market: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--port") {
            settings.port = platform::ReadLong(value());
        } else if (a == "--script") {
            std::string error;
            if (!data.LoadScript(value(), &error)) {
                std::fprintf(stderr, "loopback-market: %s\n", error.c_str());
                return 2;
            }
        } else if (a == "--user") {
            std::string v = value();
            // The ID ends at the first colon, so a password may itself hold colons: "ann:a:b"
            // gives the ID "ann" with "a:b". An empty ID is refused, while "ann:" sets an empty
            // password.
            std::size_t colon = v.find(':');
            if (colon == std::string::npos || colon == 0) {
                std::fprintf(stderr, "loopback-market: --user wants ID:PASSWORD\n");
                return 2;
            }
            settings.users[v.substr(0, colon)] = v.substr(colon + 1);
        } else if (a == "--session") {
            settings.sessionValue = platform::ReadLong(value());
        } else if (a == "--handshake") {
            settings.handshake = value();
        } else if (a == "--base-year") {
            settings.baseYear = platform::ReadLong(value());
        } else if (a == "--heartbeat") {
            settings.heartbeatMs = platform::ReadLong(value());
        } else if (a == "--tick") {
            settings.tickMs = platform::ReadLong(value());
        } else if (a == "--plain") {
            settings.coded = false;
        } else if (a == "--lively") {
            settings.lively = true;
        } else if (a == "--feed-version") {
            settings.version = value();
        } else if (a == "--verbose") {
            settings.verbose = true;
        } else if (a == "--after-load") {
            settings.afterLoad.push_back(value());
        } else if (a == "--admin") {
            admins.push_back(value());
        } else if (a == "--privileges") {
            // Repeated options are joined with nothing between them, so each TEXT has to bring its
            // own closing "|".
            settings.privileges += value();
        } else if (a == "--file" || a == "--object") {
            std::string v = value();
            // The first '=' parts the name from the file: "a=b=c" serves the file "b=c" under the
            // name "a". A served name can therefore not contain '='.
            std::size_t eq = v.find('=');
            // Binary mode hands over the bytes as stored, where text mode on Windows would turn CR
            // LF into LF.
            std::ifstream in(eq == std::string::npos ? "" : v.substr(eq + 1), std::ios::binary);
            if (eq == std::string::npos || eq == 0 || !in) {
                std::fprintf(stderr, "loopback-market: %s wants NAME=FILE of a readable file\n",
                             a.c_str());
                return 2;
            }
            // The file is read whole at start-up, so later changes on disk do not reach the
            // clients.
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            (a == "--file" ? files : objects).emplace_back(v.substr(0, eq), std::move(bytes));
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("%s %s\n", kName, QEB_VERSION);
            return 0;
        } else {
            std::fprintf(stderr, "loopback-market: unknown option %s\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }

    loopback::MarketServer server(settings, std::move(data));
    // The desk is filled between building the server and listening, so the first client to connect
    // already finds the administrators, files and objects.
    for (const auto& user : admins)
        server.Desk().AddAdmin(user);
    for (auto& [path, bytes] : files)
        server.Desk().AddFile(path, std::move(bytes));
    for (auto& [name, bytes] : objects)
        server.Desk().AddObject(name, std::move(bytes));
    if (!loopback::StartListening(server, "loopback-market"))
        return 1;
    loopback::ServeConsole([&](const std::string& line) {
        if (line == "drop") {
            server.DropConnections();
        } else if (line == "tick") {
            server.Tick();
        } else if (line == "news") {
            server.News();
        } else if (line.rfind("send ", 0) == 0) {
            // Skips the five characters of "send " and keeps the rest as typed, further blanks
            // included. The rfind with position 0 looks only at the start of the line, which makes
            // it a prefix test.
            server.Broadcast(line.substr(5));
        } else if (line == "stats") {
            auto s = server.GetStats();
            std::fprintf(stderr,
                         "connections %d, logins %d (refused %d), handshakes %d ok %d bad, "
                         "loads %d, byes %d, drops %d\n",
                         s.connections, s.logins, s.refusedLogins, s.handshakesOk, s.handshakesBad,
                         s.loads, s.byes, s.drops);
        } else if (!line.empty()) {
            // Reached by unknown commands and by "send" without a blank after it; an empty line is
            // passed over in silence.
            std::fprintf(stderr, "commands: drop, tick, news, send <line>, stats, quit\n");
        }
    });
    server.Stop();
    return 0;
}
