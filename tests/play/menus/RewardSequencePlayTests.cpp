/*
 * Presents claimed rewards inside a played game and compares two readings of a currency: what the
 * profile's wallet holds and what the currency bar shows. A fixture over the running game claims
 * the rewards, registers coins and keys as unclaimed, and gives the results to the sequence, whose
 * box contents come from a fixed provider so that the sums can be done by hand. Each test reaches
 * home, notes its starting balances and only then grants. Amounts stay out of the bar until
 * something removes them, so a test has to account for each one it registers.
 */
#include "economy/boxes/MysteryBoxes.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/rewards/RewardService.h"
#include "play/support/Play.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/home/riders/ScreenRiderUnlockReward.h"
#include "ui/screens/rewards/RewardSequence.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using economy::ClaimResult;
using economy::CurrencyPresenter;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace Currencies = DataTags::Currencies;
constexpr DataTag Abrin = DataTags::Character::Abrin;
constexpr DataTag RegularBox = DataTags::ShopProducts::MysteryBox_Regular;

/// Every box holds the same: what the test can count.
class FixedContents final : public economy::IMysteryBoxRewardProvider {
public:
    // The box itself is ignored, so one opening is worth exactly 100 coins and 2 keys, and Draws
    // tells how often a box was opened.
    std::vector<Reward> GetRewardsFromMysteryBox(const MysteryBox&) override {
        ++Draws;
        return {{Currencies::Coin, 100}, {Currencies::Key, 2}};
    }
    int Draws = 0;
};

// The members are initialised in the order of their declaration: Presenter takes the references
// and Contents, so it has to stay last. The references point into the game, which must outlive
// this object.
struct Sequence {
    explicit Sequence(Play& game)
        : Rewards(game.Game().Entry().Container().Get<economy::IRewardService>()),
          Boxes(game.Game().Entry().Container().Get<economy::IMysteryBoxProvider>()),
          Profile(*game.Shared().Profile),
          Presenter(Boxes, Contents, Rewards) {}

    /// Grants as a ladder does, registering the coins and keys for the bar.
    std::vector<ClaimResult> Grant(std::initializer_list<Reward> rewards) {
        std::vector<ClaimResult> results;
        for (const Reward& reward : rewards) {
            results.push_back(Rewards.Claim(reward));
            // The test is on the claimed type, not on the tag asked for, so a rider or box unlock
            // passes through unregistered.
            if (results.back().ClaimType == Currencies::Coin || results.back().ClaimType == Currencies::Key) {
                CurrencyPresenter::AddUnclaimedCurrency(results.back());
            }
        }
        return results;
    }
    [[nodiscard]] int Wallet(DataTag currency) const { return Profile.ShopProfile().GetOrAddCurrency(currency).Count; }
    // The wallet grows at the claim, while this reading leaves registered amounts out: after a
    // claim of 250 it still gives the old balance.
    [[nodiscard]] int Shown(DataTag currency) const { return CurrencyPresenter::ReadCurrency(currency, Profile); }

    economy::IRewardService& Rewards;
    const economy::IMysteryBoxProvider& Boxes;
    profile::PlayerProfile& Profile;
    FixedContents Contents;
    ui::RewardSequence Presenter;
};

bool Showing(DataTag screen) {
    return ui::UILayouts::Get(DataTags::Layouts::MainMenu).IsShowing(screen);
}

TEST(RewardSequence, OnlyTheFirstUnlockIsPresentedAndTheBarLosesNothingToTheRest) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    game.ReachHome();
    Sequence sequence(game);
    const int coins = sequence.Wallet(Currencies::Coin);
    const int keys = sequence.Wallet(Currencies::Key);

    // Coins ahead of the rider, and a box after it: the box is opened and paid all the same.
    const std::vector<ClaimResult> results =
        sequence.Grant({{Currencies::Coin, 250},
                        {DataTag::Composite(Abrin, Currencies::RiderUnlock), 1},
                        {DataTag::Composite(RegularBox, Currencies::MysteryBoxUnlock), 1}});
    EXPECT_EQ(sequence.Shown(Currencies::Coin), coins);
    sequence.Presenter.PresentReward(results);

    EXPECT_EQ(sequence.Contents.Draws, 1);
    // 250 from the direct grant and 100 from the box, which is paid although its screen is never
    // shown.
    EXPECT_EQ(sequence.Wallet(Currencies::Coin), coins + 250 + 100);
    EXPECT_EQ(sequence.Wallet(Currencies::Key), keys + 2);
    // Equal readings mean that nothing is left registered. A forgotten 100 would keep the bar
    // below the wallet with no widget to release it.
    EXPECT_EQ(sequence.Shown(Currencies::Coin), sequence.Wallet(Currencies::Coin));
    EXPECT_EQ(sequence.Shown(Currencies::Key), sequence.Wallet(Currencies::Key));
    ASSERT_TRUE(game.Until([] { return Showing(DataTags::Screens::RiderUnlockReward); }, 30));
    EXPECT_FALSE(Showing(DataTags::Screens::MysteryBoxRewards));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RewardSequence, AShownBoxHoldsItsCoinsAndKeysBackFromTheBarAndAnUnknownBoxIsLogged) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    game.ReachHome();
    Sequence sequence(game);
    const int coins = sequence.Wallet(Currencies::Coin);

    sequence.Presenter.PresentReward(
        sequence.Grant({{DataTag::Composite(RegularBox, Currencies::MysteryBoxUnlock), 1}, {Currencies::Coin, 40}}));
    EXPECT_EQ(sequence.Wallet(Currencies::Coin), coins + 100 + 40);
    EXPECT_EQ(sequence.Shown(Currencies::Coin), coins + 40); // the box's 100 wait for their widget; the 40 have none
    // Removes by hand the box's 100 coins and 2 keys, which no widget has released here.
    CurrencyPresenter::RemoveUnclaimedCurrency({{Currencies::Coin, 100}, Currencies::Coin});
    CurrencyPresenter::RemoveUnclaimedCurrency({{Currencies::Key, 2}, Currencies::Key});

    constexpr DataTag Unknown = 12345;
    sequence.Presenter.PresentReward(std::vector<ClaimResult>{
        {{DataTag::Composite(Unknown, Currencies::MysteryBoxUnlock), 1}, Currencies::MysteryBoxUnlock}});
    // Still 1 from the regular box: the unknown tag was turned down before anyone asked for its
    // contents.
    EXPECT_EQ(sequence.Contents.Draws, 1);
    EXPECT_THAT(game.Errors(), ElementsAre(HasSubstr("MysteryBox with DataTag 12345 is not supported.")));
}

} // namespace
} // namespace kestrel
