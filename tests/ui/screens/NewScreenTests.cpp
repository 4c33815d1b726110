/*
 * Proves that a screen found only in the tests' content can be cooked, registered and shown
 * through the menu. The fixture hands AddTheTestsScreen to Menus, and the test then shows the
 * screen by its tag and steps frames until it is up.
 */
#include "cook/frame/Cook.h"
#include "cook/screens/CookScreens.h"
#include "cook/strings/CookStrings.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "support/TestFolders.h"
#include "ui/screens/ScreenNotice.h"
#include "ui/support/MenuFixture.h"

namespace kestrel::ui {
namespace {

/// Cooks the game's screens and texts with those of the tests' content over them, as the build cooks the game's.
void AddTheTestsScreen() {
    // Static, because the mount made here must still find its folder after the function returns.
    static const TempFolder package;
    cook::Cook cook(SourceFolder() / "content", package.Path());
    cook.Sources.Mount(SourceFolder() / "tests/ui/screens/content");
    cook::CookScreens(cook);
    cook::CookStrings(cook);
    EXPECT_THAT(cook.Faults(), testing::IsEmpty());
    PerGame<Assets>().Files.Mount(package.Path() / "content");
    PerGame<TypeRegistry>().Add<ScreenNotice>();
}

class MenusWithANewScreen : public Menus {
protected:
    MenusWithANewScreen() : Menus(AddTheTestsScreen) {}
};

TEST_F(MenusWithANewScreen, IsShownInTheLayerThatItsTemplateNamesWithItsOwnText) {
    Frames();
    ASSERT_TRUE(_menu.Contains(ScreenNotice::Tag));
    _menu.Show(ScreenNotice::Tag);
    // Showing may take several frames, so this waits for at most 60 and stops early once the
    // screen is up.
    for (int frame = 0; frame < 60 && !_menu.IsShowing(ScreenNotice::Tag); ++frame) {
        Frames();
    }
    Frames();
    EXPECT_TRUE(_menu.IsShowing(ScreenNotice::Tag));
    EXPECT_THAT(Texts(), testing::Contains("A new screen"));
    EXPECT_TRUE(_menu.IsShownAndVisible(ScreenNotice::Tag));
    EXPECT_FALSE(_menu.IsShownAndVisible(DataTags::Screens::Main)) << "the popup layer blocks the home screen";
}

} // namespace
} // namespace kestrel::ui
