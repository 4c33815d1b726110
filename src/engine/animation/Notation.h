#pragma once

#include <string_view>
#include <vector>

/// Helpers for the one-line notations of keys and transitions.
namespace kestrel::engine::notation {

/// The pieces between the separators, without the spaces around them; empty ones are left out.
[[nodiscard]] std::vector<std::string_view> Split(std::string_view text, char separator);
/// Throws FormatException unless the whole word is a finite number.
[[nodiscard]] float Number(std::string_view word);

} // namespace kestrel::engine::notation
