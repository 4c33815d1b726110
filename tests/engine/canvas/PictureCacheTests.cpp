#include "engine/canvas/drawing/PictureCache.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>

using testing::Each;

namespace kestrel::engine {
namespace {

/// Pictures of these heights, each 100 pixels wide, in this order; what each was packed into.
std::vector<const Texture*> Pack(PictureCache& cache, std::initializer_list<int> heights) {
    std::vector<const Texture*> pages;
    std::uint32_t id = 0;
    for (const int height : heights) {
        pages.push_back(cache.Get({1, ++id}, [&](Vec2&) { return Bitmap(100, height); }).Source);
    }
    return pages;
}

TEST(PictureCache, PutsAPictureOnATallerShelfRatherThanOpenAPage) {
    // The page is filled by a shelf for the tallest picture and one of 500 rows: a picture of 300 finds no room for
    // a shelf of its own, and shares one that is taller.
    PictureCache cache;
    const std::vector<const Texture*> pages = Pack(cache, {PictureCache::LargestSide, 500, 500, 300, 300});
    EXPECT_THAT(pages, Each(pages.front()));
}

TEST(PictureCache, ALargePictureHasATextureOfItsOwnOnlyWhileItIsShown) {
    PictureCache cache;
    int made = 0;
    const auto get = [&](std::uint32_t id, int side) {
        return cache.Get({1, id}, [&](Vec2&) {
            ++made;
            return Bitmap(side, side);
        });
    };
    const Picture small = get(1, 100);
    const Picture large = get(2, 500);
    EXPECT_NE(large.Source, small.Source);
    EXPECT_EQ(large.Source->Width(), 500);
    EXPECT_EQ(large.Uv, (Box2{{0, 0}, {1, 1}}));

    cache.BeginFrame();
    get(2, 500);
    cache.BeginFrame();
    get(2, 500);
    EXPECT_EQ(made, 2) << "kept while it is asked for every frame";
    cache.BeginFrame();
    cache.BeginFrame();
    get(1, 100);
    get(2, 500);
    EXPECT_EQ(made, 3) << "the packed picture stays; the large one was let go";
}

} // namespace
} // namespace kestrel::engine
