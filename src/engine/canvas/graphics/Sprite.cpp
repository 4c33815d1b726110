/*
 * Supplies sprites with their pictures, read from the content files on first use or taken from an
 * existing texture, and finds sprites by name in an atlas. Checking a sprite loads its picture as
 * well, so a bad file shows up before any drawing.
 */
#include "engine/canvas/graphics/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/Strings.h"
#include "engine/render/Texture.h"

namespace kestrel::engine {

Sprite::Sprite() {
    // Atomic, so that sprites made on different threads still get different numbers.
    static std::atomic<std::uint32_t> next = 1;
    _pictureId = next++;
}

std::shared_ptr<Sprite> Sprite::White() {
    Bitmap white(4, 4);
    std::ranges::fill(white.Pixels, 255);
    return FromTexture(Texture::FromBitmap(std::move(white)));
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    // One pixel becomes one canvas unit. The size must be read before the texture is moved away.
    sprite->Size = Vec2(texture->Width(), texture->Height());
    sprite->_texture = std::move(texture);
    return sprite;
}

const Texture& Sprite::Picture() const {
    if (!_texture) {
        try {
            _texture = Texture::FromPng(PerGame<Assets>().Files.Bytes(File), File);
        } catch (const std::exception& error) {
            // Blame is laid only on the main thread of a running game; elsewhere the caller just
            // gets the exception. A failure leaves the texture null, so the next call tries again.
            if (!Runtime::Exists() || !Runtime::Current().IsMainThread()) {
                throw;
            }
            // The fault of whatever supplied the sprite or its picture, whichever code came to draw it.
            ContentTrail used;
            used.Note(*this);
            used.Note(PerGame<Assets>().Files.OriginOf(File), File);
            PerGame<ContentFaults>().Blame(
                {&used}, fmt::format("the picture of {} cannot be drawn: {}", Strings::Quote(Address()), error.what()));
            throw;
        }
    }
    return *_texture;
}

void Sprite::Check() const {
    if (Border != Vec4(0) && (Middle().x <= 0 || Middle().y <= 0)) {
        throw ContentException(fmt::format("its border ({}, {}, {}, {}) leaves no middle of its {} by {} to draw",
                                           Border[0], Border[1], Border[2], Border[3], Size.x, Size.y));
    }
    if (!_texture) {
        (void)Picture();
    }
}

SpriteAtlas::Place SpriteAtlas::PlaceOf(std::string_view address) {
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0: the whole address is then the
    // name, in an atlas with no folder.
    const std::size_t nameStart = address.rfind('/') + 1;
    return {std::string(address.substr(0, nameStart)) + std::string(FolderAtlasName),
            std::string(address.substr(nameStart))};
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    const auto found = Sprites.find(name);
    return found == Sprites.end() ? nullptr : found->second;
}

} // namespace kestrel::engine
