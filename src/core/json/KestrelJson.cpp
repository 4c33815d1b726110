/*
 * Keeps the untemplated half of the JSON conversion in one place, where reader errors become the
 * game's own exception and finished text goes through the stream's buffer.
 */
#include "core/json/KestrelJson.h"

namespace kestrel::core {

void KestrelJson::Parse(std::string_view text, const std::function<void(const Json&)>& read) {
    try {
        read(Json::Parse(text));
    } catch (const JsonSyntaxException& failure) {
        throw ParseException(failure.what(), std::current_exception());
    } catch (const JsonTypeException& failure) {
        throw ParseException(failure.what(), std::current_exception());
    }
}

void KestrelJson::Write(std::string_view text, std::ostream& stream, bool rewind) {
    if (stream.rdbuf()->sputn(text.data(), std::ssize(text)) != std::ssize(text)) {
        throw IOException("Could not write JSON to the stream");
    }
    if (rewind) {
        // A buffer may keep separate write and read positions, so each is moved by itself.
        stream.rdbuf()->pubseekpos(0, std::ios::out);
        stream.rdbuf()->pubseekpos(0, std::ios::in);
    }
}

} // namespace kestrel::core
