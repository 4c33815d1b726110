// Any bytes given to the JSON reader, to the game-data reader as each of its documents, and to the readers of the
// stored profile and settings give a value or the game's own error. What is read is written, and the written text reads
// back to itself.
#include "core/json/KestrelJson.h"
#include "gamedata/Collection.h"
#include "gamedata/GamedataJson.h"
#include "profile/record/Profile.h"
#include "profile/settings/PlayerSettings.h"

#include <cstdio>
#include <cstdlib>

using namespace kestrel;
using namespace kestrel::gamedata;

namespace {

[[noreturn]] void Fault(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(what.size()), what.data(), static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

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

template <class Document>
void ReadWriteRead(std::string_view text) {
    std::string written;
    try {
        written = GamedataJson::Serialize(GamedataJson::Deserialize<Document>(text));
    } catch (const GamedataParseException&) {
        return;
    } catch (const InvalidOperationException&) {
        return;
    }
    try {
        if (GamedataJson::Serialize(GamedataJson::Deserialize<Document>(written)) != written) {
            Fault("rewritten document differs", written);
        }
    } catch (const Exception& error) {
        Fault("written document does not read", error.what());
    }
}

/// The stored records: the start counts any of the game's own errors as a damaged file.
template <class Record>
void DecodeEncodeDecode(std::string_view text, Record (*decode)(std::string_view),
                        std::string (*encode)(const Record&)) {
    std::string written;
    try {
        written = encode(decode(text));
    } catch (const Exception&) {
        return;
    }
    try {
        if (encode(decode(written)) != written) {
            Fault("rewritten record differs", written);
        }
    } catch (const Exception& error) {
        Fault("written record does not read", error.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParsePrintReparse(text, false);
    ParsePrintReparse(text, true);
    DecodeEncodeDecode<profile::Profile>(text, &profile::Profile::FromText,
                                         [](const profile::Profile& record) { return record.ToText(); });
    DecodeEncodeDecode<profile::GameSettings>(text, &KestrelJson::Deserialize<profile::GameSettings>,
                                              &KestrelJson::Serialize<profile::GameSettings>);
    Collection().ForEachDocument([&]<class Document>(std::string_view, Document&) { ReadWriteRead<Document>(text); });
    return 0;
}
