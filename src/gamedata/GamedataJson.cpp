#include "gamedata/GamedataJson.h"

#include "gamedata/Collection.h"

namespace kestrel::gamedata {

void GamedataJson::Read(std::string_view text, const std::function<void(JsonReader&, const Json&)>& read) {
    try {
        JsonReader reader(Dialect);
        read(reader, Json::Parse(text));
    } catch (const JsonNullRecordException&) {
        throw InvalidOperationException("typecode is null, struct not supported");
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
