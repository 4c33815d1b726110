/*
 * Checks the step texts and states that the multiplier and perk tooltip presenters build for a
 * rider. Both tests feed the presenters through a stub upgrade service, rewrite its layout data
 * before each call, and flatten the resulting page into one string to compare. Each call makes a
 * fresh presenter over the same stub, so the state and level set last decide the page.
 */
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "support/TestRuntime.h"
#include "ui/widgets/TooltipPresenters.h"

#include <gtest/gtest.h>

namespace kestrel::ui {
namespace {

using economy::UpgradeState;

// Answers each layout query with the same Layout, whatever tag is asked for, and refuses both
// upgrades, so a test sets state and level through Layout alone.
struct OneRider final : economy::IUpgradeService {
    std::optional<economy::UpgradeStepLayoutData> TryGetUpgradeLayoutData(DataTag) const override { return Layout; }
    bool TryUpgradeBoard(DataTag, Vec3) override { return false; }
    bool TryUpgradeRider(DataTag, Vec3) override { return false; }
    const economy::UpgradableElement& GetSelectedUpgradableRider() const override { return Layout.UpgradableElement; }

    economy::UpgradeStepLayoutData Layout;
};

// A step at rest reads like "1.5:Next " and one being upgraded gets an exclamation mark after its
// state. A missing page gives an empty string, the same as a page without steps.
std::string Steps(const std::optional<UpgradeTooltipPage>& page) {
    std::string text;
    for (const UpgradeTooltipPage::Step& step : page.value_or(UpgradeTooltipPage()).Upgrades) {
        text += Format("{0}:{1}{2} ", step.Text, step.StepState, step.Upgrading ? "!" : "");
    }
    return text;
}

TEST(MultiplierTooltip, ShowsTheLevelLeftAndTheNewOneWhileUpgrading) {
    const struct {
        UpgradeState state;
        int level;
        bool upgrading;
        std::string_view current, next;
    } cases[] = {
        {UpgradeState::Locked, 1, false, "1:Locked 1.5:Locked 2:Locked ", ""},
        {UpgradeState::Unlocked, 1, false, "1:Current 1.5:Next 2:Locked ", ""},
        {UpgradeState::Unlocked, 2, true, "1:Current 1.5:NextAndAvailable! 2:Locked ",
         "1:Unlocked 1.5:Current 2:Locked "},
    };
    TestRuntime runtime;
    profile::PlayerProfile penniless;
    OneRider upgrades;
    // Levels 2 and 3 differ by only 0.0005 and share the step 1.5, so four levels give three
    // steps.
    const economy::UpgradableElement rider{
        DataTags::Character::Ilko, {{1, 500, 0, 1}, {2, 500, 0, 1.5f}, {3, 500, 0, 1.5005f}, {4, 500, 0, 2}}, {}};
    for (const auto& [state, level, upgrading, current, next] : cases) {
        upgrades.Layout.State = state;
        upgrades.Layout.CurrentLevel = level;
        const auto pages = MultiplierTooltipWidgetPresenter(penniless, upgrades).Present(rider, upgrading);
        EXPECT_EQ(Steps(pages->Current), current);
        EXPECT_EQ(Steps(pages->Next), next);
    }
}

TEST(PerkTooltip, IsActiveFromThePerksLevelOnAndHasNoRowForASingleUpgrade) {
    TestRuntime runtime;
    profile::PlayerProfile penniless;
    OneRider upgrades;
    const economy::UpgradableElement rider{
        DataTags::Character::Ilko, {{1, 500, 0, 1}, {2, 500, 0, 1}, {3, 500, 0, 1}, {4, 500, 0, 1}}, {}};
    PerksCollection perks;
    perks.RandomPowerUp = std::make_shared<RandomPowerUp>();
    const auto addUpgrade = [&](float distance, int level) {
        perks.RandomPowerUp->Upgrades.push_back(std::make_shared<RandomPowerUpUpgrade>(distance, level));
    };
    const auto pageAt = [&](int level, UpgradeState state = UpgradeState::Unlocked) {
        upgrades.Layout.State = state;
        upgrades.Layout.CurrentLevel = level;
        return PerkTooltipWidgetPresenter(penniless, upgrades, DataTags::RiderPerks::Ids_RandomPowerUp, perks)
            .Present(rider, false)
            ->Current;
    };
    addUpgrade(900, 2);
    EXPECT_EQ(Steps(pageAt(2)), "");
    // With upgrades at levels 2 and 4, level 3 is still on the 900 step. Level 1 lies below the
    // first upgrade, so the perk is inactive there.
    addUpgrade(750, 4);
    EXPECT_EQ(Steps(pageAt(3)), "900:Current 750:Next ");
    EXPECT_FALSE(pageAt(1).Active);
    EXPECT_TRUE(pageAt(2).Active);
    EXPECT_FALSE(pageAt(2, UpgradeState::Locked).Active);
}

} // namespace
} // namespace kestrel::ui
