/*
 * Drives the ad service, and then the manager, adapter, simulated ads, request queues and
 * dispatcher beneath it, from a request through to the callback or listener that hears its end.
 * Most tests build an AdGame, which mounts the content, registers types and sets the player's
 * sound, and then start the service, make a request and step frames by hand. Time passes just as
 * far as a test steps it, so taps, keys and raised SDK events land at a chosen moment of loading,
 * playing or closing. Results are compared as whole ordered lists, which makes a doubled or
 * missing callback fail as surely as a wrong one.
 */
#include "ads/service/AdService.h"

#include "ads/library/AdManager.h"
#include "ads/library/NativeBridge.h"
#include "ads/mediation/IronSourceAdManagerProvider.h"
#include "ads/simulated/EditorPlayables.h"
#include "core/logging/Logs.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/Application.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "profile/settings/PlayerSettingsService.h"
#include "standins/ads/StandInMediation.h"
#include "support/TestRuntime.h"

namespace kestrel::ads {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
// Step counts frames, so durations are written as multiples of this: 6 * Second is 360 frames.
constexpr int Second = 60;
/// What a shown overlay says first, and the colour of its panel.
using Look = std::pair<std::string, Color>;

/// The game's ad service over the adapter and the stand-in SDK.
struct AdGame {
    // The simulation text is pasted as JSON into the rewarded-ad settings, so it must be a
    // complete object; the default "{}" changes nothing there. Files and types have to be in place
    // before Start, which is why they are set up here and not in a test.
    explicit AdGame(const std::string& simulation = "{}") {
        Clock::Current().FollowFrames(DateTime(2030, 1, 1));
        RegisterAdTypes(PerGame<TypeRegistry>());
        RegisterCanvasTypes(PerGame<TypeRegistry>());
        PerGame<Assets>().Files.Mount(PerGame<Application>().PackageFolder / "content");
        PerGame<Assets>().Files.Add("AdSystem/SimulatedVideo.template.json", "{}");
        // Extends the settings of the same name, so this entry needs to spell out just the part a
        // test changes.
        PerGame<Assets>().Files.Add("AdSystem/SimulatedAds.json",
                                    R"({"extends": "AdSystem/SimulatedAds", "rewardedAdRequestConfig": )" + simulation +
                                        "}");
        // Music off and effects on is a deliberate mix: a test can then tell sound that was given
        // back from sound that was simply switched on.
        Settings.PlayerSettings().SetIsMusicEnabled(false);
        Settings.PlayerSettings().SetIsSfxEnabled(true);
    }

    // The defaults describe a valid, consenting adult. An exception from Initialize passes
    // straight to the test and skips the two frames, which otherwise let the start-up settle
    // before the first request.
    void Start(int age = 30, bool consent = true, std::string user = "user") {
        Service.Initialize(std::move(user), age, consent, std::make_shared<AdPlacementConfig>(), Logs::Ads());
        Game.Step(2);
    }

    // Each callback appends its own word, so Outcomes records how many callbacks ran as well as
    // which ones. The callbacks hold this object's address, so it must stay in place while a
    // request is open.
    void Request(IAdService& service, std::string placement = "ReviveWithAd") {
        service.RequestRewardedVideoAd({.RequestedFromScreen = "test",
                                        .Placement = std::move(placement),
                                        .OnSuccess = [this] { Outcomes.emplace_back("success"); },
                                        .OnFailure = [this] { Outcomes.emplace_back("failure"); },
                                        .OnCancel = [this] { Outcomes.emplace_back("cancel"); }});
    }

    // Looks for any visible canvas, not for the ad's own. Callers that go on to read the overlay
    // assert the result first.
    bool WaitForOverlay() {
        return Game.StepUntil([] { return !PerGame<CanvasSystem>().ListVisible().empty(); });
    }

