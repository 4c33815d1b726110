/*
 * Draws a sprite or a plain rectangle whole, sliced or partly filled, draws bare textures, and
 * starts the decoding of a subtree's sprites. Image painting first settles the box, the picture
 * and the shade. A radial fill then goes to the painter as a sector, while a straight fill only
 * narrows the clip before the usual drawing.
 */
#include "engine/canvas/graphics/Image.h"

#include "engine/assets/ContentFaults.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"
#include "engine/canvas/drawing/Painter.h"
#include "engine/canvas/graphics/UIParticles.h"
#include "engine/render/Texture.h"

namespace kestrel::engine {
namespace {

// The smaller ratio wins, so the whole picture fits, centred: 100 by 50 in 300 by 100 scales by
// min(3, 2) = 2 to 200 by 100, leaving 50 free on either side.
Box2 FitInside(const Box2& rect, Vec2 size) {
    const Vec2 half = size * std::min(rect.Width() / size.x, rect.Height() / size.y) / 2.0f;
    return {rect.Center() - half, rect.Center() + half};
}

} // namespace

void Image::Paint(Painter& painter, const Box2& rect) {
    if (FillAmount <= 0 || rect.IsEmpty()) {
        return;
    }
    const bool sliced = Sprite && Sprite->Border != Vec4(0);
    if (sliced && (Sprite->Border.x + Sprite->Border.z > Sprite->Size.x ||
                   Sprite->Border.y + Sprite->Border.w > Sprite->Size.y)) {
        // Drawn, its edges would overlap and show the picture cut and doubled.
        ContentTrail used;
        used.Note(*Sprite);
        PerGame<ContentFaults>().Blame({&used}, fmt::format("the borders of the sprite {} leave it no middle to draw",
                                                            Strings::Quote(Sprite->Address())));
    }
    const Box2 box = painter.Snapped(Sprite && KeepAspect && !sliced ? FitInside(rect, Sprite->Size) : rect);
    const Picture picture =
        Sprite ? painter.SpritePicture(*Sprite, sliced ? Sprite->Size : box.Size()) : painter.WhitePicture();
    const Painter::Shade shade(Tint, BottomColor.value_or(Tint), Additive);
    if (FillAmount < 1 && Fill == ImageFill::Radial) {
        painter.Sector(picture, box, FillAmount, shade);
        return;
    }
    // Clipping leaves the box at full size, so a growing fill uncovers the picture instead of
    // squeezing it.
    if (FillAmount < 1) {
        painter.ClipTo({box.Min, box.At(Fill == ImageFill::Horizontal ? Vec2(FillAmount, 1) : Vec2(1, FillAmount))});
    }
    // The border goes in twice, in canvas units for the box and in the picture's own pixels: a
    // border of 10 on a sprite 100 wide, with a picture 200 wide, becomes 20.
    if (sliced) {
        painter.Sliced(picture, box, Sprite->Border, Sprite->Border * (picture.Size.x / Sprite->Size.x), shade);
    } else {
        painter.Quad(picture, box, shade);
    }
}

void RawImage::Paint(Painter& painter, const Box2& rect) {
    if (Texture) {
        painter.Quad({.Source = Texture.get(), .Size = Vec2(Texture->Width(), Texture->Height())}, rect, Tint);
    }
}

std::vector<std::shared_ptr<Sprite>> PrefetchSprites(const SceneObject& root, bool includeInactive, bool hold,
                                                     bool halveAhead) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    // Null sprites are skipped, and a sprite that several components share is listed once for each
    // of them.
    const auto prefetch = [&](const std::shared_ptr<Sprite>& sprite) {
        if (sprite) {
            sprite->Picture().Prefetch(hold, halveAhead);
            sprites.push_back(sprite);
        }
    };
    for (const Ref<Image>& image : root.GetComponentsInChildren<Image>(includeInactive)) {
        prefetch(image->Sprite);
    }
    for (const Ref<UIParticles>& particles : root.GetComponentsInChildren<UIParticles>(includeInactive)) {
        prefetch(particles->Sprite);
    }
    return sprites;
}

} // namespace kestrel::engine
