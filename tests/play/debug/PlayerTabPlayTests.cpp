// The PLAYER tab as a developer uses it: through the menu on screen, with the keyboard.
#include "play/debug/PanelsGame.h"

namespace kestrel::debug::panels {
namespace {

class PlayerTab : public PanelsGame {
protected:
    // These tests leave the base fixture's harness alone and read and tap the elements that the
    // running game draws.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(false)); }

    // Gives a copy of the first element whose kind and text both match exactly, or nothing when
    // none is on screen. Its bounds are those of the moment, so it has to be asked for again once
    // the layout has moved.
    [[nodiscard]] std::optional<VisibleElement> Shown(std::string_view kind, std::string_view text) const {
        for (const VisibleElement& element : _game.Drive->Elements()) {
            if (element.Kind == kind && element.Text == text) {
                return element;
            }
        }
        return std::nullopt;
    }
    /// The input fields, from the top.
    [[nodiscard]] std::vector<VisibleElement> Inputs() const {
        std::vector<VisibleElement> inputs;
        std::ranges::copy_if(_game.Drive->Elements(), std::back_inserter(inputs),
                             [](const VisibleElement& element) { return element.Kind == "input"; });
        // Sorted by height because the tests pick fields by their position from the top; a field
        // added to the tab above another shifts the indexes used below.
        std::ranges::sort(inputs, {}, [](const VisibleElement& input) { return input.Bounds.Min.y; });
        return inputs;
    }
    void Tap(const VisibleElement& element) {
        // Taps the middle of the element, then steps the game so that the tap has taken effect
        // before anything is read.
        _game.Drive->Tap((element.Bounds.Min + element.Bounds.Max) / 2.0f);
        _game.Drive->Step(10);
    }
    /// Replaces the text of the input field with `text` and ends the edit.
    void Enter(const VisibleElement& input, std::string_view text) {
        Tap(input);
        // One Backspace for each character read before the tap: "500" takes three. This counts on
        // the tap leaving the caret at the end of the text.
        for (std::size_t i = 0; i < input.Text.size(); ++i) {
            _game.Drive->Key("Backspace");
        }
        _game.Drive->Type(text);
        _game.Drive->Key("Return");
        _game.Drive->Step(30);
    }
};

TEST_F(PlayerTab, CoinsTypedIntoTheMenuAreStoredAndLettersChangeNothing) {
    _game.Drive->Key("F1");
    _game.Drive->Step(30);
    const std::optional<VisibleElement> tab = Shown("button", "PLAYER");
    ASSERT_TRUE(tab);
    Tap(*tab);
    // RUNS, then COINS.
    ASSERT_GE(Inputs().size(), 2U);
    Enter(Inputs()[1], "500");
    EXPECT_EQ(Inputs()[1].Text, "500");
    EXPECT_EQ(Profile().CurrencyProfile().Coins(), 500);
    // Reads the save again and builds a second profile from it, so this checks what was written,
    // where the line above checks the profile in memory.
    EXPECT_EQ(profile::PlayerProfile(_saves.ReadProfile()).CurrencyProfile().Coins(), 500);

    Enter(Inputs()[1], "abc");
    // The refused letters are gone and the last accepted amount is back in the field.
    EXPECT_EQ(Inputs()[1].Text, "500");
    EXPECT_EQ(Profile().CurrencyProfile().Coins(), 500);
    EXPECT_TRUE(Shared().Time.Paused) << "the menu is still open";
}

TEST_F(PlayerTab, ItemsOfAFoldedFoldoutShowWhatTheyWereGivenOnceUnfolded) {
    _game.Drive->Key("F1");
    _game.Drive->Step(30);
    Tap(*Shown("button", "PLAYER"));
    const std::size_t folded = Inputs().size();
    // The items of a folded foldout are not among the elements on screen, so the number of inputs
    // taken above leaves its field out.
    EXPECT_FALSE(Shown("label", "TOKENS"));
    const std::optional<VisibleElement> foldout = Shown("button", "RIDER TOKENS");
    ASSERT_TRUE(foldout);
    Tap(*foldout);
    EXPECT_TRUE(Shown("label", "TOKENS"));
    ASSERT_EQ(Inputs().size(), folded + 1);
    // The rider's tokens, below the fields above the foldout.
    EXPECT_EQ(Inputs()[7].Text, "0");
}

TEST_F(PlayerTab, ThePresetsDropdownShowsThePresetThatApplyWouldPutInPlace) {
    _game.Drive->Key("F1");
    _game.Drive->Step(30);
    Tap(*Shown("button", "PLAYER"));
    const std::optional<VisibleElement> presets = Shown("dropdown", "Empty");
    ASSERT_TRUE(presets) << "the face names the first preset before any is chosen";
    EXPECT_FALSE(Shown("dropdown", ""));
}

TEST_F(PlayerTab, AnAppliedPresetShowsAtOnceInTheTabAndInTheTopBar) {
    // The level, then the coins and the keys, from the left.
    const auto topBar = [&] {
        std::vector<VisibleElement> shown;
        std::ranges::copy_if(_game.Drive->Elements(), std::back_inserter(shown), [](const VisibleElement& element) {
            // Other elements may bear these names, so those reaching below 80 from the top are
            // left out.
            return (element.Name == "levelLabel" || element.Name == "label") && element.Bounds.Max.y < 80;
        });
        std::ranges::sort(shown, {}, [](const VisibleElement& element) { return element.Bounds.Min.x; });
        std::vector<std::string> texts;
        std::ranges::transform(shown, std::back_inserter(texts), &VisibleElement::Text);
        return texts;
    };
    _game.Drive->Key("F1");
    _game.Drive->Step(30);
    Tap(*Shown("button", "PLAYER"));
    const VisibleElement presets = Shown("dropdown", "Empty").value();
    Tap(presets);
    // The first one below the dropdown: the navigation bar has a Trials button too.
    const std::vector<VisibleElement> shown = _game.Drive->Elements();
    // The search is held to a band from the top of the dropdown to 200 below its bottom edge,
    // which keeps the navigation bar's button of the same text out. The iterator points into
    // `shown`, so that list must outlive it.
    const auto choice = std::ranges::find_if(shown, [&](const VisibleElement& element) {
        return element.Kind == "button" && element.Text == "Trials" && element.Bounds.Min.y > presets.Bounds.Min.y &&
               element.Bounds.Min.y < presets.Bounds.Max.y + 200;
    });
    ASSERT_NE(choice, shown.end());
    Tap(*choice);
    Tap(*Shown("button", "APPLY"));
    // The profile counts levels from zero and the screen from one: the stored 6 appears as 7 in
    // the tab and in the top bar.
    ASSERT_EQ(_saves.ReadProfile().Level, 6);

    // RUNS, COINS, KEYS, HIGHSCORE, XP, Level.
    const std::vector<VisibleElement> inputs = Inputs();
    ASSERT_GE(inputs.size(), 6U);
    EXPECT_EQ(inputs[1].Text, "100000");
    EXPECT_EQ(inputs[2].Text, "1000");
    EXPECT_EQ(inputs[5].Text, "7");
    // The same key closes the menu again, so the top bar is read without it. There the amounts
    // carry thousands separators, unlike in the inputs: 100000 becomes 100,000.
    _game.Drive->Key("F1");
    _game.Drive->Step(30);
    EXPECT_THAT(topBar(), testing::ElementsAre("7", "100,000", "1,000"));
}

TEST_F(PlayerTab, EveryTabAndEveryOpeningOfTheMenuStartsAtTheTop) {
    _game.Drive->Key("F1");
    _game.Drive->Step(30);
    // `value()` throws when the label is not on screen, so this may be called only where the label
    // is known to be shown.
    const auto top = [&](std::string_view label) { return Shown("label", label).value().Bounds.Min.y; };
    const float game = top("TIME SCALE");
    Tap(*Shown("button", "INFO"));
    const float info = top("BUILD");
    const VisibleElement items = *Shown("label", "VERSION");
    const Vec2 from = (items.Bounds.Min + items.Bounds.Max) / 2.0f;
    // The pointer starts 400 below the item and moves up to it, which scrolls the content upwards.
    _game.Drive->Drag(from + Vec2(0, 400), from);
    _game.Drive->Step(60);
    // Proves that the tab has scrolled, without which the checks below would pass for nothing.
    // BUILD may have left the screen entirely, so it is looked for before its position is asked.
    ASSERT_FALSE(Shown("label", "BUILD") && top("BUILD") == info) << "the INFO tab did not scroll";

    Tap(*Shown("button", "PERF"));
    Tap(*Shown("button", "INFO"));
    EXPECT_EQ(top("BUILD"), info);

    // Scrolls INFO once more, so that closing and reopening the menu has a position to forget.
    _game.Drive->Drag(from + Vec2(0, 400), from);
    _game.Drive->Step(60);
    _game.Drive->Key("F1");
    _game.Drive->Step(10);
    _game.Drive->Key("F1");
    _game.Drive->Step(30);
    // The reopened menu is back on the tab it first opened with, at the same height as then; INFO,
    // left scrolled, must start at its top too.
    EXPECT_EQ(top("TIME SCALE"), game);
    Tap(*Shown("button", "INFO"));
    EXPECT_EQ(top("BUILD"), info);
}

} // namespace
} // namespace kestrel::debug::panels