    // Keeps the label's text up to the first line break, or the whole of it when there is none.
    // With no panel in the scene the result is an empty text and a default colour, which matches
    // none of the expected looks.
    static Look OverlayLook() {
        for (const Ref<SceneObject>& root : PerGame<Scene>().Roots()) {
            if (const Ref<SceneObject> panel = root->Find("DUMMY_PANEL")) {
                const std::string text = panel->Find("Center Label")->GetComponent<Label>()->Text();
                return {text.substr(0, text.find('\n')), panel->GetComponent<Image>()->Tint};
            }
        }
        return {};
    }

    // Declaration order matters here: the runtime is built first and destroyed last, and Audio and
    // Service each take a reference to the member before them.
    TestRuntime Game;
    standins::StandInMediation& Sdk = standins::StandInMediation::Install();
    profile::PlayerSettingsService Settings{std::make_shared<profile::MemoryGameSettingsStorage>(), nullptr, Log::Null};
    AdAudioController Audio{Settings};
    AdService Service{Audio};
    std::vector<std::string> Outcomes;
};

TEST(AdService, AVideoWatchedToItsEndPaysOnceAndGivesThePlayersSoundBack) {
    AdGame ads;
    ads.Start();
    // The second round shows that the first video left nothing behind that would block or double
    // the next one.
    for (int video = 0; video < 2; ++video) {
        ads.Request(ads.Service);
        ASSERT_TRUE(ads.WaitForOverlay());
        EXPECT_EQ(AdGame::OverlayLook(), Look("SHOWING REWARDEDVIDEO", {0, 0, 1, 0.8f}));
        // Effects were on before the request, so this can hold only if the running ad muted them.
        EXPECT_FALSE(ads.Settings.PlayerSettings().IsSfxEnabled());
        PerGame<Input>().ScriptTap({100, 100});
        ads.Game.Step(6 * Second);
        // Counts the outcomes of earlier rounds: 0 in the first and 1 in the second. The tap came
        // at the very start of the video, so it must neither close it nor be remembered until the
        // end.
        EXPECT_EQ(std::ssize(ads.Outcomes), video) << "a tap does not close a running video";
        // The same tap closes the video now that six seconds have gone by.
        PerGame<Input>().ScriptTap({100, 100});
        ads.Game.Step(5);
        EXPECT_TRUE(ads.Settings.PlayerSettings().IsSfxEnabled());
    }
    EXPECT_THAT(ads.Outcomes, ElementsAre("success", "success"));
    // Music was off before the ads, so giving the sound back must not turn it on.
    EXPECT_FALSE(ads.Settings.PlayerSettings().IsMusicEnabled());
    EXPECT_FALSE(AdManager::Instance().IsAdPlaying());
    EXPECT_THAT(ads.Game.Errors(), ElementsAre());
}

TEST(AdService, EveryOtherEndCallsExactlyOneCallback) {
    // Each case pairs a simulation setting with something done after the request; cases that need
    // no action pass an empty function. The outcome is the whole expected list, so a second
    // callback fails the case too.
    const struct {
        const char* name;
        const char* simulation;
        std::function<void(AdGame&)> act;
        const char* outcome;
    } cases[] = {
        {"closed early", "{}",
         [](AdGame& ads) {
             ads.WaitForOverlay();
             PerGame<Input>().ScriptKey("Left Ctrl");
         },
         "cancel"},
        {"never loads", R"({"adAvailability": "Never"})", [](AdGame&) {}, "failure"},
        {"fails to show", R"({"watchFailureRate": 1})", [](AdGame&) {}, "failure"},
        {"closed while loading", R"({"adOpenDelay": 100})",
         [](AdGame& ads) {
             // With an open delay of 100 the ad has not opened after five seconds, so this close
             // arrives for a video that was never shown. It has to end as a failure, not as a
             // cancel.
             ads.Game.Step(5 * Second);
             ads.Sdk.RewardedVideo.Closed.Raise(nullptr);
         },
         "failure"},
        {"rewarded just after the close", "{}",
         [](AdGame& ads) {
             ads.WaitForOverlay();
             PerGame<Input>().ScriptKey("Left Ctrl");
             // The player closes early, yet the reward arrives a second later. Since success must
             // be the sole outcome, the cancel may not be reported during that second; the
             // repeated close afterwards must add nothing either.
             ads.Game.Step(Second);
             ads.Sdk.Rewarded.Raise({}, nullptr);
             ads.Sdk.RewardedVideo.Closed.Raise(nullptr);
         },
         "success"},
    };
    // A new game for each case, because the simulation is read from the settings file that the
    // constructor adds.
    for (const auto& [name, simulation, act, outcome] : cases) {
        AdGame ads(simulation);
        ads.Start();
        ads.Request(ads.Service);
        act(ads);
        // Long enough for the slowest case to be answered, and for a late second callback to show
        // itself.
        ads.Game.Step(25 * Second);
        EXPECT_THAT(ads.Outcomes, ElementsAre(outcome)) << name;
        // Holds for the failures as well: an ad that never appeared must not leave the player
        // muted.
        EXPECT_TRUE(ads.Settings.PlayerSettings().IsSfxEnabled()) << name;
    }
}

// Five requests give four failures, and no frame is stepped after the last of them. The refusals
// are the null service, the service before its start, the empty placement, and one of the two
// final requests, which overlap. The accepted one is still open when the test compares.
TEST(AdService, ARefusedRequestFailsAtOnce) {
    AdGame ads(R"({"cappedAdPlacement": "CoinBox"})");
    NullAdService none(nullptr);
    ads.Request(none);
    ads.Request(ads.Service);
    EXPECT_FALSE(ads.Service.CanRequestAd("ReviveWithAd"));
    ads.Start();
    ads.Request(ads.Service, "");
    ads.Request(ads.Service);
    ads.Request(ads.Service);
    EXPECT_THAT(ads.Outcomes, ElementsAre("failure", "failure", "failure", "failure"));
    // Stays true although a request is open: this asks about the placement, not about whether the
    // service is busy.
    EXPECT_TRUE(ads.Service.CanRequestAd("ReviveWithAd"));
    // Capped by the simulation setting at the top of the test.
    EXPECT_FALSE(ads.Service.CanRequestAd("CoinBox"));
}

TEST(AdService, AgeAndConsentDecideWhatTheSdkIsTold) {
    // The rows sit on the age boundaries. Between 15 and 16 the app key and the child flag change;
    // between 12 and 15 only do_not_sell does, so a 15-year-old has the child key with "false"
    // there. The last row shows an adult without consent, who keeps the adult key.
    const struct {
        int age;
        bool consent;
        std::string key, child, doNotSell, optOut;
    } cases[] = {
        {12, true, "child-app-key", "true", "true", "true"},
        {15, true, "child-app-key", "true", "false", "true"},
        {16, true, "adult-app-key", "false", "false", "false"},
        {40, false, "adult-app-key", "false", "true", "true"},
    };
    for (const auto& [age, consent, key, child, doNotSell, optOut] : cases) {
        AdGame ads;
        ads.Start(age, consent);
        auto told = ads.Sdk.Told();
        EXPECT_EQ(std::tie(told.AppKey, told.MetaData["is_child_directed"]), std::tie(key, child)) << age;
        EXPECT_EQ(told.MetaData["do_not_sell"], doNotSell) << age;
        EXPECT_EQ(told.MetaData["is_deviceid_optout"], optOut) << age;
        // Consent is the opposite of do_not_sell, not a copy of what the player answered: at age
        // 12 consent was given, but the SDK is told false.
        EXPECT_EQ(told.Consent, doNotSell == "false") << age;
    }
}

// Both faults in the user data are logged before the summarising error, so the check does not stop
// at the first. The failed attempt still counts as a start, which is why a second one with valid
// data is refused, and since neither completed, banner calls throw as not initialized.
TEST(AdManager, RefusesAnInvalidUserAndAnySecondStart) {
    AdGame ads;
    EXPECT_THROW(ads.Start(100, true, ""), AdManagerInitException);
    EXPECT_THAT(ads.Game.Errors(), ElementsAre(HasSubstr("UserId cannot be empty"), HasSubstr("between 0 and 99"),
                                               HasSubstr("Invalid user data")));
    EXPECT_THAT([&] { ads.Start(); },
                testing::ThrowsMessage<AdManagerInitException>(HasSubstr("initialization started")));
    EXPECT_THROW(AdManager::Instance().ShowBanner(), AdManagerNotInitialized);
}

TEST(AdManager, LoadsOneBannerAtATimeAndGivesUpOnOneThatStalls) {
    AdGame ads;
    ads.Start();
    AdManager& manager = AdManager::Instance();
    const auto load = [&](int timeout) {
        return manager.LoadBanner("b", BannerSize::Standard(), BannerPosition::Bottom, timeout);
    };
    // A timeout of 1 is too short for the simulated banner. No frame passes before the next call,
    // so the second load meets the first one still running and is refused at once.
    const auto stalled = load(1);
    EXPECT_THROW(load(30).Result(), BannerLoadOperationInProgressException);
    ads.Game.Step(2 * Second);
    EXPECT_THROW(stalled.Result(), BannerLoadTimeoutException);
    // The timed-out load must leave no banner behind to show.
    EXPECT_THROW(manager.ShowBanner(), NoBannerLoadedException);

    // Works only if the timeout has also released the claim on loading; otherwise this would be
    // refused like the second call above.
    const auto loaded = load(30);
    ads.Game.Step(4 * Second);
    EXPECT_EQ(loaded.Result().Placement, "b");
    manager.ShowBanner();
    ASSERT_TRUE(ads.WaitForOverlay());
    // The expected value is 960 - 84.375 = 875.625, with the tolerance covering float rounding.
    EXPECT_NEAR(PerGame<CanvasSystem>().ListVisible()[0].Bounds.Min.y, 960 - 540 / 6.4, 0.1);
}

TEST(AdManager, ClientRulesCapAPlacementOrAWholeUnit) {
    struct Always : ClientCappingConditional {
        bool IsPlacementCapped() const override { return true; }
    };
    AdGame ads;
    const auto rules = std::make_shared<ClientCappingConditionalList>();
    // A null rule is a legal entry and caps nothing, so "Revive" stays available.
    rules->PlacementConditionals = {{"Shop", std::make_shared<Always>()}, {"Revive", nullptr}};
    // This list names no placement, so it applies to the whole unit: "Revive" is capped as an
    // interstitial although it is open as a rewarded ad.
    rules->InterstitialConditionals = {std::make_shared<Always>()};
    // Changes the loaded configuration object itself, before Start, and counts on the service
    // working from that same object.
    PerGame<Assets>()
        .Load<IronSourceAdConfiguration>(AdSystemConstants::AdConfigurationResourcesPath)
        ->ClientCappingConditionalList = rules;
    ads.Start();
    EXPECT_FALSE(ads.Service.CanRequestAd("Shop"));
    EXPECT_TRUE(ads.Service.CanRequestAd("Revive"));
    EXPECT_TRUE(AdManager::Instance().IsInterstitialCapped("Revive"));
}

TEST(AdManager, AnInterstitialIsLoadedOnRequestPlayedOnceAndReportsItsImpression) {
    struct Listener : IInterstitialListener {
        // Heard stays empty until the close arrives, which keeps "not yet closed" apart from any
        // real status.
        void OnInterstitialClosed(InterstitialStatus status) override { Heard = status; }
        void OnInterstitialWatchFailure() override {}
        std::optional<InterstitialStatus> Heard;
    };
    AdGame ads;
    ads.Start();
    AdManager& manager = AdManager::Instance();
    std::vector<std::string> events;
    // All four handlers write to one list, so their relative order is checked and not just their
    // arrival. The last two add the ad unit and the placement they were given instead of a fixed
    // word.
    manager.Interstitial.Requested.Add([&] { events.emplace_back("requested"); });
    manager.Interstitial.Loaded.Add([&](const AdInfo&) { events.emplace_back("loaded"); });
    manager.OnAdWillPlay.Add([&](const AdInfo& info, const std::string&) { events.push_back(*info.AdUnit); });
    manager.OnAdImpressionSuccess.Add([&](const ImpressionData& data) { events.push_back(*data.Placement); });

    const auto listener = std::make_shared<Listener>();
    // The interstitial is created inside the response callback, that is, once the request has been
    // answered.
    manager.RequestInterstitial("Break", RequestType::Single, {},
                                [&](const AdResponse&) { manager.CreateInterstitial("Break", listener); });
    // Tries to play again on each check until the ad has loaded. The second condition also ends
    // the wait when an ad is already running.
    ASSERT_TRUE(ads.Game.StepUntil([&] { return manager.PlayLoadedInterstitial("Break") || manager.IsAdPlaying(); }));
    ASSERT_TRUE(ads.WaitForOverlay());
    EXPECT_EQ(AdGame::OverlayLook(), Look("SHOWING INTERSTITIAL", {1, 0, 1, 0.8f}));
    PerGame<Input>().ScriptKey("Left Ctrl");
    ads.Game.Step(3);
    EXPECT_EQ(listener->Heard, InterstitialStatus::Success);
    // Nothing is ready afterwards: a loaded interstitial is used up by being played once.
    EXPECT_FALSE(manager.IsAdPlaying() || manager.HasInterstitialReady("Break"));
    EXPECT_THAT(events, ElementsAre("requested", "loaded", "interstitial", "Break"));
}

/// Answers a request when the test says so, and caps everything.
struct ScriptedProvider : AdManagerProvider<AdConfiguration> {
    using AdManagerProvider::AdManagerProvider;
    // Empty until a rewarded ad is requested, so a test can check it to learn whether this
    // provider was asked at all. A later request replaces the callback of the one before.
    AdResponseCallback Answer;

