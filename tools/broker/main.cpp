// loopback-broker: the broker server for tests and the demo, on 127.0.0.1 only.
// Commands on standard input, one a line: "drop", "key N" (rotate every session key),
// "send LINE", "newpw2 USER N", "new3q USER", "stats", "quit".
#include <cstdio>
#include <string>

#include "platform/core/Number.h"
#include "platform/core/ProgramOptions.h"
#include "tools/PeerConsole.h"
#include "tools/broker/BrokerServer.h"

namespace {

// Built once at startup because the default handshake is joined in at run time. kInfo below keeps
// a pointer into this string, so it must stay const and stay defined above kInfo: globals of one
// source file are initialized in the order they are written.
const std::string kUsage =
    std::string("usage: loopback-broker [options]\n"
                "  --port N          TCP port on 127.0.0.1 (default 4891; 0 = any free port)\n"
                "  --handshake TEXT  handshake sentence (default \"") +
    olbem::kDefaultBrokerHandshake +
    "\")\n"
    "  --key N           session key sent with the logon's answer (default 123)\n"
    "  --script FILE     data set to serve instead of the built-in one\n"
    "  --heartbeat MS    HB line interval (default 0 = off)\n"
    "  --verbose         log every line to standard error (secrets masked)\n"
    "  --help            this text\n"
    "  --version         the program's version\n";

const platform::ProgramInfo kInfo{"loopback-broker", QEB_VERSION, kUsage.c_str()};

} // namespace

int main(int argc, char** argv) {
    // Answers --help and --version before anything else happens, which is why the loop below has
    // no branch for them.
    if (auto code = platform::AnswerStandardOptions(argc, argv, kInfo))
        return *code;
    loopback::BrokerSettings settings;
    loopback::BrokerData data = loopback::BrokerData::BuiltIn();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto needsValue = a == "--port" || a == "--handshake" || a == "--key" || a == "--script" ||
                          a == "--heartbeat";
        // Checked before any branch runs, so each argv[++i] below stays within argc. The ++i also
        // steps over the value, which keeps the loop from reading it as an option.
        if (needsValue && i + 1 >= argc)
            return platform::RefuseMissingValue(kInfo, a);
        if (a == "--port") {
            settings.port = platform::ReadLong(argv[++i]);
        } else if (a == "--handshake") {
            settings.handshake = argv[++i];
        } else if (a == "--key") {
            settings.sessionKey = static_cast<std::uint32_t>(platform::ReadLong(argv[++i]));
        } else if (a == "--heartbeat") {
            settings.heartbeatMs = platform::ReadLong(argv[++i]);
        } else if (a == "--script") {
            std::string error;
            // A script that fails to load ends the program with 2 before the server exists;
            // failing to listen ends it with 1.
            if (!data.LoadScript(argv[++i], &error)) {
                std::fprintf(stderr, "loopback-broker: %s\n", error.c_str());
                return 2;
            }
        } else if (a == "--verbose") {
            settings.verbose = true;
        } else {
            return platform::RefuseOption(kInfo, a);
        }
    }
    loopback::BrokerServer server(settings, std::move(data));
    if (!loopback::StartListening(server, "loopback-broker"))
        return 1;
    loopback::ServeConsole([&](const std::string& line) {
        std::size_t space = line.find(' ');
        std::string word = line.substr(0, space);
        // With no space, find gives npos and substr(0, npos) above takes the whole line as the
        // word. The explicit test is needed here because npos + 1 wraps to 0 and would make `rest`
        // the whole line too.
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (word == "drop") {
            server.DropConnections();
        } else if (word == "key") {
            server.RotateKeys(static_cast<std::uint32_t>(platform::ReadLong(rest)));
        } else if (word == "send" && !rest.empty()) {
            server.Broadcast(rest);
        } else if (word == "newpw2") {
            std::size_t sp = rest.find(' ');
            // "newpw2 ann 7" asks ann with key 7; "newpw2 ann" has no second space and uses key 1.
            server.AskNewSecondPassword(
                rest.substr(0, sp),
                sp == std::string::npos ? 1 : platform::ReadLong(rest.substr(sp + 1)));
        } else if (word == "new3q") {
            server.AskNewQuestions(rest);
        } else if (word == "refuse") {
            // A bare "refuse" passes an empty text, which lifts the refusal.
            server.RefuseOrders(rest);
        } else if (word == "unanswered" || word == "stall") {
            // Only the exact word "off" switches back; "stall" alone, or with any other text,
            // switches on.
            const bool on = rest != "off";
            if (word == "stall")
                server.Stall(on);
            else
                server.LeaveOrdersUnanswered(on);
        } else if (word == "stats") {
            // A copy of the counters, so printing needs no lock. The search and order counters in
            // Stats are not printed.
            auto s = server.GetStats();
            std::fprintf(stderr,
                         "connections %d, logons %d (denied %d), handshakes %d ok %d bad, "
                         "second checks %d ok %d bad, sessions %d, byes %d, drops %d\n",
                         s.connections, s.logons, s.denials, s.handshakesOk, s.handshakesBad,
                         s.secondOk, s.secondBad, s.sessions, s.byes, s.drops);
        } else if (!line.empty()) {
            // Also reached by "send" without a text, since its branch asks for one. An empty line
            // prints nothing.
            std::fprintf(stderr, "commands: drop, key N, send LINE, newpw2 USER N, new3q USER, "
                                 "refuse [TEXT], unanswered on|off, stall on|off, stats, quit\n");
        }
    });
    server.Stop();
    return 0;
}
