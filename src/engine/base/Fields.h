#pragma once

#include "engine/base/Namespaces.h"

#include <array>
#include <string_view>

/// A record lists its fields once, in a public `Describe`; reading, writing, cloning and animation all use that list.
///
///     struct Spin {
///         float Speed = 180;
///         KESTREL_FIELDS(Speed)                                   // keys are the names, less a leading underscore
///     };
///     struct Mail {
///         std::optional<std::string> Id;
///         void Describe(auto& field) { field("id", Id); }         // keys that a file format dictates
///     };
///
/// Content may write a key with a lower-case first letter ("speed").
#define KESTREL_FIELDS(...)                                                                                            \
    void Describe(auto& kestrelField) {                                                                                \
        KESTREL_VISIT_NAMED(kestrelField, __VA_ARGS__);                                                                \
    }

/// As KESTREL_FIELDS, after the fields of `Base`.
#define KESTREL_FIELDS_AFTER(Base, ...)                                                                                \
    void Describe(auto& kestrelField) {                                                                                \
        Base::Describe(kestrelField);                                                                                  \
        KESTREL_VISIT_NAMED(kestrelField, __VA_ARGS__);                                                                \
    }

#define KESTREL_VISIT_NAMED(visitor, ...)                                                                              \
    static constexpr auto kestrelNames =                                                                               \
        ::kestrel::engine::detail::SplitNames<::kestrel::engine::detail::CountNames(#__VA_ARGS__)>(#__VA_ARGS__);      \
    ::kestrel::engine::detail::VisitNamed(visitor, kestrelNames.data() __VA_OPT__(, ) __VA_ARGS__)

namespace kestrel::engine {
namespace detail {

consteval std::size_t CountNames(std::string_view list) {
    std::size_t count = 1;
    for (const char letter : list) {
        count += letter == ',' ? 1 : 0;
    }
    return count;
}

/// "_speed, &Widget::Close" gives "speed" and "Close".
template <std::size_t Count>
consteval std::array<std::string_view, Count> SplitNames(std::string_view list) {
    std::array<std::string_view, Count> names;
    std::size_t index = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= list.size(); ++at) {
        if (at == list.size() || list[at] == ',') {
            names[index++] = std::string_view(list.data() + start, at - start);
            start = at + 1;
        } else if (list[at] == ' ' || list[at] == ':' || (list[at] == '_' && at == start)) {
            start = at + 1;
        }
    }
    return names;
}

template <class Visitor, class... Values>
void VisitNamed([[maybe_unused]] Visitor& visitor, [[maybe_unused]] const std::string_view* name, Values&&... values) {
    (visitor(*name++, values), ...);
}

struct IgnoreFields {
    template <class T>
    void operator()(std::string_view, T&) const {}
};

} // namespace detail

template <class T>
concept DescribedRecord = requires(T& record, detail::IgnoreFields& visitor) { record.Describe(visitor); };

/// Whether `key`, as content writes it, names the field: the case of the first letter is free.
[[nodiscard]] constexpr bool NamesField(std::string_view key, std::string_view field) {
    return key.size() == field.size() && !key.empty() && (key[0] | 0x20) == (field[0] | 0x20) &&
           key.substr(1) == field.substr(1);
}

} // namespace kestrel::engine