    void RequestRewardedAd(const std::string&, AdResponseCallback onResponse, CancellationSource,
                           RequestType) override {
        Answer = std::move(onResponse);
    }
    // Reporting itself valid makes it count as a candidate when the manager chooses a provider.
    bool IsValidInstance() const override { return true; }
    // Capping everything makes the provider recognisable: a placement that turns capped shows that
    // the manager is now asking this one.
    bool IsRewardedAdCapped(const std::string&) const override { return true; }
    bool IsInterstitialCapped(const std::string&) const override { return true; }
    bool IsBannerCapped(const std::string&) const override { return true; }
    std::shared_ptr<AdConfiguration> LoadConfiguration() override { return std::make_shared<AdConfiguration>(); }
    void InitializeInternal(const AdUserData&, bool) override {}
    void SetUserConsent(bool) override {}
    std::shared_ptr<AbstractRewardedAd> CreateRewardedAd(const std::string&,
                                                         std::shared_ptr<IRewardedAdListener>) override {
        return nullptr;
    }
    std::shared_ptr<AbstractInterstitial> CreateInterstitial(const std::string&,
                                                             std::shared_ptr<IInterstitialListener>) override {
        return nullptr;
    }
    std::shared_ptr<AdRequest> CreateRewardedAdRequest(const std::string&, AdResponseCallback, CancellationSource,
                                                       RequestType) override {
        return nullptr;
    }
    std::shared_ptr<AdRequest> CreateInterstitialAdRequest(const std::string&, AdResponseCallback, CancellationSource,
                                                           RequestType) override {
        return nullptr;
    }
    // Completes at once with an error in the optional, not with an empty one.
    Task<std::optional<AdError>> LoadBanner(const std::string&, const BannerSize&, BannerPosition) override {
        co_return AdError();
    }
    void HideBanner() override {}
    void ShowBanner() override {}
    void DestroyBanner() override {}
    void ValidateIntegration() override {}
    void LaunchTestSuite() override {}
};

TEST(AdManager, TheCallerHearsTheTimeOutWhileABackfillTakesThePlacementUntilItsNextRequest) {
    AdGame ads(R"({"adAvailability": "Never"})");
    AdManager& manager = AdManager::Instance();
    const auto backfill = std::make_shared<ScriptedProvider>(Log::Null);
    // Starts the manager directly, past the service, because the backfill provider is passed here.
    // The test keeps its own pointer to it so that it can answer later.
    manager.Initialize(Logs::Ads(), AdUserData("user", 0, 30, 0, true, DateTime::UtcNow()), false, backfill);
    ads.Game.Step(2);
    std::vector<ResponseStatus> heard;
    manager.RequestRewardedAd("Revive", RequestType::Single, {},
                              [&](const AdResponse& response) { heard.push_back(response.Status); });
    ads.Game.Step(25 * Second);
    // The main provider never has an ad, so by now its request has timed out and the backfill has
    // been asked.
    ASSERT_TRUE(backfill->Answer);
    // The backfill caps everything, so false shows that the main provider still answers for the
    // placement until the backfill has an ad.
    EXPECT_FALSE(manager.IsRewardedAdCapped("Revive"));

    backfill->Answer({{.Status = ResponseStatus::Success}});
    // The late success is not passed on: the caller has already heard the timeout and must not
    // hear a second answer.
    EXPECT_THAT(heard, ElementsAre(ResponseStatus::Timeout));
    EXPECT_TRUE(manager.IsRewardedAdCapped("Revive")) << "by the backfill";
    // The change of provider covers a single placement; "Shop" stays with the main one.
    EXPECT_FALSE(manager.IsRewardedAdCapped("Shop"));
    // A new request hands the placement back to the main provider at once, without waiting for an
    // answer. No callback is needed for that.
    manager.RequestRewardedAd("Revive", RequestType::Single, {}, nullptr);
    EXPECT_FALSE(manager.IsRewardedAdCapped("Revive"));
}

TEST(AdManager, StartsOnlyWithExactlyOneValidProvider) {
    // Fails while being constructed, before the manager could ask whether it is valid.
    struct Broken : ScriptedProvider {
        explicit Broken(const Log& log) : ScriptedProvider(log) { throw Exception("no licence"); }
    };
    {
        // The inner scope ends this game and its registry before the second game is built.
        AdGame ads;
        PerGame<AdClassRegistry>().Add<BaseAdManagerProvider, Broken>("Vorn.Ads.Broken");
        // A valid provider, but under a name outside "Vorn.Ads", so it is not counted. The same
        // class registered inside that prefix further down makes the start fail.
        PerGame<AdClassRegistry>().Add<BaseAdManagerProvider, ScriptedProvider>("Elsewhere.Scripted");
        ads.Start();
        EXPECT_TRUE(ads.Service.CanRequestAd("Revive"));
        // The throwing provider is logged by name and passed over; the start goes on with the one
        // that remains.
        EXPECT_THAT(ads.Game.Errors(), ElementsAre(HasSubstr("Vorn.Ads.Broken. no licence")));
    }
    AdGame ads;
    PerGame<AdClassRegistry>().Add<BaseAdManagerProvider, ScriptedProvider>("Vorn.Ads.Scripted");
    EXPECT_THROW(ads.Start(), AdManagerInitException);
    EXPECT_THAT(ads.Game.Errors(), Contains(HasSubstr("multiple valid providers")));
}

TEST(AdConfiguration, ATestUserKeepsItsIdAndAdaptersConvertByTheirList) {
    AdGame ads;
    // No id is given, so the set has to supply one. "tier" appears twice to show that the later
    // value replaces the earlier one.
    auto set = FromJson<UserDataSet>(Json::Parse(R"({"age": 12, "consent": true, "customProperties": [
        {"key": "tier", "value": "old"}, {"key": "tier", "value": "new"}, {"key": "consentGiven", "value": "yes"}]})"),
                                     ContentDialect);
    // Read before Data() is called again: the text below must carry the same id, not a newly made
    // one.
    const std::string id = set.Data().UserId();
    EXPECT_THAT(set.Data().ToString(),
                testing::AllOf(HasSubstr(id + ","), HasSubstr("[tier : new,consentGiven : false]")));

    // An unknown id falls back to the first entry of the list. An adapter built directly from an
    // unknown id does not: its index lies outside the list, and converting it back throws.
    EXPECT_EQ(AdAdapter::FromId("unlisted"), AdAdapter::FromIndex(0));
    EXPECT_THROW((void)AdAdapter::FromIndex(AdAdapter{"unlisted"}.Index()), ArgumentOutOfRangeException);
}

