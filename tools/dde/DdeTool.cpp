// olbem-dde: asks a DDE service for items of a topic.
//   olbem-dde [--service NAME] request TOPIC ITEM...
//   olbem-dde [--service NAME] advise TOPIC ITEM...
// Each answer is a line "ITEM<tab>VALUE" ("ITEM<tab>" and exit 3 when refused). "advise"
// starts a loop per item, asks each item once (as spreadsheets do after starting their loops),
// then prints every advise until interrupted or the server goes away.
// Exit: 0 done, 1 no server accepted the topic, 2 usage, 3 a request or loop was refused or
// the conversation was lost.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Dde.h"
#include "platform/core/ProgramOptions.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

const platform::ProgramInfo kInfo = {
    "olbem-dde", QEB_VERSION,
    "usage: olbem-dde [--service NAME] request|advise TOPIC ITEM...\n"
    "Asks a DDE service (ZORVAN by default) for items of a topic: request prints each once,\n"
    "advise prints every change until interrupted.\n"
    "  --service NAME  the service to ask\n"
    "  --help          this text\n"
    "  --version       the program's version\n"};

int Usage() {
    std::fputs(kInfo.usage, stderr);
    return 2;
}

void Print(const std::string& item, const std::string& value) {
    std::printf("%s\t%s\n", item.c_str(), value.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (auto answered = platform::AnswerStandardOptions(argc, argv, kInfo))
        return *answered;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string service = "ZORVAN";
    if (!args.empty() && args[0] == "--service") {
        if (args.size() < 2)
            return platform::RefuseMissingValue(kInfo, args[0]);
        service = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (!args.empty() && !args[0].empty() && args[0][0] == '-')
        return platform::RefuseOption(kInfo, args[0]);
    if (args.size() < 3 || (args[0] != "request" && args[0] != "advise"))
        return Usage();
    const bool advise = args[0] == "advise";
    const std::string topic = args[1];
    const std::vector<std::string> items(args.begin() + 2, args.end());

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);

    auto client = platform::dde::Client::Connect(service, topic);
    if (!client) {
        std::fprintf(stderr, "olbem-dde: no %s server accepts topic %s\n", service.c_str(),
                     topic.c_str());
        return 1;
    }
    int status = 0;
    if (advise) {
        for (const auto& item : items) {
            if (!client->StartAdvise(item)) {
                std::fprintf(stderr, "olbem-dde: advise on %s refused\n", item.c_str());
                status = 3;
            }
        }
    }
    for (const auto& item : items) {
        auto data = client->Request(item);
        Print(item, data ? platform::dde::Client::TextOf(*data) : std::string());
        if (!data)
            status = 3;
    }
    if (!advise)
        return status;
    while (!g_stop) {
        auto a = client->WaitAdvise(200);
        if (a)
            Print(a->item, platform::dde::Client::TextOf(a->data));
        else if (!client->Connected())
            return 3;
    }
    return status;
}
