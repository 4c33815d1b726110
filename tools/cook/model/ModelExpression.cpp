/*
 * Evaluates arithmetic on numbers and colours while parsing it, without building a tree. Each
 * level of precedence is a method that calls the next tighter one: Comparison, Sum, Product, then
 * Term, which returns to Comparison for brackets and arguments. They share the position in the
 * text, and a method leaves it just behind what it has read. Failures are thrown with the whole
 * expression. The caller's dice advance with each `rand` and `pick`, so results depend on the
 * order in which expressions are evaluated.
 */
#include "cook/model/ModelExpression.h"

#include "engine/base/Exception.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kestrel::cook {
namespace {

class Parser {
public:
    Parser(std::string_view text, const ModelScope& scope, ModelDice& dice) : _text(text), _scope(scope), _dice(dice) {}

    ModelValue Whole() {
        const ModelValue value = Comparison();
        // Anything left over is an error, blanks included, as no method skips them.
        if (_at != _text.size()) {
            Fail(fmt::format("unexpected '{}'", _text[_at]));
        }
        // Catches a division by zero, as in 1/0, where the result is infinite.
        if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
            Fail("the result is not finite");
        }
        return value;
    }

private:
    [[noreturn]] void Fail(std::string_view what) const { throw Exception(fmt::format("{} in '{}'", what, _text)); }

    bool Take(char sign) {
        const bool found = _at < _text.size() && _text[_at] == sign;
        _at += found ? 1 : 0;
        return found;
    }

    // May return an empty string, which callers use as a test. The cast to unsigned char is
    // required by the character functions, which do not accept other negative values.
    template <class Predicate>
    std::string TakeWhile(Predicate matches) {
        const std::size_t begin = _at;
        while (_at < _text.size() && matches(static_cast<unsigned char>(_text[_at]))) {
            ++_at;
        }
        return std::string(_text.substr(begin, _at - begin));
    }

    float Number(const ModelValue& value) const {
        if (!std::holds_alternative<float>(value)) {
            Fail("a colour where a number belongs");
        }
        return std::get<float>(value);
    }

    // Gives 1 or 0 and takes one comparison at most: in 1<2<3 the second sign is left over and
    // Whole rejects it.
    ModelValue Comparison() {
        const ModelValue left = Sum();
        if (Take('<')) {
            return Number(left) < Number(Sum()) ? 1.0F : 0.0F;
        }
        if (Take('>')) {
            return Number(left) > Number(Sum()) ? 1.0F : 0.0F;
        }
        return left;
    }

    // Works from the left, so 7-2-1 is 4.
    ModelValue Sum() {
        for (ModelValue value = Product();;) {
            if (Take('+')) {
                value = Number(value) + Number(Product());
            } else if (Take('-')) {
                value = Number(value) - Number(Product());
            } else {
                return value;
            }
        }
    }

    // A colour may stand on the left of '*' only, so #808080*2 works and 2*#808080 fails. Its
    // channels are clamped to 0 to 1 and its alpha is kept. The result of '%' has the sign of the
    // left side.
    ModelValue Product() {
        for (ModelValue value = Term();;) {
            if (Take('*')) {
                const float factor = Number(Term());
                if (const Vec4* color = std::get_if<Vec4>(&value)) {
                    value = Vec4(glm::clamp(Vec3(*color) * factor, 0.0F, 1.0F), color->w);
                } else {
                    value = Number(value) * factor;
                }
            } else if (Take('/')) {
                value = Number(value) / Number(Term());
            } else if (Take('%')) {
                value = std::fmod(Number(value), Number(Term()));
            } else {
                return value;
            }
        }
    }