TEST(NativeBridge, AnAnswerIsReadByNameAndAnUnreadableOneEndsItsRequestInSilence) {
    struct Request : NativeServiceRequest<NativeServiceResponse> {
        using NativeServiceRequest::NativeServiceRequest;
        // Does nothing, so the only answer a request can get is the one the test hands to the
        // bridge.
        void Execute(const std::string&) override {}
    };
    AdGame ads;
    const auto service = std::make_shared<NativeBridgeService<NativeBridgeHelper, Request, NativeServiceResponse>>();
    std::vector<std::string> answers;
    // The broken text comes first, so the readable answer also shows that the queue moved on from
    // it.
    for (const char* json : {"{broken", R"({"Status": 1, "error": "none"})"}) {
        const auto note = [&](const NativeServiceResponse& response) { answers.push_back(response.error); };
        service->EnqueueRequest(std::make_shared<Request>(note, CancellationSource(), 0, 5));
        for (int frame = 0; frame < Second; ++frame) {
            service->Update();
            ads.Game.Step();
            // Waits some frames so that the request has been started by Update before its answer
            // comes in.
            if (frame == 10) {
                service->NativeBridge().OnActionComplete(json);
            }
        }
    }
    EXPECT_THAT(answers, ElementsAre("none"));
}

// The placement name scripts the behaviour: "throws" fails on starting, "ready" completes, and
// anything else starts but never completes. Started gains an entry for each start, so a retry
// shows up as a repeated name.
class ScriptedService final : public BaseRewardedAdService {
public:
    std::vector<std::string> Started;

private:
    void OnStartRequest(AdRequest& request) override {
        Started.push_back(request.Placement());
        if (request.Placement() == "throws") {
            throw Exception("broken");
        }
    }
    bool IsRequestCompleted(AdRequest& request) override { return request.Placement() == "ready"; }
};

