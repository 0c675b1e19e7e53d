/*
 * Charts delimited text by working out which column holds which record item, then passing the text
 * on as an in-memory file. Draw creates the source, MapColumns sets the column map on it from the
 * first line, and ChartRequests::DrawFile takes both over. The mapping has to be complete before
 * that call, because DrawFile starts the fetch. Text without a date and a close column ends in a
 * message box and adds nothing to the view.
 */
#include "charting/ChartTextImport.h"

#include "charting/GraphView.h"
#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"
#include "platform/core/Text.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Resources.h"
#include "series/DataPoint.h"
#include "series/FileSource.h"
#include "series/Source.h"

namespace vantrel {

using namespace platform::gui;

namespace {

// The text's first line and where the next begins.
std::string FirstLine(const std::string& text, std::size_t& next) {
    // Text without a line break is one line: substr with npos takes all of it. The carriage return
    // of a Windows line ending is dropped below.
    const std::size_t end = text.find('\n');
    next = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::vector<std::string> Fields(const std::string& line) {
    // Starting with one field means that even an empty line gives one empty field, so callers may
    // use front() without a check.
    std::vector<std::string> fields(1);
    for (char c : line) {
        // Each comma or tab splits, and quotes have no special meaning: "1,200" becomes two
        // fields.
        if (c == ',' || c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    for (std::string& f : fields)
        f = platform::ToLower(std::string(platform::TrimBlanks(f)));
    return fields;
}

// The record item a header name stands for; -1 for none, -2 for the time column.
int ItemOfName(const std::string& name) {
    // Fields are compared whole, already trimmed and in lower case, so the Latin names here must
    // be lower case too.
    static const std::pair<const char*, int> kNames[] = {
        {"date", plintar::ItemStamp},
        {"\xD8\xA7\xD9\x84\xD8\xAA\xD8\xA7\xD8\xB1\xD9\x8A\xD8\xAE", plintar::ItemStamp},
        {"time", -2},
        {"\xD8\xA7\xD9\x84\xD9\x88\xD9\x82\xD8\xAA", -2},
        {"open", plintar::ItemOpen},
        {"\xD8\xA7\xD9\x84\xD8\xA7\xD9\x81\xD8\xAA\xD8\xAA\xD8\xA7\xD8\xAD", plintar::ItemOpen},
        {"high", plintar::ItemHigh},
        {"\xD8\xA7\xD9\x84\xD8\xA3\xD8\xB9\xD9\x84\xD9\x89", plintar::ItemHigh},
        {"low", plintar::ItemLow},
        {"\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAF\xD9\x86\xD9\x89", plintar::ItemLow},
        {"close", plintar::ItemPrice},
        {"\xD8\xA7\xD9\x84\xD8\xA5\xD8\xBA\xD9\x84\xD8\xA7\xD9\x82", plintar::ItemPrice},
        {"volume", plintar::ItemVolume},
        {"\xD8\xA7\xD9\x84\xD8\xAD\xD8\xAC\xD9\x85", plintar::ItemVolume},
        {"vol", plintar::ItemVolume},
    };
    for (const auto& [text, item] : kNames)
        if (name == text)
            return item;
    return -1;
}

} // namespace

std::optional<std::string> ChartTextImport::MapColumns(plintar::Source& source, std::string text) {
    std::size_t next = 0;
    const std::vector<std::string> first = Fields(FirstLine(text, next));
    bool header = false;
    // One known name is enough to make the line a header. A time column counts here with its -2,
    // although the mapping below skips negative items.
    for (const std::string& f : first)
        header = header || ItemOfName(f) != -1;
    bool date = false, price = false;
    if (header) {
        for (std::size_t i = 0; i < first.size() && i < plintar::Source::kColumns; ++i) {
            const int item = ItemOfName(first[i]);
            // The first column for an item wins. With "close,volume,vol" the volume stays on
            // column 1 and column 2 is ignored.
            if (item < 0 || source.GetColumn(item) != -1)
                continue;
            source.MapCol(item, static_cast<int>(i));
            date = date || item == plintar::ItemStamp;
            price = price || item == plintar::ItemPrice;
        }
    } else {
        // The usual order, by how many fields a line has.
        static const std::vector<int> kOrders[] = {
            {plintar::ItemStamp, plintar::ItemPrice},
            {plintar::ItemStamp, plintar::ItemPrice, plintar::ItemVolume},
            {plintar::ItemStamp, plintar::ItemOpen, plintar::ItemHigh, plintar::ItemLow,
             plintar::ItemPrice},
            {plintar::ItemStamp, plintar::ItemOpen, plintar::ItemHigh, plintar::ItemLow,
             plintar::ItemPrice, plintar::ItemVolume},
        };
        const std::vector<int>* order = nullptr;
        // The orders run from short to long, so the last one that fits is the longest. Four fields
        // take the three-column order and leave the fourth unread; seven take the six-column one.
        for (const auto& o : kOrders)
            if (first.size() >= o.size())
                order = &o;
        // A line of data begins with its date.
        if (order && !first.front().empty() && platform::IsDigit(first.front()[0])) {
            for (std::size_t i = 0; i < order->size(); ++i)
                source.MapCol((*order)[i], static_cast<int>(i));
            // Each of the orders holds both a date and a price, so both are known to be mapped.
            date = price = true;
            text.insert(0, "\n"); // the source reads its first line as the header
        }
    }
    // A header that names only one of the two ends here as well.
    if (!date || !price)
        return std::nullopt;
    return text;
}

bool ChartTextImport::Draw(std::string text, const std::string& name, const std::string& title) {
    auto source = std::make_unique<plintar::FileSource>();
    std::optional<std::string> mapped = MapColumns(*source, std::move(text));
    if (!mapped) {
        ResSwitch rs;
        rs.Switch();
        MessageBox(&m_view,
                   Resources::LoadStringOr(res::IDS_NO_CHART_COLUMNS,
                                           "The text has no date and close columns to chart."),
                   title, MB_OK | MB_ICONHAND);
        return false;
    }
    // The source is given up only now that its columns are mapped; on the failure path above the
    // unique_ptr still deletes it.
    m_view.Requests().DrawFile(source.release(), new plintar::MemorySourceFile(std::move(*mapped)),
                               name, title);
    return true;
}

} // namespace vantrel
