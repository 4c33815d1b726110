// The cook, knowing the classes of the tests' own screens as well as the game's.

#include "cook/steps/CookMain.h"
#include "ui/kit/screens/FixtureScreens.h"

int main(int argc, char** argv) {
    return kestrel::cook::CookMain(argc, argv, kestrel::ui::RegisterFixtureScreens);
}
