#pragma once

#include "engine/canvas/graphics/Graphic.h"
#include "engine/canvas/graphics/Sprite.h"

namespace kestrel::engine {

/// The way in which a partly filled image grows: from the left, from the bottom, or clockwise from the top.
enum class ImageFill { Horizontal, Vertical, Radial };
BOOST_DESCRIBE_ENUM(ImageFill, Horizontal, Vertical, Radial)

/// A sprite, or without one a plain rectangle. A sprite with borders is stretched in nine slices.
class Image : public Graphic {
public:
    std::shared_ptr<engine::Sprite> Sprite;
    bool KeepAspect = true; ///< Fit the sprite inside the rectangle; false stretches it.
    bool Additive = false;
    std::optional<Color> BottomColor; ///< Makes a gradient from the tint at the top.
    ImageFill Fill = ImageFill::Horizontal;
    float FillAmount = 1;

    [[nodiscard]] bool IsShown() const override { return Tint.A > 0 || (BottomColor && BottomColor->A > 0); }
    void Paint(Painter& painter, const Box2& rect) override;

    KESTREL_FIELDS_AFTER(Graphic, Sprite, KeepAspect, Additive, BottomColor, Fill, FillAmount)
};

/// Starts decoding the sprites of the images and particles in and below `root` (see `Texture::Prefetch`): with
/// `includeInactive` also those that are hidden beneath it, and otherwise only those that show once `root` itself does.
/// Gives the sprites, whose pictures' `DropPrefetched` lets go of what no drawing took. `hold` and `halveAhead` are
/// those of `Texture::Prefetch`.
std::vector<std::shared_ptr<Sprite>> PrefetchSprites(const SceneObject& root, bool includeInactive = true,
                                                     bool hold = false, bool halveAhead = false);

/// Shows a texture as it is, such as one that a camera draws into. Without one it draws nothing.
class RawImage : public Graphic {
public:
    std::shared_ptr<engine::Texture> Texture;

    void Paint(Painter& painter, const Box2& rect) override;
};

} // namespace kestrel::engine
