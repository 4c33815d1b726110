/*
 * Checks the text helpers: number and enum formatting, conversion between encodings, shortening of
 * long text, and random identifiers. Lengths are tested with letters of more than one byte, as
 * some limits count characters and others bytes.
 */
#include "engine/base/Enum.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Guid.h"
#include "engine/base/Strings.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

BOOST_DEFINE_ENUM_CLASS(Lane, Left, Right)

TEST(Format, FillsItemsInTheirStyles) {
    // Some rows hide an edge. 999.96 to one decimal carries into a new group, and -0.04 loses its
    // sign once it rounds to zero. The float 2.675 lies just below that number, so giving 2.68
    // means the exact binary value is not what gets rounded. Padding counts characters, so the two
    // bytes of "é" get three spaces in a width of 4.
    const std::pair<std::string, std::string_view> cases[] = {
        {Format("{1} {0} {{{0}}}", "a", true), "True a {a}"},
        {Format("{0:N0} {1:N0} {2:N1}", 1234567, -999, 999.96), "1,234,567 -999 1,000.0"},
        {Format("{0:0.##} {1:0.##} {2:0.##}", 2.0f, 2.675f, 0.5), "2 2.68 0.5"},
        {Format("{0:000} {1:00.0} {2:0.0} {3:F3}", 7, 5.25f, -0.04, 1), "007 05.3 0.0 1.000"},
        {Format("x{0} x{1} {2}", 2.0f, 0.1f, 1 / 0.0), "x2 x0.1 Infinity"},
        {Format("{0} {1} [{2}]", Lane::Right, Lane(9), std::optional<int>()), "Right 9 []"},
        {Format("[{0,4}|{0,-4}] {1:X4}", "é", 255), "[   é|é   ] 00FF"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(text, expected);
    }
}

TEST(Format, RefusesMalformedPatterns) {
    // One argument is passed, so index 1 is already out of range.
    for (const std::string_view pattern : {"{1}", "{0", "}", "{x}", "{}", "{0,}"}) {
        EXPECT_THROW((void)Format(pattern, 1), FormatException) << pattern;
    }
}

TEST(Strings, ConvertsBetweenEncodingsAndSurvivesBadBytes) {
    EXPECT_EQ(Strings::ToUtf16("aé€😀"), u"aé€😀");
    EXPECT_EQ(Strings::ToUtf8(u"aé€😀"), "aé€😀");
    // The emoji needs a surrogate pair, so the length is 1 + 2.
    EXPECT_EQ(Strings::Utf16Length("a😀"), 3u);
    // The byte order mark FF FE selects little-endian UTF-16. The length is given by hand because
    // the text contains zero bytes.
    EXPECT_EQ(Strings::DecodeText(std::string_view("\xFF\xFEh\0\xE9\0", 6)), "hé");
    // In order: an overlong form, a sequence cut short, a surrogate, a code point above U+10FFFF,
    // and a continuation byte on its own.
    for (const std::string_view bad : {"\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
        EXPECT_FALSE(Strings::IsValidUtf8(bad));
        EXPECT_EQ(Strings::ToUtf32(bad).front(), Strings::ReplacementCharacter);
    }
}

TEST(Strings, AQuotedValueIsCutShortPastItsLengthAndSaysItsWholeLength) {
    const std::string longest(Strings::QuotedLength, 'a');
    const struct {
        std::string value, quoted;
    } cases[] = {
        {"", "\"\""},
        {"Sad", "\"Sad\""},
        {longest, "\"" + longest + "\""},
        {longest + "b", "\"" + longest + "\u2026\" (201 characters)"},
        {std::string(70'000, 'x'), "\"" + std::string(Strings::QuotedLength, 'x') + "\u2026\" (70000 characters)"},
        // Characters, not bytes: a letter of two bytes is not cut in half.
        {longest.substr(1) + "\u00e9\u00e9", "\"" + longest.substr(1) + "\u00e9\u2026\" (201 characters)"},
    };
    for (const auto& [value, quoted] : cases) {
        EXPECT_EQ(Strings::Quote(value), quoted) << value.size();
    }
    std::string storage;
    EXPECT_EQ(Strings::CapLine("short", 10, storage), "short");
    // The limit here is in bytes: "é" takes the fourth and fifth, so a cut at 4 drops it whole.
    EXPECT_EQ(Strings::CapLine("abc\u00e9def", 4, storage), "abc\u2026 (a line of 8 bytes)");
}

TEST(Guid, IsARandomVersionFourText) {
    EXPECT_THAT(NewGuidText(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(NewGuidText(), NewGuidText());
}

} // namespace
} // namespace kestrel
