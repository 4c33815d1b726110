#pragma once

#include "engine/base/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

/// How a stretch of text is drawn.
struct TextStyle {
    std::optional<Color> Tint; ///< Replaces the label's colour.
    float Scale = 1;
    float FixedSize = 0; ///< In canvas units; 0 follows the label's size.
    float Indent = 0;    ///< Fraction of the width at which lines begin.
    bool Bold = false;
    bool Underline = false;
    int Link = -1; ///< Index into `RichText::Links`.

    bool operator==(const TextStyle&) const = default;
};

/// A character, an inline sprite, or a jump to a position on the line.
struct TextAtom {
    static constexpr char32_t SpriteCode = 0xFFFC;
    static constexpr char32_t JumpCode = 0x200B;

    char32_t Code = 0;
    int Style = 0;     ///< Index into `RichText::Styles`.
    int Sprite = -1;   ///< Index into `RichText::SpriteNames`.
    float JumpTo = -1; ///< In ems from the start of the line.
};

struct TextLink {
    std::string Id;
    std::string Text;
};

/// Text with its tags resolved: b, u, color, size, indent, pos, link, sprite and br. Anything else between angle
/// brackets is ordinary text, and bytes that are not UTF-8 become replacement characters.
struct RichText {
    std::vector<TextAtom> Atoms;
    std::vector<TextStyle> Styles;
    std::vector<std::string> SpriteNames;
    std::vector<TextLink> Links;

    [[nodiscard]] static RichText Parse(std::string_view text, bool readTags = true);

    /// The characters alone, without tags and sprites.
    [[nodiscard]] std::string Plain() const;
};

} // namespace kestrel::engine
