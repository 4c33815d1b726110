#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/canvas/drawing/Bitmaps.h"

namespace kestrel {
namespace {

std::vector<int> Channels(const Bitmap& bitmap) {
    return {bitmap.Pixels.begin(), bitmap.Pixels.end()};
}

TEST(Shrink, AveragesTheAreaUnderEachNewPixelWeighedByAlpha) {
    // Red, green and blue over a clear white row: each new pixel takes a column and a half, and half of its area is
    // clear, which halves its alpha (to just under 128, as the shares of a third do not add up exactly) and leaves the
    // white out of its colour.
    Bitmap source(3, 2);
    source.Pixels = {255, 0,   0,   255, 0,   255, 0,   255, 0,   0,   255, 255,
                     255, 255, 255, 0,   255, 255, 255, 0,   255, 255, 255, 0};
    const Bitmap shrunk = Shrink(source, 2, 1);
    ASSERT_EQ(shrunk.Width, 2);
    ASSERT_EQ(shrunk.Height, 1);
    EXPECT_THAT(Channels(shrunk), testing::ElementsAre(170, 85, 0, 127, 0, 85, 170, 127));

    // Wider than high the other way round, where every new column covers several whole ones.
    Bitmap stripes(4, 1);
    stripes.Pixels = {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    EXPECT_THAT(Channels(Shrink(stripes, 2, 1)), testing::ElementsAre(128, 128, 128, 255, 128, 128, 128, 255));
}

} // namespace
} // namespace kestrel
