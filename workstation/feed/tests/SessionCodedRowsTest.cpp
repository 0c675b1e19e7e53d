// Coded rows go into their tables as values; the same rows sent as text must leave the tables,
// their events and dirty lists, the feed date and the shown trade time exactly the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Text.h"
#include "workstation/feed/session/Entity.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/tests/SessionFixture.h"
#include "workstation/feed/tests/TableDump.h"

namespace {

using feedtest::DumpTable;
using olbem::MarketSession;

const char* const kDeclare[] = {
    "E:30=All_Symbols",
    "T:30;2=SCode;",
    "D:30;EGS1|2=FE;",
    "D:30;EGS;2|2=FX;", // symbols with a ';' in them
    "D:30;AB;CDEFGHIJ|2=FY;",
    "E:8=SymbolMarketStats",
    "T:8;101=SymbolID;102=GroupID|N;103=Last|N;104=Name;117=Time;150=Other;",
    "E:5=Plain",
    "T:5;101=SymbolID;103=Last|N;104=Name;117=Time;",
};
const char kFieldDefinition[] = "FDef:0|101,102,103,104,117";

struct Row {
    const char* table;
    const char* key;
    const char* text; // UTF-8, as the server means it
};

// Inserts, updates, quoted values, values with '^' (a ';'), short symbol codes, trade times
// kept, cut, dropped and starting a new day, fields without a code, non-ASCII text.
const Row kRows[] = {
    {"9", "FE;12;", "101=FE;102=1;103=52.35;104='it''s';"},
    {"9", "FE;13;", "103=52.4;117='202401011015000001';"},
    {"9", "FE;14;", "117='202401011016000001';103=-0.5;117='202401011017000002';"},
    {"9", "FE;15;", "117=ab;102=2;"},
    {"9", "FE;16;", "104=a^b;103=1;"},
    {"9", "FE;17;", "101=FEX;104=x;"},
    {"9", "FE;18;", "101=EGS1;104='EGS1';"},
    {"9", "FE;19;", "150=uncoded;103=2;"},
    {"9", "FE;20;", "104=\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7;"},
    {"9", "FX;21;", "101=FX;103=3;"},
    {"9", "FE;22;", "117='202401011018000003'x;102=1;"},
    {"9", "FE;23;", "117='202401020930000001';102=1;"},
    {"9", "FE;24;", "117=;104=;"},
    // The same kinds of bytes well inside long values.
    {"9", "FE;25;", "104=abcdefgh^ijklmnop;103=4;"},
    {"9", "FE;26;", "103=5;104=abcdefghijkl\xd9\x85xyz;"},
    {"9", "FY;27;", "101=FY;103=6;"},
    {"9", "FE;28;", "104=abcdefghijklmnopqrstuvwxyz;"},
    {"5", "K1", "101=K;103=1;117='202401020931000001';"},
    {"5", "K2", "103=2;104=two;"},
    {"5", "K1", "104='';103=1.25;"},
    {"5", "*", "117=zz;"}, // nothing left: every row goes
    {"5", "K3", "103=7;"},
};

struct Trace {
    std::vector<std::string> lines; // tables, events and the session's state after each row
};

int Record(long, unsigned long event, void* context, void* sender, void* item, void*) {
    if (event == kelmora::WatchGoingAway)
        return 0;
    auto* rec = static_cast<kelmora::WRecord*>(item);
    std::string line = "event " + std::to_string(event) + " " +
                       std::to_string(static_cast<kelmora::WRset*>(sender)->GetTableType()) + " " +
                       rec->GetKey() + " [";
    for (int o : rec->GetDirtyList())
        line += std::to_string(o) + ",";
    static_cast<Trace*>(context)->lines.push_back(line + "]");
    return 0;
}

// The rows through a fresh session, coded ("C:") or as the text their records decode to ("D:").
Trace Feed(bool coded) {
    platform::ManualLoop loop;
    feedtest::FakePort port;
    MarketSession s(port, loop);
    s.Tables().SetTimeZoneOffset(2);
    for (const char* l : kDeclare)
        s.OnServerMessage(platform::ToCp1256(l));
    s.OnServerMessage(kFieldDefinition);
    olbem::FieldCodec codec;
    codec.SetFieldCode(&s.Tables().Codes());
    codec.SetDictionary(&s.Tables().Symbols());
    Trace run;
    kelmora::WatchList watches;
    for (int id : {8, 5})
        watches.Add(s.Tables().GetEntity(id)->Set().Watch(1, &Record, &run));
    for (const Row& r : kRows) {
        std::string binary, text;
        EXPECT_GT(codec.Encode(platform::ToCp1256(r.text), binary), 0) << r.text;
        EXPECT_GT(codec.Decode(binary, text), 0) << r.text;
        std::string head = std::string(r.table) + ";" + r.key + "|";
        s.OnServerMessage((coded ? "C:" : "D:") + head + (coded ? binary : text));
        run.lines.push_back(
            std::string("after ") + r.text + "\n" + DumpTable(s.Tables().GetEntity(8)->Set()) +
            DumpTable(s.Tables().GetEntity(5)->Set()) + "date " +
            std::to_string(s.Tables().GetFeedDate()) + " shown " + port.lastTradeTime);
    }
    return run;
}

TEST(SessionCodedRows, GoInAsTheirTextWould) {
    const Trace coded = Feed(true);
    const Trace text = Feed(false);
    ASSERT_EQ(coded.lines.size(), text.lines.size());
    for (std::size_t i = 0; i < coded.lines.size(); ++i)
        EXPECT_EQ(coded.lines[i], text.lines[i]);
    // The rows did reach the tables, with their rules applied.
    const std::string& last = text.lines.back();
    EXPECT_NE(last.find("EGS1;|SymbolID=EGS1;GroupID=1;Last=5;Name=abcdefghijklmnopqrstuvwxyz;"
                        "Other=uncoded;\n"),
              std::string::npos)
        << last;
    EXPECT_NE(last.find("K3|Last=7;"), std::string::npos) << last;
    // Short codes of symbols holding ';' give the whole symbol, and the pairs after it.
    EXPECT_NE(last.find("|SymbolID=EGS;2;Last=3;"), std::string::npos) << last;
    EXPECT_NE(last.find("|SymbolID=AB;CDEFGHIJ;Last=6;"), std::string::npos) << last;
    EXPECT_EQ(last.find("K1|"), std::string::npos) << last;
    EXPECT_NE(last.find("date 20240102 shown 11:31:00"), std::string::npos) << last;
}

} // namespace