    ModelValue Term() {
        if (Take('-')) {
            return -Number(Term());
        }
        if (Take('(')) {
            const ModelValue value = Comparison();
            Close();
            return value;
        }
        if (Take('#')) {
            return HexColor(TakeWhile([](int c) { return std::isxdigit(c); }));
        }
        // Must come before names, which accept digits too; a name therefore cannot start with one.
        if (const std::string digits = TakeWhile([](int c) { return std::isdigit(c) || c == '.'; }); !digits.empty()) {
            char* end = nullptr;
            const float number = std::strtof(digits.c_str(), &end);
            // strtof stops at what it cannot read, such as the second point in 1.2.3.
            if (*end != 0) {
                Fail("a malformed number");
            }
            return number;
        }
        const std::string name = TakeWhile([](int c) { return std::isalnum(c) || c == '_'; });
        if (Take('(')) {
            std::vector<ModelValue> arguments;
            // Reads at least one argument, so Call may count on a list that is not empty.
            do {
                arguments.push_back(Comparison());
            } while (Take(','));
            Close();
            return Call(name, arguments);
        }
        if (name == "rand") {
            return _dice.Next();
        }
        const auto found = _scope.find(name);
        if (found == _scope.end()) {
            Fail(fmt::format("unknown name '{}'", name));
        }
        return found->second;
    }

    void Close() {
        if (!Take(')')) {
            Fail("a missing ')'");
        }
    }

    // Up to four digits count as one per channel, more as two. #f80 gives 15/15, 8/15 and 0 with
    // alpha 1. Five digits make too few channels, and seven leave one over.
    Vec4 HexColor(const std::string& digits) const {
        const std::size_t width = digits.size() <= 4 ? 1 : 2;
        const std::size_t channels = digits.size() / width;
        if (channels < 3 || channels > 4 || digits.size() % width != 0) {
            Fail("a malformed colour");
        }
        Vec4 color(1);
        for (std::size_t i = 0; i < channels; ++i) {
            const auto channel = static_cast<float>(std::stoi(digits.substr(i * width, width), nullptr, 16));
            color[static_cast<int>(i)] = channel / (width == 1 ? 15.0F : 255.0F);
        }
        return color;
    }

    ModelValue Call(const std::string& name, const std::vector<ModelValue>& arguments) {
        const std::size_t count = arguments.size();
        if (name == "pick") {
            // Next stays below 1, so the index stays below the count: a throw of 0.7 among 3
            // values gives 2.1 and picks the last. Arguments not picked have been evaluated as
            // well, and their throws are spent.
            return arguments[static_cast<std::size_t>(_dice.Next() * static_cast<float>(count))];
        }
        if (name == "nth" && count > 1) {
            // The index drops its sign and fraction and wraps round: nth(4,a,b,c) takes 4 % 3 = 1,
            // which is b.
            return arguments[1 + static_cast<std::size_t>(std::abs(Number(arguments[0]))) % (count - 1)];
        }
        if (name == "mix" && count == 3) {
            const Vec4* from = std::get_if<Vec4>(&arguments[0]);
            const Vec4* to = std::get_if<Vec4>(&arguments[1]);
            if (from && to) {
                return glm::mix(*from, *to, Number(arguments[2]));
            }
            return glm::mix(Number(arguments[0]), Number(arguments[1]), Number(arguments[2]));
        }
        if (count == 2 && (name == "min" || name == "max")) {
            const float a = Number(arguments[0]);
            const float b = Number(arguments[1]);
            return name == "min" ? std::min(a, b) : std::max(a, b);
        }
        if (count == 1) {
            const float x = Number(arguments[0]);
            if (name == "abs") {
                return std::abs(x);
            }
            if (name == "int") {
                // Rounds down, not towards zero: int(-0.5) is -1.
                return std::floor(x);
            }
            if (name == "sin" || name == "cos") {
                return name == "sin" ? std::sin(glm::radians(x)) : std::cos(glm::radians(x));
            }
        }
        Fail(fmt::format("no function '{}' of {} values", name, count));
    }

    std::string_view _text;
    const ModelScope& _scope;
    ModelDice& _dice;
    std::size_t _at = 0;
};

} // namespace

// Steps the state, with unsigned overflow as part of the arithmetic, then scrambles it. The top 24
// bits of the result fit a float exactly, so the largest value is 16777215 / 16777216 and rounding
// cannot reach 1.
float ModelDice::Next() {
    State = State * 747796405U + 2891336453U;
    std::uint32_t word = ((State >> ((State >> 28U) + 4U)) ^ State) * 277803737U;
    word ^= word >> 22U;
    return static_cast<float>(word >> 8U) / 16777216.0F;
}

ModelValue EvaluateModelExpression(std::string_view text, const ModelScope& scope, ModelDice& dice) {
    return Parser(text, scope, dice).Whole();
}

} // namespace kestrel::cook
