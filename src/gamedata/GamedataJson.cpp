#include "gamedata/GamedataJson.h"

#include "gamedata/Collection.h"

namespace kestrel::gamedata {
namespace {

/// Keys match by their bytes as written. The parser decodes escapes, so a key that has one is given a first letter
/// that no record's key has.
std::string WithEscapedKeysUnknown(std::string_view text) {
    std::string marked;
    std::size_t copied = 0;
    for (std::size_t open = text.find('"'); open != std::string_view::npos;) {
        std::size_t close = open + 1;
        bool escaped = false;
        for (; close < text.size() && text[close] != '"'; close += text[close] == '\\' ? 2 : 1) {
            escaped = escaped || text[close] == '\\';
        }
        const std::size_t next = text.find_first_not_of(" \t\r\n", close + 1);
        if (escaped && next != std::string_view::npos && text[next] == ':') {
            marked.append(text.substr(copied, open + 1 - copied)).push_back('?');
            copied = open + 1;
        }
        open = text.find('"', next);
    }
    return marked.append(text.substr(copied));
}

} // namespace

void GamedataJson::Read(std::string_view text, const std::function<void(JsonReader&, const Json&)>& read,
                        std::string_view document) {
    JsonReader reader(Dialect, std::string(document));
    // The place of an error refers to the keys of the parsed text, which must outlive the message being made.
    Json json;
    try {
        // The reader puts the document and the place in front of the message of the types that it knows; an invalid
        // operation is carried through it as a fault of content, which no record of the game data raises otherwise.
        reader.Locating([&] {
            try {
                json = Json::Parse(WithEscapedKeysUnknown(text));
                read(reader, json);
            } catch (const JsonNullRecordException&) {
                throw JsonNullRecordException("typecode is null, struct not supported");
            } catch (const InvalidOperationException& error) {
                throw ContentException(error.what());
            }
        });
    } catch (const JsonNullRecordException& error) {
        throw InvalidOperationException(error.what());
    } catch (const ContentException& error) {
        throw InvalidOperationException(error.what());
    } catch (const JsonException& error) {
        throw GamedataParseException(error.what(), std::current_exception());
    }
}

std::string GamedataJson::Write(const std::function<Json()>& write) {
    try {
        return write().PrettyText();
    } catch (const std::exception& error) {
        throw GamedataWriteException(error.what(), std::current_exception());
    }
}

std::shared_ptr<Collection> Collection::FromGamedataObjects(GamedataObjects objects) {
    auto collection = std::make_shared<Collection>();
    collection->ForEachDocument([&]<class Document>(std::string_view key, Document& document) {
        document = GamedataJson::Deserialize<Document>(objects, key);
    });
    return collection;
}

} // namespace kestrel::gamedata
