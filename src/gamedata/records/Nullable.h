#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kestrel::gamedata {

/// An array of a document. One that was missing or null is empty like any other, but is written back as null.
template <class T>
class NullableArray : public std::vector<T> {
public:
    NullableArray() = default;
    NullableArray(std::vector<T> items) : std::vector<T>(std::move(items)), _present(true) {}
    NullableArray(std::initializer_list<T> items) : std::vector<T>(items), _present(true) {}

    [[nodiscard]] bool IsAbsent() const { return !_present && this->empty(); }

private:
    bool _present = false;
};

/// A text of a document. One that was missing or null is empty like any other, but is written back as null.
class NullableText : public std::string {
public:
    NullableText() = default;
    NullableText(std::string text) : std::string(std::move(text)), _present(true) {}
    NullableText(const char* text) : std::string(text), _present(true) {}

    [[nodiscard]] bool IsAbsent() const { return !_present && empty(); }
    [[nodiscard]] const std::string& Text() const { return *this; }

private:
    bool _present = false;
};

} // namespace kestrel::gamedata
