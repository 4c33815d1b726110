/*
 * Checks a cache of decoded bitmaps, the halving of a bitmap, and how a texture serves pixels for
 * a wanted size by means of both. The cache tests pass in a Decoder that counts its runs, so a hit
 * shows as a count that stays put. The texture tests read the static count DecodedOnTheSpot in the
 * same way, as a difference from an earlier reading. Sizes are in bytes, four to a pixel, so a
 * square of 16 takes 1024.
 */
#include "engine/base/Exception.h"
#include "engine/base/Runtime.h"
#include "engine/render/RecentBitmaps.h"
#include "engine/render/Texture.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

#include <cmath>

namespace kestrel::engine {
namespace {

/// Decodes a bitmap of `side` square and counts the decodings.
struct Decoder {
    int Side;
    // Points at the test's own counter, so that copies of the decoder still add to one count.
    int* Count;

    Bitmap operator()() const {
        ++*Count;
        return Bitmap(Side, Side);
    }
};

TEST(RecentBitmaps, KeepsWhatFitsAndLetsTheLeastLatelyUsedGoFirst) {
    constexpr int Side = 16; // 1 KiB each
    RecentBitmaps recent(4 * Side * Side * 4);
    int decoded = 0;
    const auto get = [&](std::uint64_t id) { return recent.Get(id, Decoder{Side, &decoded}); };
    const auto first = get(1);
    get(2);
    get(3);
    EXPECT_EQ(get(1), first) << "kept, and now the latest";
    EXPECT_EQ(decoded, 3);
    get(4);
    get(5); // pushes out 2, the least lately used
    // The budget holds four. Asking for 1 again left the order, oldest first, as 2, 3, 1; then 4
    // filled the cache and 5 cost only bitmap 2.
    EXPECT_EQ(decoded, 5);
    get(1);
    get(3);
    EXPECT_EQ(decoded, 5);
    get(2);
    EXPECT_EQ(decoded, 6);
    EXPECT_LE(recent.Bytes(), std::size_t{4 * Side * Side * 4});
}

TEST(RecentBitmaps, LetsGoOfWhatHasNotBeenAskedForInAFewSeconds) {
    RecentBitmaps recent;
    int decoded = 0;
    const auto get = [&](std::uint64_t id) { return recent.Get(id, Decoder{16, &decoded}); };
    get(1);
    get(2);
    for (int frame = 0; frame < RecentBitmaps::KeptUnused; ++frame) {
        get(1);
        recent.EndFrame();
    }
    // One frame end more than KeptUnused: bitmap 2 has now gone unused past the limit, while 1 was
    // last asked for just before the previous frame end.
    recent.EndFrame();
    EXPECT_EQ(recent.Bytes(), std::size_t{16 * 16 * 4}) << "the one asked for every frame stays";
    get(1);
    get(2);
    EXPECT_EQ(decoded, 3);
}

TEST(RecentBitmaps, NeverKeepsOneThatWouldPushOutMostOfTheRest) {
    RecentBitmaps recent(4 * 1024);
    int decoded = 0;
    const auto small = recent.Get(1, Decoder{16, &decoded});
    (void)recent.Get(2, Decoder{32, &decoded}); // 4 KiB: the whole budget
    (void)recent.Get(2, Decoder{32, &decoded});
    // One decoding for the small bitmap and one for each request of the large one, which is handed
    // out without being stored. Storing it would have taken all 4096 bytes and cost the small one
    // its 1024.
    EXPECT_EQ(decoded, 3);
    EXPECT_EQ(recent.Get(1, Decoder{16, &decoded}), small);
    EXPECT_EQ(recent.Bytes(), std::size_t{16 * 16 * 4});
}

TEST(BitmapHalved, WeighsEachPixelByItsAlpha) {
    Bitmap square(2, 2);
    // Opaque red, half-transparent green, and two clear pixels whose colour must not show.
    square.Pixels = {255, 0, 0, 255, 0, 255, 0, 127, 0, 0, 255, 0, 0, 0, 255, 0};
    const Bitmap half = square.Halved();
    ASSERT_EQ(half.Width, 1);
    ASSERT_EQ(half.Height, 1);
    // The alphas add up to 255 + 127 = 382. Red is 255 * 255 / 382 = 170.2 and green 255 * 127 /
    // 382 = 84.8, while alpha is a plain mean over all four pixels, 382 / 4 = 95.5.
    EXPECT_THAT(std::vector<int>(half.Pixels.begin(), half.Pixels.end()), testing::ElementsAre(170, 85, 0, 96));

    // Means that fall on a half round up: 0.5 of red, 127.5 of blue, and 127.5 of alpha.
    Bitmap halves(2, 2);
    // The nines of the last pixel have alpha 0; any weight given to them would show as green in
    // the result.
    halves.Pixels = {0, 0, 255, 255, 1, 0, 0, 255, 0, 0, 0, 0, 9, 9, 9, 0};
    const Bitmap rounded = halves.Halved();
    EXPECT_THAT(std::vector<int>(rounded.Pixels.begin(), rounded.Pixels.end()), testing::ElementsAre(1, 0, 128, 128));

    Bitmap odd(5, 3);
    // Sides are halved rounding down, so an odd last column or row adds no pixel.
    EXPECT_EQ(odd.Halved().Width, 2);
    EXPECT_EQ(odd.Halved().Height, 1);
}

TEST(TexturePixels, AreHalvedWhileTheyStayLargeEnoughAndShrunkFromALargerSizeThatIsKept) {
    TestRuntime runtime;
    Bitmap picture(64, 32);
    for (std::size_t pixel = 0; pixel < picture.Pixels.size(); pixel += 4) {
        picture.Pixels[pixel] = 200;
        picture.Pixels[pixel + 3] = 255;
    }
    const auto texture = Texture::FromPng(picture.EncodePng(), "Wide.png");
    // Halving goes on while both sides still cover the request: for 20x5 it stops at 32x16, as 16
    // would be narrower than 20. For 1x1 it stops at 2x1, since the next height would be 0.
    const struct {
        int Width, Height;
        int ExpectedWidth;
    } cases[] = {{64, 32, 64}, {40, 10, 64}, {32, 16, 32}, {20, 5, 32}, {9, 1, 16}, {1, 1, 2}};
    const int decoded = Texture::DecodedOnTheSpot();
    for (const auto& [width, height, expected] : cases) {
        const auto pixels = texture->PixelsForAtLeast(width, height);
        EXPECT_EQ(pixels->Width, expected) << width << "x" << height;
        EXPECT_EQ(pixels->Height, expected / 2) << width << "x" << height;
        EXPECT_EQ(pixels->At(0, 0)[0], 200);
        EXPECT_EQ(texture->PixelsForAtLeast(width, height), pixels) << "kept";
    }
    EXPECT_EQ(Texture::DecodedOnTheSpot() - decoded, 1) << "each smaller size shrunk from a larger one that is kept";
}

TEST(TexturePixels, OneTooLargeToKeepWholeIsKeptAtItsLargestHalvingThatFitsAndShrunkFromThere) {
    TestRuntime runtime;
    RecentBitmaps& recent = PerGame<RecentBitmaps>();
    // Whole it is four times what one picture may keep; halved once it fits.
    const int side = static_cast<int>(std::sqrt(static_cast<double>(recent.LargestKept()))); // 4 bytes a pixel
    // The side is cut to a whole number, so the half never exceeds the limit. If that were 1 MiB,
    // the side would be 1024, the whole 4 MiB and the half 512 * 512 * 4 bytes, just what fits.
    Bitmap picture(side, side);
    for (std::size_t pixel = 0; pixel < picture.Pixels.size(); pixel += 4) {
        picture.Pixels[pixel + 1] = static_cast<std::uint8_t>(pixel / 4 % 251);
        picture.Pixels[pixel + 3] = 255;
    }
    const auto texture = Texture::FromPng(picture.EncodePng(), "Rays.png");
    const std::size_t halfBytes = picture.Pixels.size() / 4;
    const std::size_t before = recent.Bytes();

    const auto eighth = texture->PixelsForAtLeast(side / 8, side / 8);
    EXPECT_EQ(eighth->Width, side / 8);
    EXPECT_EQ(eighth->Pixels, picture.Halved().Halved().Halved().Pixels);
    // The whole adds nothing, and neither does the quarter that was passed through on the way
    // down.
    EXPECT_EQ(recent.Bytes() - before, halfBytes + eighth->Pixels.size()) << "the half is kept besides the eighth";

    const auto quarter = texture->PixelsForAtLeast(side / 4, side / 4);
    EXPECT_EQ(quarter->Pixels, picture.Halved().Halved().Pixels);
    const auto half = texture->PixelsForAtLeast(side / 2, side / 2);
    EXPECT_EQ(half->Pixels, picture.Halved().Pixels);
    EXPECT_EQ(texture->PixelsForAtLeast(side / 2, side / 2), half) << "the one kept";
    EXPECT_EQ(texture->PixelsForAtLeast(side, side)->Pixels, picture.Pixels) << "whole, decoded and not kept";
    EXPECT_EQ(recent.Bytes() - before, halfBytes + quarter->Pixels.size() + eighth->Pixels.size());
}

TEST(TexturePixels, OneHeldAfterDecodingAheadGrowsInThroughItsHalvingsWithoutDecodingOrKeepingThemElsewhere) {
    TestRuntime runtime;
    Bitmap picture(64, 32);
    for (std::size_t pixel = 0; pixel < picture.Pixels.size(); pixel += 4) {
        picture.Pixels[pixel] = static_cast<std::uint8_t>(pixel / 4 % 253);
        // Alpha runs from 0 to 240 in steps of 40, so the comparisons below also cover the
        // weighing by alpha.
        picture.Pixels[pixel + 3] = static_cast<std::uint8_t>(pixel / 4 % 7 * 40);
    }
    // Its halvings made as it is decoded, or as each is first wanted, held later or from the start.
    for (const bool aheadAndAtOnce : {true, false}) {
        const auto texture = Texture::FromPng(picture.EncodePng(), "Icon.png");
        // The first pass asks at once for pixels that stay with the texture, and for their
        // halvings. The second starts with a plain prefetch, which the next call turns into a held
        // one.
        texture->Prefetch(aheadAndAtOnce, aheadAndAtOnce);
        texture->Prefetch(true);
        // Read anew in each pass, because the last request of a pass decodes on the spot and moves
        // the count.
        const int decoded = Texture::DecodedOnTheSpot();
        const std::size_t recentBytes = PerGame<RecentBitmaps>().Bytes();
        Bitmap expected = picture;
        for (const int width : {64, 32, 16, 8, 4, 2}) {
            const auto pixels = texture->PixelsForAtLeast(width, 1);
            EXPECT_EQ(pixels->Pixels, expected.Pixels) << width << (aheadAndAtOnce ? "" : ", held later");
            EXPECT_EQ(texture->PixelsForAtLeast(width, 1), pixels) << "held with the texture";
            expected = expected.Halved();
        }
        EXPECT_EQ(texture->PixelsForAtLeast(1, 1)->Width, 2) << "no halving below a side of one";
        EXPECT_EQ(Texture::DecodedOnTheSpot(), decoded);
        EXPECT_EQ(PerGame<RecentBitmaps>().Bytes(), recentBytes);
        texture->DropPrefetched();
        EXPECT_EQ(texture->PixelsForAtLeast(64, 32)->Pixels, picture.Pixels);
        EXPECT_EQ(Texture::DecodedOnTheSpot(), decoded + 1) << "decoded anew once let go";
    }
}

TEST(TexturePixels, PrefetchedAreTheDecodedOnesAndAFaultStillNamesTheFile) {
    Bitmap picture(3, 2);
    picture.Pixels[0] = 9;
    const auto texture = Texture::FromPng(picture.EncodePng(), "Small.png");
    texture->Prefetch();
    texture->Prefetch();
    EXPECT_EQ(texture->Pixels().Pixels, picture.Pixels);
    EXPECT_EQ(texture->Pixels().Pixels, picture.Pixels) << "decoded again once the prefetched are taken";

    // Forty bytes cover the PNG signature (8) and the header chunk (25) and end inside the next
    // chunk. Neither creating the texture nor prefetching may throw; the fault comes out where the
    // pixels are asked for.
    const auto torn = Texture::FromPng(picture.EncodePng().substr(0, 40), "Torn.png");
    torn->Prefetch();
    EXPECT_THAT([&] { (void)torn->Pixels(); },
                testing::ThrowsMessage<ContentException>(testing::StartsWith("Torn.png: ")));
    const auto tornHeld = Texture::FromPng(picture.EncodePng().substr(0, 40), "TornHeld.png");
    tornHeld->Prefetch(true);
    EXPECT_THAT([&] { (void)tornHeld->PixelsForAtLeast(1, 1); },
                testing::ThrowsMessage<ContentException>(testing::StartsWith("TornHeld.png: ")));
}

} // namespace
} // namespace kestrel::engine
