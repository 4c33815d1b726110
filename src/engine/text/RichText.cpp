/*
 * Turns tagged UTF-8 into a flat list of atoms, each holding the index of its style. The parser
 * keeps one running style, which opening tags change and closing tags restore; a style is stored
 * when an atom is added under it, so tags around nothing leave no style entry. What is not
 * recognised between angle brackets goes through the same path as plain characters. Sprite names
 * and links sit in lists of their own and are referred to by index.
 */
#include "engine/text/RichText.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>

namespace kestrel::engine {
namespace {

// The macro does not check its input, so `code` must be a valid code point; the decoder in `Parse`
// ensures that by yielding U+FFFD for malformed bytes.
void AppendUtf8(std::string& text, char32_t code) {
    std::uint8_t bytes[U8_MAX_LENGTH];
    int length = 0;
    U8_APPEND_UNSAFE(bytes, length, code);
    text.append(bytes, bytes + length);
}

// The length check keeps a lone quote, which is both first and last character, from counting as a
// pair.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Takes a name, or six or eight hex digits after `#`. `#FF8000` reads as 0xFF8000, becomes
// 0xFF8000FF with full opacity, and yields the channels 1, 0.502, 0 and 1.
std::optional<Color> ParseTagColor(std::string_view value) {
    constexpr std::pair<std::string_view, std::string_view> Named[] = {
        {"white", "#FFFFFF"},  {"black", "#000000"},  {"red", "#FF0000"},  {"green", "#00FF00"}, {"blue", "#0000FF"},
        {"yellow", "#FFEB04"}, {"orange", "#FF8000"}, {"grey", "#808080"}, {"gray", "#808080"},
    };
    for (const auto& [name, hex] : Named) {
        if (value == name) {
            value = hex;
        }
    }
    if (!value.starts_with('#') || (value.size() != 7 && value.size() != 9)) {
        return std::nullopt;
    }
    std::uint32_t bits = 0;
    const char* end = value.data() + value.size();
    if (std::from_chars(value.data() + 1, end, bits, 16).ptr != end) {
        return std::nullopt;
    }
    if (value.size() == 7) {
        bits = bits << 8 | 0xFF;
    }
    const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xFF) / 255; };
    return Color(channel(24), channel(16), channel(8), channel(0));
}

/// A number that is not negative, followed by exactly this unit.
std::optional<float> ParseMeasure(std::string_view value, std::string_view unit) {
    constexpr float Largest = 1000;
    float number = 0;
    const char* end = value.data() + value.size();
    // `2em` parses as 2 with `em` left over, since an e without digits after it is no exponent.
    // The range test is phrased so that NaN, which `from_chars` accepts, fails it too.
    const auto [rest, error] = std::from_chars(value.data(), end, number);
    if (error != std::errc() || std::string_view(rest, end) != unit || !(number >= 0 && number <= Largest)) {
        return std::nullopt;
    }
    return number;
}

class Parser {
public:
    RichText Parse(std::string_view text, bool readTags) {
        _result.Styles.emplace_back();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        const auto length = static_cast<std::int32_t>(text.size());
        for (std::int32_t at = 0; at < length;) {
            if (readTags && text[at] == '<') {
                const std::size_t close = text.find('>', at);
                // After a refusal the bracket itself is added as a character and reading goes on
                // right behind it. In `a < b <b>c` the first try reads ` b <b` and fails, and the
                // real `<b>` is still found later.
                if (close != std::string_view::npos && ReadTag(text.substr(at + 1, close - at - 1))) {
                    at = static_cast<std::int32_t>(close + 1);
                    continue;
                }
            }
            UChar32 code = 0;
            // Moves `at` by at least one byte even on malformed input, so the loop ends.
            U8_NEXT_OR_FFFD(bytes, at, length, code);
            if (code != '\r') {
                AddCharacter(static_cast<char32_t>(code));
            }
        }
        return std::move(_result);
    }

private:
    struct OpenTag {
        std::string_view Name;
        TextStyle Before;
    };

