#pragma once

#include "account/auth/AuthExceptions.h"
#include "core/json/KestrelJson.h"

namespace kestrel::account {

struct AuthJson {
    template <class T>
    [[nodiscard]] static std::string Serialize(const T& value) {
        return ToJson(value).Text();
    }

    /// Throws ParseException, except for a null where a record is required: that JsonNullRecordException is passed on.
    template <class T>
    [[nodiscard]] static T Deserialize(std::string_view text) {
        try {
            return FromJson<T>(Json::Parse(text));
        } catch (const JsonNullRecordException&) {
            throw;
        } catch (const JsonException& error) {
            throw ParseException(error.what(), std::current_exception());
        }
    }

    /// As Deserialize, for the stored identity: a field that cannot be read reads as its default, with a line in
    /// `mended`.
    template <class T>
    [[nodiscard]] static T DeserializeStored(std::string_view text, std::vector<std::string>& mended) {
        try {
            T value{};
            mended = ReadStoredJson(Json::Parse(text), value, {}, "Stored identity");
            return value;
        } catch (const JsonNullRecordException&) {
            throw;
        } catch (const JsonException& error) {
            throw ParseException(error.what(), std::current_exception());
        }
    }
};

} // namespace kestrel::account
