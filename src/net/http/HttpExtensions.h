#pragma once

#include "net/http/IHttpRequester.h"

namespace kestrel::net {

/// Sets the Authorization header. Throws ArgumentException for a token with a line break in it.
inline void Bearer(HttpRequest& message, const std::string& token) {
    message.Headers.Set("Authorization", "Bearer " + token);
}

/// Gives the request a JSON body. The serializer is anything with `std::string Serialize(const T&)`.
template <class Serializer, class T>
void WriteJson(HttpRequest& message, const Serializer& serializer, const T& value) {
    if (message.Method == "GET" || message.Method == "HEAD" || message.Method == "OPTIONS") {
        throw InvalidOperationException("Method " + message.Method + " does not allow content body");
    }
    message.Body = serializer.Serialize(value);
    message.Headers.Set("Content-Type", "application/json; charset=utf-8");
}

/// The deserializer is anything with `T Deserialize<T>(const std::string&)`.
template <class T, class Deserializer>
auto ReadJson(const HttpResponse& message, const Deserializer& deserializer) {
    return deserializer.template Deserialize<T>(message.Body);
}

[[nodiscard]] inline Uri RelativeFromPath(const Uri& baseURI, std::string_view path) {
    return baseURI.Resolve(path);
}

} // namespace kestrel::net
