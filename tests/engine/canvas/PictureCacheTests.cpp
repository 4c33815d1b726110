/*
 * Checks how pictures are packed into shared pages, how long large ones are kept, and when one is
 * made ahead of need. Get takes a key and a maker that is called only when the picture is not
 * held, so the tests count maker calls to tell a hit from a miss. BeginFrame and EndFrame mark the
 * frames by which the cache lets go of unused pictures and makes at most one offered by Ahead.
 */
#include "engine/canvas/drawing/PictureCache.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>

using testing::Each;

namespace kestrel::engine {
namespace {

/// Pictures of these heights, each 100 pixels wide, in this order; what each was packed into.
std::vector<const Texture*> Pack(PictureCache& cache, std::initializer_list<int> heights) {
    std::vector<const Texture*> pages;
    // Ids start at 1 in every call, so a second call on the same cache would ask for pictures it
    // already holds.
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
    // Height alone does not make a picture large: one of 100 by 500 is packed in the test above,
    // while 500 by 500 gets its own texture, which it fills from edge to edge.
    const Picture large = get(2, 500);
    EXPECT_NE(large.Source, small.Source);
    EXPECT_EQ(large.Source->Width(), 500);
    EXPECT_EQ(large.Uv, (Box2{{0, 0}, {1, 1}}));

    // LetGo is compared before and after: an unchanged value means that what was found made
    // earlier is still there.
    const std::uint64_t letGo = cache.LetGo();
    cache.BeginFrame();
    get(2, 500);
    cache.BeginFrame();
    get(2, 500);
    EXPECT_EQ(made, 2) << "kept while it is asked for every frame";
    EXPECT_EQ(cache.LetGo(), letGo);
    cache.BeginFrame();
    // The frame between these two calls asked for nothing, and that one idle frame is enough to
    // release the large picture.
    cache.BeginFrame();
    EXPECT_GT(cache.LetGo(), letGo) << "what was found made may be gone";
    get(1, 100);
    get(2, 500);
    EXPECT_EQ(made, 3) << "the packed picture stays; the large one was let go";
}

TEST(PictureCache, MakesOnePictureOfferedAheadAtTheEndOfAFrameThatMakesNoOther) {
    PictureCache cache;
    std::vector<std::uint32_t> made;
    const auto maker = [&](std::uint32_t id) {
        return [&made, id](Vec2&) {
            made.push_back(id);
            return Bitmap(20, 20);
        };
    };
    cache.Get({1, 1}, maker(1));
    cache.Ahead({1, 2}, maker(2));
    // The offer lapses here, as Get has already made a picture in this frame.
    cache.EndFrame();
    EXPECT_THAT(made, testing::ElementsAre(1)) << "the frame made a picture of its own";

    cache.BeginFrame();
    cache.Ahead({1, 1}, maker(1));
    EXPECT_TRUE(cache.TakesAhead()) << "one already made is no offer";
    cache.Ahead({1, 2}, maker(2));
    EXPECT_FALSE(cache.TakesAhead());
    cache.Ahead({1, 3}, maker(3));
    // A hit makes nothing, so it does not use up the frame's one making and the offer still goes
    // through.
    cache.Get({1, 1}, maker(1));
    cache.EndFrame();
    EXPECT_THAT(made, testing::ElementsAre(1, 2)) << "only the first offer counts";
    EXPECT_TRUE(cache.Has({1, 2}));

    cache.BeginFrame();
    // The maker would add another 2 to the list if it ran; the picture made ahead must serve
    // instead.
    const Picture ahead = cache.Get({1, 2}, maker(2));
    cache.EndFrame();
    EXPECT_THAT(made, testing::ElementsAre(1, 2));
    EXPECT_EQ(ahead.Size, Vec2(20, 20));
}

TEST(PictureCache, MakesNothingAheadThatWouldOpenAPage) {
    PictureCache cache;
    // Sixteen shelves of the page's whole width, padded, fill it.
    const Texture* page = nullptr;
    for (std::uint32_t id = 1; id <= 16; ++id) {
        page = cache.Get({1, id}, [](Vec2&) { return Bitmap(1534, 90); }).Source;
    }
    cache.BeginFrame();
    int made = 0;
    cache.Ahead({2, 1}, [&](Vec2&) {
        ++made;
        return Bitmap(10, 10);
    });
    cache.EndFrame();
    // The size is known only once the picture is made, so the maker runs once before the result is
    // dropped for lack of room.
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(cache.Has({2, 1}));
    cache.BeginFrame();
    cache.Ahead({2, 1}, [&](Vec2&) { return Bitmap(10, 10); });
    EXPECT_TRUE(cache.TakesAhead()) << "refused once, it is not offered again";
    EXPECT_FALSE(cache.WantsAhead({2, 1}));
    // A plain Get of the same size may open a page, which also proves that the first was full.
    EXPECT_NE(cache.Get({2, 2}, [](Vec2&) { return Bitmap(10, 10); }).Source, page) << "it would have opened a page";
}

} // namespace
} // namespace kestrel::engine
