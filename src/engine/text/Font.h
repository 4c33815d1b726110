#pragma once

#include "engine/assets/Asset.h"
#include "engine/text/TextLayout.h"

namespace kestrel::engine {

/// A font file with the fonts to try for the characters that it lacks.
class Font : public Asset {
public:
    std::string File; ///< Path in the package.
    float Weight = 0; ///< Thickens the strokes by this many ems on each side.
    std::vector<std::shared_ptr<Font>> Fallbacks;

    /// A copy with its own fallback list.
    [[nodiscard]] std::shared_ptr<Font> Clone() const;
    /// Reads the file on first use.
    [[nodiscard]] const std::shared_ptr<const FontFace>& Face() const;
    /// The same, or null when the file cannot be read, which is tried once; `Unreadable` then says why.
    [[nodiscard]] const std::shared_ptr<const FontFace>* TryFace() const;
    [[nodiscard]] const std::string& Unreadable() const { return _unreadable; }
    /// Opens the faces that a text in this font is drawn in, as the first such text does, its fallbacks' too; throws
    /// ContentException, naming the document, for the first that cannot be read.
    void Check() const override;

    KESTREL_FIELDS(File, Weight, Fallbacks)

private:
    mutable std::shared_ptr<const FontFace> _face;
    mutable std::string _unreadable;
};

/// The fonts that every text may use: `PerGame<FontLibrary>()`. Labels follow changes to it and to fallback lists.
class FontLibrary {
public:
    static constexpr std::string_view DefaultFontAddress = "ui/fonts/Default";

    /// Tried in order after a font's own fallbacks.
    std::vector<std::shared_ptr<Font>> GlobalFallbacks;

    /// Loads the font at `DefaultFontAddress` on first use.
    [[nodiscard]] const std::shared_ptr<Font>& DefaultFont();

    /// Replaces `faces` with those of the font (the default when null), its fallbacks, and the global fallbacks.
    void CollectFaces(const Font* font, std::vector<WeightedFace>& faces);

private:
    std::shared_ptr<Font> _default;
};

} // namespace kestrel::engine
