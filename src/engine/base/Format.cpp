/*
 * Expands a brace pattern in one pass from left to right, rendering each item's argument in its
 * style, then padding and appending it. Numbers become plain decimal text first, and the N, F and
 * D styles and the digit pictures share one layout step that rounds and groups that text. The only
 * shared state is the pair of separators for N, kept behind a lock; F, D and pictures never
 * consult it.
 */
#include "engine/base/Format.h"

#include "engine/base/Exception.h"
#include "engine/base/Strings.h"
#include "engine/base/TextScanner.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

namespace kestrel::engine {
namespace {

struct Separators {
    std::string Group = ",";
    std::string Decimal = ".";
};

struct CultureSeparators {
    std::mutex Lock;
    Separators Value;
};

CultureSeparators& DeviceCulture() {
    static CultureSeparators culture;
    return culture;
}

// Gives a copy, so the layout runs without the lock and keeps a matching pair even if the
// separators change meanwhile.
Separators DeviceSeparators() {
    const std::lock_guard lock(DeviceCulture().Lock);
    return DeviceCulture().Value;
}

struct NumberLayout {
    size_t MinWholeDigits = 1;
    size_t MinDecimals = 0;
    size_t MaxDecimals = 0;
    Separators Marks{"", "."};
};

/// Rounds the decimal text rather than the binary value, so that 2.675 shows as 2.68.
std::string LayOut(std::string_view plain, const NumberLayout& layout) {
    const bool negative = plain.starts_with('-');
    plain.remove_prefix(negative ? 1 : 0);
    const size_t point = std::min(plain.find('.'), plain.size());
    std::string decimals(plain.substr(std::min(point + 1, plain.size())));
    bool carry = decimals.size() > layout.MaxDecimals && decimals[layout.MaxDecimals] >= '5';
    decimals.resize(layout.MaxDecimals, '0');

    // The leading zero gives a carry somewhere to stop: 9.99 to one decimal is "099" here, which
    // becomes "100" and is split into 10 and 0.
    std::string digits = "0" + std::string(plain.substr(0, point)) + decimals;
    for (auto digit = digits.rbegin(); carry; ++digit) {
        carry = *digit == '9';
        *digit = carry ? '0' : static_cast<char>(*digit + 1);
    }
    // Tested after rounding, so that -0.001 with two decimals gives 0.00 and not -0.00.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;

    decimals = digits.substr(digits.size() - layout.MaxDecimals);
    while (decimals.size() > layout.MinDecimals && decimals.back() == '0') {
        decimals.pop_back();
    }
    digits.resize(digits.size() - layout.MaxDecimals);
    // When the whole part is zero this erases all of it; the next line puts back as many zeros as
    // the style demands, which is none for "#.##".
    digits.erase(0, digits.find_first_not_of('0'));
    digits.insert(0, layout.MinWholeDigits - std::min(layout.MinWholeDigits, digits.size()), '0');
    // Works from the right, so an insertion never shifts the positions still to come: 1234567
    // becomes 1234,567 and then 1,234,567.
    for (size_t end = digits.size(); end > 3; end -= 3) {
        digits.insert(end - 3, layout.Marks.Group);
    }
    return (negative && !zero ? "-" : "") + digits + (decimals.empty() ? "" : layout.Marks.Decimal + decimals);
}

// The picture runs from the first to the last 0 or #; text around it is copied, and a minus sign
// comes after the leading text. With "0.##", 1.5 gives 1.5 and 2 gives 2.
std::string LayOutPicture(std::string_view plain, std::string_view style) {
    const size_t first = style.find_first_of("0#");
    if (first == std::string_view::npos) {
        return std::string(style);
    }
    const size_t end = style.find_last_of("0#") + 1;
    const std::string_view picture = style.substr(first, end - first);
    const std::string_view whole = picture.substr(0, picture.find('.'));
    const std::string_view decimals = picture.substr(std::min(whole.size() + 1, picture.size()));
    const NumberLayout layout{static_cast<size_t>(std::ranges::count(whole, '0')),
                              static_cast<size_t>(std::ranges::count(decimals, '0')),
                              decimals.size(),
                              {Strings::Contains(whole, ",") ? "," : "", "."}};
    return std::string(style.substr(0, first)) + LayOut(plain, layout) + std::string(style.substr(end));
}

template <class Number>
std::string PlainText(Number value) {
    char buffer[400]; // The longest double in fixed notation has 327 characters.
    if constexpr (std::floating_point<Number>) {
        return {buffer, std::to_chars(buffer, std::end(buffer), value, std::chars_format::fixed).ptr};
    } else {
        return {buffer, std::to_chars(buffer, std::end(buffer), value).ptr};
    }
}

template <class Number>
std::string Styled(Number value, std::string_view style) {
    if constexpr (std::floating_point<Number>) {
        if (!std::isfinite(value)) {
            return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
        }
    }
    const std::string plain = PlainText(value);
    if (style.empty()) {
        return plain == "-0" ? "0" : plain;
    }

    // A letter selects a style only when nothing but a digit count follows it; otherwise the whole
    // text is a picture. The empty style must have returned by now, as substr(1) would throw on
    // it.
    TextScanner scanner(style.substr(1));
    const std::optional<int> count = scanner.TakeNumber(1, 2);
    const auto digits = [&](int fallback) { return static_cast<size_t>(count.value_or(fallback)); };
    switch (scanner.AtEnd() ? style.front() : '\0') {
    case 'N':
    case 'n':
        return LayOut(plain, {1, digits(2), digits(2), DeviceSeparators()});
    case 'F':
    case 'f':
        return LayOut(plain, {1, digits(2), digits(2)});
    case 'D':
    case 'd':
        return LayOut(plain, {std::max<size_t>(digits(1), 1), 0, 0});
    case 'X':
    case 'x':
        if constexpr (std::integral<Number>) {
            // A negative integer shows its 64-bit two's complement, so -1 in X gives sixteen F
            // digits.
            const std::string hex = fmt::format("{:0{}x}", static_cast<uint64_t>(value), digits(1));
            return style.front() == 'X' ? Strings::ToUpper(hex) : hex;
        }
        throw FormatException("Only an integer can be written in hexadecimal.");
    default:
        return LayOutPicture(plain, style);
    }
}

// Takes the string arguments, which by now include bools and enumerators written by name; a style
// has no effect on them.
std::string Styled(const std::string& text, std::string_view) {
    return text;
}

/// `item` is what stands between the braces.
std::optional<std::string> FormatItem(std::string_view item, std::span<const FormatArgument> arguments) {
    TextScanner scanner(item);
    const std::optional<int> index = scanner.TakeNumber(1, 4);
    // Zero stands for no width given; a comma without a number after it empties this and makes the
    // item invalid.
    std::optional<int> width = 0;
    bool alignLeft = false;
    if (scanner.Take(",")) {
        scanner.SkipBlanks();
        alignLeft = scanner.Take("-");
        width = scanner.TakeNumber(1, 3);
    }
    if (!index || !width || static_cast<size_t>(*index) >= arguments.size() ||
        !(scanner.AtEnd() || scanner.Take(":"))) {
        return std::nullopt;
    }
    std::string text = arguments[static_cast<size_t>(*index)].ToString(scanner.Rest());
    // Width counts UTF-16 units, not bytes, and text longer than the width is left whole.
    if (const auto wanted = static_cast<size_t>(*width), length = Strings::Utf16Length(text); wanted > length) {
        text.insert(alignLeft ? text.size() : 0, wanted - length, ' ');
    }
    return text;
}

} // namespace

std::string FormatArgument::ToString(std::string_view style) const {
    return std::visit([style](const auto& value) { return Styled(value, style); }, _value);
}

std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string text;
    for (size_t position = 0; position < pattern.size(); ++position) {
        const char c = pattern[position];
        if (c != '{' && c != '}') {
            text += c;
        } else if (position + 1 < pattern.size() && pattern[position + 1] == c) {
            // This step and the loop's own together pass both braces of the pair.
            text += pattern[position++];
        } else {
            // A style cannot contain a closing brace, since the first one ends the item; a lone
            // one is an error.
            const size_t end = c == '{' ? pattern.find('}', position) : std::string_view::npos;
            const std::optional<std::string> item =
                end == std::string_view::npos ? std::nullopt
                                              : FormatItem(pattern.substr(position + 1, end - position - 1), arguments);
            if (!item) {
                throw FormatException(fmt::format("Invalid format item at {} in \"{}\".", position, pattern));
            }
            text += *item;
            position = end;
        }
    }
    return text;
}

void SetNumberSeparators(std::string group, std::string decimal) {
    const std::lock_guard lock(DeviceCulture().Lock);
    DeviceCulture().Value = {std::move(group), std::move(decimal)};
}

} // namespace kestrel::engine