TEST(AdRequestService, RetriesGoToTheBackAndNothingBlocksTheQueue) {
    AdGame ads;
    const auto service = std::make_shared<ScriptedService>();
    std::vector<std::string> answers;
    for (const std::string placement : {"slow", "cancelled", "throws", "ready"}) {
        const CancellationSource source;
        // Takes the placement by value, since the loop variable is gone by the time an answer
        // arrives.
        const auto answer = [&, placement](const AdResponse& response) {
            answers.push_back(placement + " " + EnumName(response.Status));
        };
        // Only "slow" is allowed a retry. The request gets its own copy of the source, and the
        // cancel below must still reach it.
        service->EnqueueRequest(
            std::make_shared<AdRequest>(placement, answer, source, placement == "slow", 0, RequestType::Multiple));
        if (placement == "cancelled") {
            source.Cancel();
        }
    }
    for (int frame = 0; frame < 5 * Second; ++frame) {
        ads.Game.Step();
        service->Update();
    }
    // "slow" appears again after "ready": its retry goes to the end of the queue and does not hold
    // up the others.
    EXPECT_THAT(service->Started, ElementsAre("slow", "cancelled", "throws", "ready", "slow"));
    // The cancelled request was started but is never answered. The one whose start threw is
    // reported as a timeout, and "slow" answers once, after its retry, not once per attempt.
    EXPECT_THAT(answers, ElementsAre("throws Timeout", "ready Success", "slow Timeout"));
}

