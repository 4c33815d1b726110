#include "ads/consent/ConsentData.h"
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "play/support/Play.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::IsEmpty;

ads::ConsentData StoredConsent(const SaveFolder& saves) {
    return *ads::ConsentData::FromStream(
        Convert::ToStream(ReadFile(saves.Path() / ads::LocalStorageResolver::StorageKey)));
}

/// `share` is how far along the slider the player taps.
void EnterAge(Play& game, float share) {
    game.Reach("ScreenConsentAge");
    game.Step(30);
    game.Tap(game.Find("sliderAge")->Bounds.At({share, 0.5f}));
    game.Press("buttonConfirm");
}

TEST(FirstStart, AnAdultIsAskedThreeThingsAndOnlyOnce) {
    SaveFolder saves;
    {
        Play game(saves);
        EnterAge(game, 0.5f);
        game.Reach("ScreenConsentData");
        game.Press("buttonConfirm");
        game.Reach("ScreenConsentPersonalizedAds");
        game.Press("okButton");
        game.ReachHome();
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    EXPECT_NEAR(StoredConsent(saves).age.value_or(0), 32, 1);
    EXPECT_EQ(StoredConsent(saves).gdprConsent, true);
    Play(saves).ReachHome();
}

TEST(FirstStart, AChildIsAskedOnlyItsAgeAndRecordedAsRefusing) {
    SaveFolder saves;
    Play game(saves);
    EnterAge(game, 0.2f);
    game.ReachHome();
    EXPECT_LT(StoredConsent(saves).age.value_or(99), 16);
    EXPECT_EQ(StoredConsent(saves).gdprConsent, false);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(FirstStart, ABrokenAgeScreenEndsInARefusalAndTheQuestionComesBack) {
    SaveFolder saves;
    {
        Play game(saves,
                  [](startup::Game&) { PerGame<Assets>().Files.Add("ui/screens/ConsentAge.template.json", "{}"); });
        game.ReachHome();
    }
    EXPECT_EQ(StoredConsent(saves), (ads::ConsentData{std::nullopt, std::nullopt, false}));
    Play(saves).Reach("ScreenConsentAge");
}

TEST(FirstStart, AnUnreadableStringTableFailsTheStart) {
    SaveFolder saves;
    Play game(saves, [](startup::Game&) { PerGame<Assets>().Files.Add("localization_strings_en.txt", "{"); });
    EXPECT_TRUE(game.Until([&] { return game.Status().Entry == startup::EntryPointState::Error; }, 600));
    EXPECT_THAT(game.Errors(), testing::Contains(testing::StartsWith("Failed deserializing stream")));
}

} // namespace
} // namespace kestrel
