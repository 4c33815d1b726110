#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Math.h"

#include <map>
#include <memory>
#include <string>

namespace kestrel::engine {

class Texture;

/// A picture for the canvas, cooked from an SVG or PNG file or from a glyph of the icon font.
class Sprite : public Asset {
public:
    Sprite();

    /// Plain white, 4 by 4.
    [[nodiscard]] static std::shared_ptr<Sprite> White();
    [[nodiscard]] static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);

    std::string File; ///< The name of the PNG among the content files.
    Vec2 Size{4};     ///< In canvas units.
    Vec4 Border{0};   ///< Left, top, right, bottom, in canvas units: the edges that keep their size when stretched.

    /// Never repeats within a process, so it can key a cache that outlives the sprite.
    [[nodiscard]] std::uint32_t PictureId() const { return _pictureId; }
    /// Reads the file on first use.
    [[nodiscard]] const Texture& Picture() const;
    /// What a stretched drawing scales, between the edges of the border: none where the border is as large as the
    /// sprite, which then draws as its corners alone.
    [[nodiscard]] Vec2 Middle() const { return Size - Vec2(Border[0] + Border[2], Border[1] + Border[3]); }
    /// Its picture is among the content files and can be read, and a border leaves it a middle to draw.
    void Check() const override;

    KESTREL_FIELDS(File, Size, Border)

private:
    std::uint32_t _pictureId;
    mutable std::shared_ptr<Texture> _texture;
};

/// Sprites that are loaded together and found by name.
class SpriteAtlas : public Asset {
public:
    /// The atlas that `<sprite name="...">` in a label reads.
    static constexpr std::string_view InlineGlyphsAddress = "ui/kit/InlineGlyphs";
    /// The cook makes an atlas of this name in every folder that has sprites.
    static constexpr std::string_view FolderAtlasName = "Atlas";

    std::map<std::string, std::shared_ptr<Sprite>> Sprites;

    /// Where the picture of an address is found: under the last part of the address, in its folder's atlas;
    /// "ui/shop/CoinChest" is "CoinChest" in "ui/shop/Atlas". An atlas is the one of its own address.
    struct Place {
        std::string Atlas;
        std::string Name;
    };
    [[nodiscard]] static Place PlaceOf(std::string_view address);

    /// Null when there is none of that name.
    [[nodiscard]] std::shared_ptr<Sprite> GetSprite(const std::string& name) const;

    KESTREL_FIELDS(Sprites)
};

} // namespace kestrel::engine
