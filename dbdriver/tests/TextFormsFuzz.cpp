// The texts that come from outside the driver: search criteria, schema requests, data-link
// connection texts and date texts. None may crash or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dbdriver/OledbDb.h"
#include "dbdriver/TextForms.h"
#include "dbdriver/XProv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    sorbix::Criterion criterion;
    sorbix::ParseCriterion(text, criterion);
    sorbix::SchemaRequest request;
    sorbix::ParseSchemaRequest("Select :" + text, request);
    sorbix::ParseInitText(text);
    sorbix::ParseDateText(text);
    sorbix::BracketColumnList(text, "[]");
    std::string name = text;
    sorbix::QuoteName(0x12000, name);
    return 0;
}
