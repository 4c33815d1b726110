#include "ui/screens/home/riders/ScreenRiderSelection.h"
#include "ui/support/MenuFixture.h"

namespace kestrel::ui {
namespace {

TEST_F(Menus, TokensReadInTheCulturesGroupingAndAFreeLevelFillsTheBar) {
    EXPECT_EQ(TokenProgressText(2500, 10000), "2,500 / 10,000");
    EXPECT_FLOAT_EQ(TokenProgress(2500, 10000), 0.25f);
    EXPECT_FLOAT_EQ(TokenProgress(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(TokenProgress(12, 0), 1.0f);
}

TEST(RiderGrid, TheChosenRowScrollsToTheTopWithinTheEnds) {
    const struct {
        int index, columns;
        float content, view, scroll;
    } cases[] = {
        {9, 4, 2000, 500, 2 * 110},                       // row 2
        {9, 4, 400, 500, 0},                              // a grid shorter than its view does not move
        {19, 3, 900, 500, 400},                           // the last row stops at the end
        {0, 3, 2000, 500, 0},       {5, 0, 2000, 500, 0}, // no columns laid out yet
    };
    for (const auto& [index, columns, content, view, scroll] : cases) {
        EXPECT_FLOAT_EQ(ScrollForCell(index, columns, 110, content, view), scroll) << index << " of " << columns;
    }
}

} // namespace
} // namespace kestrel::ui
