#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace kestrel::cook {

/// A number, or a colour as RGBA.
using ModelValue = std::variant<float, Vec4>;
using ModelScope = std::map<std::string, ModelValue, std::less<>>;

/// The dice behind `rand` and `pick`; a copy repeats the same throws.
struct ModelDice {
    std::uint32_t State = 1;

    /// From 0 up to but excluding 1.
    float Next();
};

/// Throws, naming the expression, when it is malformed or uses an unknown name.
[[nodiscard]] ModelValue EvaluateModelExpression(std::string_view text, const ModelScope& scope, ModelDice& dice);

} // namespace kestrel::cook
