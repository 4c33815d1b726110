/*
 * Walks a view of text from front to back, shrinking it as reads succeed. A parser chains the
 * reads and asks AtEnd last, since text left over is no error here. The text is not copied, so it
 * must outlive the scanner.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrel::engine {

/// A cursor for small hand-written parsers. A read that fails consumes nothing.
class TextScanner {
public:
    explicit TextScanner(std::string_view text) : _rest(text) {}

    bool AtEnd() const { return _rest.empty(); }
    bool AtDigit() const { return !_rest.empty() && _rest.front() >= '0' && _rest.front() <= '9'; }
    std::string_view Rest() const { return _rest; }

    bool Take(std::string_view word) {
        if (!_rest.starts_with(word)) {
            return false;
        }
        _rest.remove_prefix(word.size());
        return true;
    }

    bool TakeAnyOf(std::string_view characters) {
        if (_rest.empty() || characters.find(_rest.front()) == std::string_view::npos) {
            return false;
        }
        _rest.remove_prefix(1);
        return true;
    }

    void SkipBlanks() {
        while (TakeAnyOf(" \t")) {
        }
    }

    /// Reads `minDigits` to `maxDigits` (at most 9) decimal digits.
    std::optional<int> TakeNumber(int minDigits, int maxDigits) {
        const std::string_view start = _rest;
        int value = 0;
        int digits = 0;
        // Stops at `maxDigits` though more may follow: "234" with at most 2 gives 23 and leaves
        // "4". Nine digits still fit an int.
        for (; digits < maxDigits && AtDigit(); ++digits) {
            value = value * 10 + (_rest.front() - '0');
            _rest.remove_prefix(1);
        }
        if (digits < minDigits) {
            _rest = start;
            return std::nullopt;
        }
        return value;
    }

    /// Reads the digits after a decimal point as ten-millionths; further digits are dropped.
    std::optional<int64_t> TakeFractionTicks() {
        if (!AtDigit()) {
            return std::nullopt;
        }
        int64_t ticks = 0;
        // The first digit counts 1,000,000 ticks, so "25" gives 2,500,000. After seven digits the
        // scale is 0, and the rest are consumed without adding anything.
        for (int64_t scale = 1'000'000; AtDigit(); scale /= 10) {
            ticks += (_rest.front() - '0') * scale;
            _rest.remove_prefix(1);
        }
        return ticks;
    }

private:
    std::string_view _rest;
};

} // namespace kestrel::engine
