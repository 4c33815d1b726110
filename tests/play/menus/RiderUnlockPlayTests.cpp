#include "play/support/Play.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/home/riders/ScreenRiderUnlockReward.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::IsEmpty;
using ui::RiderUnlockContext;
using ui::ScreenRiderUnlockReward;

constexpr DataTag Abrin = DataTags::Character::Abrin;

/// A veteran who has just won Abrin, as a reward grants it: unlocked and not seen.
void WriteWinnerOfAbrin(const SaveFolder& saves) {
    saves.WriteVeteran([](profile::Profile& profile) {
        profile.RiderProfiles->push_back(profile::RiderProfile{Abrin, 1, true, false});
    });
}

ui::UILayoutCommands Menu() {
    return ui::UILayouts::Get(DataTags::Layouts::MainMenu);
}

/// Shows the screen as the reward sequence does, counting the calls of its callback in `closed`.
void PresentWonRider(DataTag rider, int& closed, bool overReward = true) {
    auto context = std::make_shared<RiderUnlockContext>();
    context->Value = rider;
    context->OnDisableCallback = [&closed] { ++closed; };
    context->UseTransparentBackground = overReward;
    Menu().Show(ScreenRiderUnlockReward::Tag, context);
}

template <typename Screen>
Screen* Find(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<Screen>>().First();
    return screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<Screen>>(screen).Screen.Get();
}

bool Ready(Play& game) {
    const ScreenRiderUnlockReward* screen = Find<ScreenRiderUnlockReward>(game);
    return screen && screen->IsReady();
}

TEST(RiderUnlock, ARiderThatIsNotShippedShowsTheDefaultOne) {
    SaveFolder saves;
    WriteWinnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    int closed = 0;

    PresentWonRider(DataTag(12345), closed, false);
    ASSERT_TRUE(game.Until([&] { return Ready(game); }, 90));
    const DataTag shown = Find<ScreenRiderUnlockReward>(game)->ShownRider();
    EXPECT_NE(shown, DataTag(12345));
    EXPECT_NE(shown, DataTag::None);
    game.Press("close");
    game.Step(2);
    EXPECT_EQ(closed, 1);
    game.StartRun();
}

} // namespace
} // namespace kestrel
