#pragma once

#include "core/json/KestrelJson.h"
#include "engine/base/Strings.h"
#include "engine/base/TypeName.h"
#include "net/pylon/PylonExceptions.h"
#include "net/pylon/PylonIdentifiers.h"

namespace kestrel::net {

/// All JSON of the game-data service's client goes through here.
struct PylonJson {
    /// Nothing for the document `null`. Throws ParsingException.
    template <class T>
    [[nodiscard]] static std::optional<T> Deserialize(std::string_view bytes) {
        try {
            return FromJson<std::optional<T>>(Json::Parse(bytes));
        } catch (const JsonException& error) {
            throw ParsingException(error.what(), std::current_exception());
        }
    }

    /// As Deserialize, for a record that the game keeps for itself: a field that cannot be read reads as its default,
    /// with a line in `mended` that `source` begins.
    template <class T>
    [[nodiscard]] static std::optional<T> DeserializeStored(std::string_view bytes, std::string source,
                                                            std::vector<std::string>& mended) {
        try {
            std::optional<T> value;
            mended = ReadStoredJson(Json::Parse(bytes), value, {}, std::move(source));
            return value;
        } catch (const JsonException& error) {
            throw ParsingException(error.what(), std::current_exception());
        }
    }

    template <class T>
    [[nodiscard]] static std::string Serialize(const T& value) {
        return ToJson(value).Text();
    }
};

struct Validated {
    /// Throws ParsingException, or ValidationException unless the bytes hold a record whose IsValid is true.
    template <class T>
    [[nodiscard]] static T Deserialize(std::string_view bytes) {
        std::optional<T> record = PylonJson::Deserialize<T>(bytes);
        if (!record || !record->IsValid()) {
            throw ValidationException(
                TypeName<T>() + " was invalid with: " + (record ? Strings::Quote(Quote(*record)) : "result was null"));
        }
        return std::move(*record);
    }

private:
    template <class T>
    static std::string Quote(T record) {
        if constexpr (requires { record.Secret; }) {
            // Other fields may repeat the secret.
            const std::string secret = std::exchange(record.Secret, SecretMask);
            const std::string text = PylonJson::Serialize(record);
            return secret.empty() ? text : Strings::Replace(text, secret, SecretMask);
        } else {
            return PylonJson::Serialize(record);
        }
    }
};

} // namespace kestrel::net
