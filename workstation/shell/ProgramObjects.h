#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// The objects that live for the whole run rather than in a window or the application
// object. main makes one owner before the application object and destroys it after, so the
// members are built in this order and destroyed in reverse, whatever the link order.
namespace olbem {

struct ProgramObjects {
    ProgramObjects();
    ~ProgramObjects();
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;

    // The one that lives, or null.
    static ProgramObjects* Instance();

    std::map<std::string, std::string> ddeItems;        // item name -> value text
    std::map<std::string, int> ddeAdviseTopics;         // topic -> conversation count
    std::map<const void*, std::string> documentAliases; // document -> workspace alias
    std::map<std::string, void*> extensionTemplates;    // extension -> template (not owned)
    std::string copiedListFontFace;                     // List > Copy Attributes
    std::map<std::uint32_t, std::string> markets;       // market bit -> "English|Arabic"
    std::map<std::string, int> tableWatches;            // main frame's table watches
    std::map<std::string, int> frameTimers;             // main frame's timers
    std::map<std::string, int> orderWatches;            // symbols whose orders were asked
    std::map<int, std::string> tickerQueries;           // id -> ticker query text
    std::map<int, void*> chartRequests;                 // id -> chart data (not owned)
    std::string chartRefreshText;                       // chart export refresh
    std::mutex exportLock;                              // chart export
    std::map<int, std::string> linkById;                // chart link maps
    std::map<std::string, int> linkByName;
    std::map<std::string, std::string> linkByPath;
};

} // namespace olbem