    // Compares with the last stored style alone: neighbouring atoms share an entry, but a style
    // that returns after another is stored again.
    void Add(TextAtom atom) {
        if (_style != _result.Styles.back()) {
            _result.Styles.push_back(_style);
        }
        atom.Style = static_cast<int>(_result.Styles.size()) - 1;
        _result.Atoms.push_back(atom);
    }

    void AddCharacter(char32_t code) {
        Add({.Code = code});
        if (_style.Link >= 0) {
            AppendUtf8(_result.Links[_style.Link].Text, code);
        }
    }

    bool ReadTag(std::string_view tag) {
        if (tag.starts_with('/')) {
            return Close(tag.substr(1));
        }
        if (tag == "br") {
            AddCharacter('\n');
            return true;
        }
        // Splitting at the first equals sign gives `sprite name=coin` the name `sprite name`, and
        // lets a value hold further equals signs.
        const std::size_t equals = tag.find('=');
        const std::string_view name = tag.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? "" : Unquoted(tag.substr(equals + 1));
        if (name == "sprite name") {
            Add({.Code = TextAtom::SpriteCode, .Sprite = static_cast<int>(_result.SpriteNames.size())});
            _result.SpriteNames.emplace_back(value);
            return true;
        }
        if (const auto ems = ParseMeasure(value, "em"); ems && name == "pos") {
            Add({.Code = TextAtom::JumpCode, .JumpTo = *ems});
            return true;
        }
        const TextStyle before = _style;
        if (!Open(name, value)) {
            return false;
        }
        _open.push_back({name, before});
        return true;
    }

    bool Open(std::string_view name, std::string_view value) {
        const auto percent = ParseMeasure(value, "%");
        if (name == "b") {
            _style.Bold = true;
        } else if (name == "u") {
            _style.Underline = true;
        } else if (name == "link") {
            _style.Link = static_cast<int>(_result.Links.size());
            _result.Links.push_back({std::string(value), ""});
        } else if (const auto color = ParseTagColor(value); color && name == "color") {
            _style.Tint = color;
        } else if (percent && name == "size") {
            // A percentage clears the fixed size, which would otherwise win: `<size=150%>` inside
            // `<size=30>` gives 1.5 times the label's size.
            _style.Scale = *percent / 100;
            _style.FixedSize = 0;
        } else if (const auto size = ParseMeasure(value, ""); size && name == "size") {
            _style.FixedSize = *size;
        } else if (percent && name == "indent") {
            _style.Indent = *percent / 100;
        } else {
            return false;
        }
        return true;
    }

    /// Undoes only the named tag, so that tags may overlap. A known tag that is not open is dropped.
    bool Close(std::string_view name) {
        // Searches from the newest tag back. In `<b><color=red></b>x</color>`, closing b resets
        // `Bold` alone, so x stays red, and closing color then resets the tint without bringing
        // `Bold` back.
        const auto open = std::find_if(_open.rbegin(), _open.rend(), [&](auto& tag) { return tag.Name == name; });
        const TextStyle before = open == _open.rend() ? _style : open->Before;
        if (name == "b") {
            _style.Bold = before.Bold;
        } else if (name == "u") {
            _style.Underline = before.Underline;
        } else if (name == "link") {
            _style.Link = before.Link;
        } else if (name == "color") {
            _style.Tint = before.Tint;
        } else if (name == "size") {
            _style.Scale = before.Scale;
            _style.FixedSize = before.FixedSize;
        } else if (name == "indent") {
            _style.Indent = before.Indent;
        } else {
            return false;
        }
        if (open != _open.rend()) {
            // `base()` of a reverse iterator points one element further on, so `next` is needed to
            // make it name the found tag.
            _open.erase(std::next(open).base());
        }
        return true;
    }

    RichText _result;
    TextStyle _style;
    std::vector<OpenTag> _open;
};

} // namespace

RichText RichText::Parse(std::string_view text, bool readTags) {
    return Parser().Parse(text, readTags);
}

std::string RichText::Plain() const {
    std::string text;
    for (const TextAtom& atom : Atoms) {
        // Tested by field and not by `Code`, since the text itself may contain U+FFFC or U+200B as
        // characters.
        if (atom.Sprite < 0 && atom.JumpTo < 0) {
            AppendUtf8(text, atom.Code);
        }
    }
    return text;
}

} // namespace kestrel::engine