TEST(AdRequestService, ARequestWithoutAServiceTimesOut) {
    // A bare runtime without ad types or content, because no rewarded service may be available
    // here.
    TestRuntime game;
    AdRequestManager requests;
    requests.Init(Logs::Ads());
    std::optional<ResponseStatus> status;
    requests.EnqueueRewardedAd(std::make_shared<AdRequest>(
        "any", [&](const AdResponse& response) { status = response.Status; }, CancellationSource(),
        RequestType::Single));
    // One frame is enough: with nobody to serve it, the request is answered without waiting.
    game.Step();
    EXPECT_EQ(status, ResponseStatus::Timeout);
    EXPECT_THAT(game.Errors(), Contains(HasSubstr("Could not find any valid provider!")));
}

TEST(AdDispatcher, RunsOneActionAFrameAndRefusesAFifth) {
    AdDispatcher dispatcher;
    std::string order;
    for (const char name : {'a', 'b', 'c', 'd'}) {
        dispatcher.Enqueue([&, name] { order += name; });
    }
    // Four actions fill the buffer. The fifth is refused by an exception instead of overwriting a
    // waiting one.
    EXPECT_THROW(dispatcher.Enqueue([] {}), ConcurrentRingBufferException);
    dispatcher.Update();
    // The update has run 'a' and freed its place, so 'e' fits, behind 'd'.
    dispatcher.Enqueue([&] { order += 'e'; });
    EXPECT_EQ(order, "a");
    // Four actions are left for six updates; the last two find the queue empty and must do
    // nothing.
    for (int frame = 0; frame < 6; ++frame) {
        dispatcher.Update();
    }
    EXPECT_EQ(order, "abcde");
}

