/*
 * Works out an arithmetic text by recursive descent, in one pass and without building a tree. Sum
 * calls Product and Product calls Factor, which goes back to Sum for brackets; this nesting gives
 * the precedence. The methods share Rest, the text not yet read, and each takes its part off the
 * front.
 */
#include "engine/assets/Arithmetic.h"

#include "engine/base/Exception.h"
#include "engine/base/Strings.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

namespace kestrel::engine {
namespace {

struct Parser {
    std::string_view Whole;
    const std::function<double(std::string_view)>& Lookup;
    std::string_view Rest = Whole;

    bool Take(char symbol) {
        // Spaces go even when the symbol does not match, which clears the way for the next number
        // and lets trailing spaces pass the final test.
        Rest.remove_prefix(std::min(Rest.find_first_not_of(' '), Rest.size()));
        if (!Rest.starts_with(symbol)) {
            return false;
        }
        Rest.remove_prefix(1);
        return true;
    }

    void Require(bool condition) const {
        if (!condition) {
            throw ContentException(
                fmt::format("cannot work out {} at {}", Strings::Quote(Whole), Strings::Quote(Rest)));
        }
    }

    double Sum() {
        // Working from the left makes "8 - 2 - 1" 5, not 7.
        for (double value = Product();;) {
            if (Take('+')) {
                value += Product();
            } else if (Take('-')) {
                value -= Product();
            } else {
                return value;
            }
        }
    }

    double Product() {
        for (double value = Factor();;) {
            if (Take('*')) {
                value *= Factor();
            } else if (Take('/')) {
                value /= Factor();
            } else {
                return value;
            }
        }
    }

    double Factor() {
        if (Take('-')) {
            return -Factor();
        }
        if (Take('(')) {
            const double value = Sum();
            Require(Take(')'));
            return value;
        }
        if (Take('$')) {
            const auto end = std::ranges::find_if_not(
                Rest, [](unsigned char letter) { return std::isalnum(letter) || letter == '_' || letter == '.'; });
            const std::string_view name(Rest.begin(), end);
            Rest.remove_prefix(name.size());
            return Lookup(name);
        }
        double value = 0;
        const auto [end, error] = std::from_chars(Rest.data(), Rest.data() + Rest.size(), value);
        Require(error == std::errc());
        Rest.remove_prefix(end - Rest.data());
        return value;
    }
};

} // namespace

double EvaluateArithmetic(std::string_view text, const std::function<double(std::string_view)>& lookup) {
    constexpr std::size_t MaxLength = 500; // Bounds the recursion.
    Parser parser{text, lookup};
    // This must come before Sum, because each bracket or leading minus nests one level deeper.
    parser.Require(text.size() <= MaxLength);
    const double value = parser.Sum();
    // "2 3" stops after the 2 and is refused here.
    parser.Require(parser.Rest.empty());
    return value;
}

} // namespace kestrel::engine
