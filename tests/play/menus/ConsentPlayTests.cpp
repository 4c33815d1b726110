/*
 * Plays the first start of a new player through the age, data and personalized ads questions, then
 * reads the answers back from the save folder. EnterAge gets past the age screen, the tests press
 * their way through the rest, and StoredConsent parses the file that the game left. Some tests
 * start a second game on the same folder to see which questions return, and others put broken text
 * in place of a screen template or string table to see how the start copes.
 */
#include "ads/consent/ConsentData.h"
#include "ads/consent/ConsentService.h"
#include "ads/consent/Tracking.h"
#include "core/container/DiContainer.h"
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "play/support/Play.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::IsEmpty;

// Needs a stored file that parses, since the result is dereferenced, so call it once the game has
// saved an answer. The mended list is there for the call and is not looked at.
ads::ConsentData StoredConsent(const SaveFolder& saves) {
    std::vector<std::string> mended;
    return *ads::ConsentData::FromStream(
        Convert::ToStream(ReadFile(saves.Path() / ads::LocalStorageResolver::StorageKey)), mended);
}

/// `share` is how far along the slider the player taps.
void EnterAge(Play& game, float share) {
    game.Reach("ScreenConsentAge");
    game.Step(30);
    // The height is fixed at the middle of the slider. A share of 0.5 gives an age of about 32,
    // and 0.2 one below 16.
    game.Tap(game.Find("sliderAge")->Bounds.At({share, 0.5f}));
    game.Press("buttonConfirm");
}