TEST(SimulatedAds, PayOnlyWhenWatchedToTheEndWithoutFailing) {
    struct Listener : IRewardedAdListener {
        void OnRewardedAdClosed(RewardedAdStatus status, const std::optional<Placement>&) override { Heard = status; }
        void OnRewardedAdWatchFailure() override {}
        std::optional<RewardedAdStatus> Heard;
    };
    // Watching for six seconds pays and for two does not; with a failure rate of 1 even the full
    // watch does not pay.
    const struct {
        int closeAfter;
        float failureRate;
        RewardedAdStatus status;
    } cases[] = {
        {6, 0, RewardedAdStatus::Success}, {2, 0, RewardedAdStatus::Failure}, {6, 1, RewardedAdStatus::Failure}};
    for (const auto& [closeAfter, failureRate, status] : cases) {
        AdGame ads;
        ads.Start();
        const auto listener = std::make_shared<Listener>();
        // The test keeps no pointer to the ad, so once this statement ends, the playing ad itself
        // must see to it that it lives until its listener has been told.
        std::make_shared<EditorRewardedAd>(Log::Null, listener, "p", 5, 0, 0, failureRate,
                                           WatchFailureType::ManualClose, 0, nullptr, nullptr)
            ->Play();
        ads.Game.Step(closeAfter * Second);
        // Even a video watched to its end reports nothing until the player closes it.
        EXPECT_FALSE(listener->Heard);
        PerGame<Input>().ScriptKey("Left Ctrl");
        ads.Game.Step(3);
        EXPECT_EQ(listener->Heard, status);
    }
}

TEST(SimulatedAds, AnInterstitialSucceedsHoweverEarlyItIsClosed) {
    AdGame ads;
    ads.Start();
    int closes = 0;
    // Created without a listener; the close is observed through the callback and the ad's own
    // status.
    const auto ad =
        std::make_shared<EditorInterstitial>(Log::Null, nullptr, "p", 5, 1, 0, 0, nullptr, [&] { ++closes; });
    ad->Play();
    ASSERT_TRUE(ads.WaitForOverlay());
    PerGame<Input>().ScriptKey("Left Ctrl");
    ads.Game.Step(Second / 2);
    EXPECT_EQ(closes, 0) << "the close is delayed by a second";
    // One and a half seconds have now passed since the key, so the delayed close has run, exactly
    // once.
    ads.Game.Step(Second);
    EXPECT_EQ(std::pair(closes, ad->Status), std::pair(1, InterstitialStatus::Success));
}

} // namespace
} // namespace kestrel::ads
