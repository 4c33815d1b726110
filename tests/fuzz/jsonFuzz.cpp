// Any bytes given to the JSON reader, with and without comments, give a value or a syntax error. What is read is
// printed, and the printed text reads back to itself.
#include "FuzzFaults.h"
#include "engine/json/Json.h"

using namespace kestrel;
using fuzz::Fault;

namespace {

void ParsePrintReparse(std::string_view text, bool allowComments) {
    std::string printed;
    try {
        const Json json = Json::Parse(text, allowComments);
        printed = json.Text();
        (void)json.PrettyText();
    } catch (const JsonSyntaxException&) {
        return;
    }
    try {
        if (Json::Parse(printed).Text() != printed) {
            Fault("reprinted text differs", printed);
        }
    } catch (const JsonSyntaxException& error) {
        Fault("printed text does not parse", error.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParsePrintReparse(text, false);
    ParsePrintReparse(text, true);
    return 0;
}