TEST(FirstStart, AnAdultIsAskedThreeThingsAndOnlyOnce) {
    SaveFolder saves;
    {
        // The block ends this game before the next one starts on the same folder.
        Play game(saves);
        EnterAge(game, 0.5f);
        game.Reach("ScreenConsentData");
        game.Press("buttonConfirm");
        game.Reach("ScreenConsentPersonalizedAds");
        game.Press("okButton");
        game.ReachHome();
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    // A missing age becomes 0 here and fails the check.
    EXPECT_NEAR(StoredConsent(saves).age.value_or(0), 32, 1);
    EXPECT_EQ(StoredConsent(saves).gdprConsent, true);
    // No question is answered on this start, so home must come up without one.
    Play(saves).ReachHome();
}

TEST(FirstStart, TheFunnelIsReportedInOrderAndARefusalSendsNoIdentifier) {
    for (const bool agrees : {true, false}) {
        SaveFolder saves;
        Play game(Play::Online(saves));
        EnterAge(game, 0.5f);
        game.Reach("ScreenConsentData");
        game.Press("buttonConfirm");
        game.Press(agrees ? "okButton" : "noButton");
        game.ReachHome();
        game.AwaitUpload();

        std::vector<std::string> funnel;
        std::vector<int> answerTimes;
        const std::vector<Json> events = saves.ReceivedEvents();
        for (const Json& event : events) {
            // Gathers just the app_step events whose steps value is 3, so that no others disturb
            // the exact list compared below.
            if (event["event_name"] == Json("app_step") && event["custom"]["steps"] == Json(3)) {
                funnel.push_back(event["custom"]["sub_type"].AsString());
            } else if (event["event_name"] == Json("data_resp")) {
                answerTimes.push_back(static_cast<int>(event["custom"]["time_ms"].AsInt64()));
            }
        }
        EXPECT_THAT(funnel,
                    testing::ElementsAre("enter_age_presented", "age_set", "age_ok_tapped", "data_handling_loading",
                                         "data_handling_presented", "data_handling_ok_tapped", "ad_consent_loading",
                                         "ad_consent_presented", "ad_consent_responded"));
        // Ends the test before the indexing below if an answer time is missing.
        ASSERT_EQ(answerTimes.size(), 2u);
        EXPECT_GT(answerTimes[1], answerTimes[0]) << "the second time includes the first";
        const std::string identifier = PerGame<ads::AdvertisingIdHelper>().ReadIdentifier();
        // Works both ways: the identifier has to be in the last event after okButton and absent
        // from it after noButton.
        EXPECT_EQ(events.back().Text().find(identifier) != std::string::npos, agrees);
    }
}

TEST(FirstStart, AChildIsAskedOnlyItsAgeAndRecordedAsRefusing) {
    SaveFolder saves;
    Play game(saves);
    EnterAge(game, 0.2f);
    game.ReachHome();
    // A missing age is read as 99 so that it fails here, where 0 would pass.
    EXPECT_LT(StoredConsent(saves).age.value_or(99), 16);
    EXPECT_EQ(StoredConsent(saves).gdprConsent, false);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(FirstStart, ABrokenAgeScreenEndsInARefusalAndTheQuestionComesBack) {
    SaveFolder saves;
    {
        // An empty object takes the place of the screen's template before the start reaches it.
        Play game(saves,
                  [](startup::Game&) { PerGame<Assets>().Files.Add("ui/screens/ConsentAge.template.json", "{}"); });
        game.ReachHome();
        // The advert library also says that it was given no age.
        EXPECT_THAT(game.Errors(),
                    testing::Contains(testing::StartsWith("failed load: ui/screens/ConsentAge")).Times(1));
    }
    EXPECT_EQ(StoredConsent(saves), (ads::ConsentData{std::nullopt, std::nullopt, false}));
    Play(saves).Reach("ScreenConsentAge");
}

TEST(FirstStart, AQuestionWhoseScreenCannotBeLoadedIsOneLineAndComesAgainAtTheNextStart) {
    const struct {
        std::string Screen;
        std::optional<bool> Consent; ///< As stored after the start.
    } cases[] = {
        // The notice is skipped, and the player still answers the question after it.
        {"ConsentData", false},
        // Not answered, so the game goes on as without consent, and asks again.
        {"ConsentAds", std::nullopt},
    };
    for (const auto& [screen, consent] : cases) {
        SCOPED_TRACE(screen);
        SaveFolder saves;
        {
            Play game(saves, [&](startup::Game&) {
                PerGame<Assets>().Files.Add("ui/screens/" + screen + ".template.json", "{}");
            });
            EnterAge(game, 0.5f);
            // For ConsentData this block is skipped and the next one runs; for ConsentAds it is
            // the other way round.
            if (screen != "ConsentData") {
                game.Reach("ScreenConsentData");
                game.Press("buttonConfirm");
            }
            if (screen != "ConsentAds") {
                game.Reach("ScreenConsentPersonalizedAds");
                game.Press("noButton");
            }
            game.ReachHome();
            // False in both cases, for a refusal and for no answer; the stored value is what tells
            // them apart.
            EXPECT_FALSE(game.Game().Entry().Container().Get<ads::ConsentService>().ConsentGiven());
            EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::StartsWith("failed load: ui/screens/" + screen)));
        }
        EXPECT_NEAR(StoredConsent(saves).age.value_or(0), 32, 1) << "what was answered is kept";
        EXPECT_EQ(StoredConsent(saves).gdprConsent, consent);
        // Asks whether a value is held, not what it is: the stored false of the first case does
        // not come in here.
        if (!consent) {
            // With the notice before it, as for any player who has not answered.
            Play game(saves);
            game.Reach("ScreenConsentData");
            game.Press("buttonConfirm");
            game.Reach("ScreenConsentPersonalizedAds");
            game.Press("okButton");
            game.ReachHome();
            EXPECT_THAT(game.Errors(), IsEmpty());
        }
    }
}

TEST(FirstStart, AnUnreadableStringTableFailsTheStart) {
    SaveFolder saves;
    // A lone opening brace cannot be parsed, so the table fails while it is read.
    Play game(saves, [](startup::Game&) { PerGame<Assets>().Files.Add("localization_strings_en.txt", "{"); });
    EXPECT_TRUE(game.Until([&] { return game.Status().Entry == startup::EntryPointState::Error; }, 600));
    EXPECT_THAT(game.Errors(), testing::Contains(testing::StartsWith("Failed deserializing stream")));
    EXPECT_THAT(game.Errors(), testing::Contains(testing::StartsWith("Error while executing item localization")));
}

} // namespace
} // namespace kestrel
