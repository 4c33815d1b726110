/*
 * Checks AutoScroller against a scroll view of known size, so that each position can be worked out
 * by hand. The fixture adds a small column template, opens it through Menus and keeps one row for
 * its height. A test calls Init once, picks the element with ResetScrollerTo, and then drives
 * Update itself instead of running frames, passing true on the first call after a reset.
 */
#include "ui/support/MenuFixture.h"
#include "ui/widgets/lists/AutoScroller.h"

namespace kestrel::ui {
namespace {

/// A column of ten rows of 100 with 20 between them, 1,180 high.
class Scrolling : public Menus {
protected:
    Scrolling() {
        PerGame<Assets>().Files.Add("Column.template.json", R"({
          "components": {"UIScreen": {}, "UIRect": {"size": [400, 300]}, "ScrollView": {"content": "#Content"}},
          "children": [
            {"name": "Content", "components": {"UIRect": {"anchor": "TopEdge", "size": [0, 1180]},
             "VerticalLayout": {"spacing": 20}}},
            {"name": "Row", "components": {"UIRect": {"size": [400, 100]}}}
          ]})");
        _column = Open<UIScreen>("Column")->Object().GetComponentInChildren<ScrollView>();
        _row = _column->Object().Find("Row")->GetComponent<UIRect>();
    }

    [[nodiscard]] float Height() const { return _column->Content->AnchoredPosition().y; }

    Ref<ScrollView> _column;
    Ref<UIRect> _row;
    AutoScroller _scroller;
};

TEST_F(Scrolling, TheAutoScrollerEasesFromTheEndTowardsTheElement) {
    _scroller.Init(_column, Curve::Linear(0, 0, 1, 1), _row, 100, 10);
    _scroller.ResetScrollerTo(8);
    // offset 8 x 100 + 7 x 20 = 940; half the overflow (180 + 1000 - 1180) / 2 = 0; the target is
    // 30 + 50 + 0 + (1180 - 940) = 320, reached after (1180 - 320) / 100 = 8.6 s.
    _scroller.Update(0.1f, true);
    EXPECT_NEAR(Height(), 1180 - 0.016f * 100, 0.01f) << "a long frame counts as 0.016 s";
    _scroller.Update(0.1f, false);
    EXPECT_NEAR(Height(), 1180 - 0.116f * 100, 0.01f);
    // The remaining distance, about 848, needs 85 steps of 0.1 s at 100 units a second; the limit
    // of 100 only stops a scroller that never finishes.
    for (int frame = 0; frame < 100 && !_scroller.IsDone(); ++frame) {
        _scroller.Update(0.1f, false);
    }
    EXPECT_FLOAT_EQ(Height(), 320);

    _scroller.ResetScrollerTo(0);
    _scroller.Reset();
    _scroller.Update(0, true);
    EXPECT_FLOAT_EQ(Height(), 1180) << "an element in the first half leaves the content at its end";
    EXPECT_TRUE(_scroller.IsDone());
}

TEST_F(Scrolling, WithoutSpeedTheAutoScrollerJumpsAndWithoutHeightItWaits) {
    _scroller.Init(_column, Curve::Linear(0, 0, 1, 1), _row, 0, 10);
    _scroller.ResetScrollerTo(8);
    _scroller.Update(0.016f, true);
    EXPECT_FLOAT_EQ(Height(), 320);

    // Without a height the update cannot settle on a target, so the same call is repeated after
    // the height is back.
    _column->Content->SetSizeDelta({0, 0});
    _scroller.Reset();
    _scroller.Update(0.016f, true);
    _column->Content->SetSizeDelta({0, 1180});
    _scroller.Update(0.016f, true);
    EXPECT_FLOAT_EQ(Height(), 320) << "worked out again once the content had a height";
}

} // namespace
} // namespace kestrel::ui
