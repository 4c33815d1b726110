#include <gmock/gmock.h>

#include "ads/mediation/MediationSdk.h"
#include "ads/service/DailyAdRewardService.h"
#include "core/container/DiContainer.h"
#include "economy/boards/BoardService.h"
#include "economy/upgrades/UpgradeService.h"
#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "gamedata/Collection.h"
#include "gamedata/Currencies.h"
#include "net/connection/NetworkConnectionListener.h"
#include "play/support/DriveProcess.h"
#include "play/support/Play.h"
#include "run/track/themes/Districts.h"
#include "standins/sdks/StandInSdks.h"
#include "standins/server/StandInServices.h"
#include "startup/Entrypoint.h"

namespace kestrel {
namespace {

using namespace testing;
using standins::StandInServices;
using Prepare = std::function<void(startup::Game&)>;

/// No request has been made yet when a game is prepared.
Prepare WithServer(std::function<void(StandInServices&)> change) {
    // The change is captured by copy, so the Prepare can outlive the call that made it. The
    // services are dereferenced unchecked, so this goes with options made by Play::Online.
    return [change](startup::Game& game) { change(*game.BuiltinServices()); };
}

/// The packaged game data with another drain rate for the default board.
void OfferDrainRate(StandInServices& server, int rate) {
    // Starts from the packaged file and alters one number, so the rest of the board stays as the
    // game expects it and a different DrainRate can only come from the offered update.
    Json boards = Json::Parse(ReadFile(PerGame<Application>().PackageFolder / "pylon/gamedata/boards.json"));
    boards["defaultBoard"]["energyDrainPerSecond"] = rate;
    server.Content.OfferGamedata("update", {{"boards", boards.Text()}});
}

float DrainRate(Play& game) {
    return game.Game().Entry().Container().Get<BoardCollection>().DefaultBoard.EnergyDrainPerSecond;
}

// The names are joined in the order in which the object is walked, and the expected texts depend
// on that order. An object with the members id and total_time_ms gives "id total_time_ms", with no
// space at either end.
std::string Keys(const Json& object) {
    std::string keys;
    for (const auto& member : object.AsObject()) {
        keys += (keys.empty() ? "" : " ") + member.first;
    }
    return keys;
}

TEST(OnlineServices, AnOfferedUpdateIsPlayedAndOutlastsBadServersAndNoServer) {
    const SaveFolder saves;
    saves.WriteVeteran();
    {
        Play game(Play::Online(saves), WithServer([](StandInServices& server) { OfferDrainRate(server, 3); }));
        game.StartRun();
        EXPECT_EQ(DrainRate(game), 3);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    // Three ways for an update to go wrong: game data that arrives but has empty riders, a status
    // of 200 with a body that is no answer to the request, and answers cut off on every path but
    // /ping, which still says that there is a connection. After each, the rate of 3 from the first
    // game must still be in force.
    const Prepare badServers[] = {
        WithServer([](StandInServices& server) { server.Content.OfferGamedata("bad", {{"riders", "{}"}}); }),
        WithServer([](StandInServices& server) {
            server.Server.Intercept([](const auto&, auto& response) { response = {200, "<html>"}; });
        }),
        WithServer([](StandInServices& server) {
            server.Server.Intercept(
                [](const auto& request, auto& response) { response.CutOff = request.Path != "/ping"; });
        }),
    };
    for (const Prepare& badServer : badServers) {
        Play game(Play::Online(saves), badServer);
        game.ReachHome();
        EXPECT_EQ(DrainRate(game), 3);
    }
    // This game has no servers at all, so the 3 can only have been read from the save folder.
    Play offline(saves);
    offline.StartRun();
    EXPECT_EQ(DrainRate(offline), 3);
    EXPECT_THAT(offline.Errors(), IsEmpty());
}

TEST(OnlineServices, AnUpdateIsStoredPlainOnTheDesktopAndEncryptedOnAPhoneAndReadBack) {
    // Each platform gets a save folder of its own, so the files examined below were written by
    // that platform alone.
    for (const Platform platform : {Platform::Desktop, Platform::Android}) {
        const SaveFolder saves;
        saves.WriteVeteran();
        drive::DriverOptions online = Play::Online(saves);
        online.Platform = platform;
        {
            Play game(online, WithServer([](StandInServices& server) { OfferDrainRate(server, 3); }));
            game.ReachHome();
            // The phone's case below expects a text not to be found, which would also hold if
            // nothing had been stored. This check and the later read-back rule that out.
            ASSERT_EQ(DrainRate(game), 3);
        }
        std::string stored;
        // All regular files under the folder are joined into one text, so the test need not know
        // which of them holds the update.
        for (const auto& file : std::filesystem::recursive_directory_iterator(saves.Path() / "pylon")) {
            stored += file.is_regular_file() ? ReadFile(file.path()) : "";
        }
        // Checks both directions at once: on the desktop the field's name must be found (true ==
        // true), and on Android it must not be (false == false).
        EXPECT_EQ(stored.find("energyDrainPerSecond") != std::string::npos, platform == Platform::Desktop);

        drive::DriverOptions offline = Play::Options(saves);
        // The platform must be the one that stored the update, since the two keep it in different
        // forms.
        offline.Platform = platform;
        Play later(offline);
        later.ReachHome();
        EXPECT_EQ(DrainRate(later), 3) << "the stored update is read back";
        EXPECT_THAT(later.Errors(), IsEmpty());
    }
}

TEST(OnlineServices, AnUnlockedDistrictInABundleIsDownloadedBeforeHomeAndKept) {
    const SaveFolder saves;
    saves.WriteVeteran();
    const Prepare offerBundle = WithServer([](StandInServices& server) {
        // The label is taken from the district's own config, so the offered bundle is the one that
        // this district asks for.
        const auto district = PerGame<Assets>().Load<run::DistrictConfig>("track/districts/Brooklyn");
        server.Content.OfferBundle("city", district->BundleLabel, {{"track/Greeting.txt", "downloaded"}});
    });
    {
        Play game(Play::Online(saves), offerBundle);
        game.Reach("ScreenDialogue");
        // The download cannot be declined: the dialogue has no cancel button, and continuing is
        // the only way on to home.
        EXPECT_FALSE(game.Find("buttonCancel"));
        game.Press("buttonContinue");
        game.StartRun();
        // By the time of the run neither the question nor the progress bar may show, because the
        // download belongs before home.
        EXPECT_FALSE(game.Shows("ScreenDialogue") || game.Shows("ScreenLoadingBar"));
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    Play offline(saves);
    offline.StartRun();
    // Assets are loaded by their path without the extension, so the bundle's track/Greeting.txt is
    // asked for as track/Greeting. With no servers in this game, the text comes from what the
    // first one kept.
    EXPECT_EQ(PerGame<Assets>().Load<TextAsset>("track/Greeting")->Text, "downloaded");
}

TEST(OnlineServices, AFirstStartARunAndASecondStartAreReportedUnderOneUser) {
    for (const bool compressed : {false, true}) {
        const SaveFolder saves;
        saves.WriteVeteran();
        // Written before the first game is made, so that both starts run with it. In the format
        // text a doubled brace stands for a single one and {} for the flag, so the second round
        // ends in "UseCompressionForFlush": true}.
        WriteFile(saves.Path() / "settings/vorn.analytics.package.json",
                  fmt::format(R"({{"UseAutoFlushFeature": true, "UseCompressionForFlush": {}}})", compressed));
        {
            Play game(Play::Online(saves));
            game.StartRun();
            game.Reach("ScreenRevive", 6000);
            // Turns the revive down, so that the run ends here and the finishing events follow the
            // answer to the revive.
            game.Press("tapToContinue");
            game.Reach("RunOver");
        }
        {
            Play game(Play::Online(saves));
            game.ReachHome();
            game.Step(300);
            EXPECT_THAT(game.Errors(), IsEmpty());
        }

        std::map<std::string, std::vector<Json>> byName;
        std::vector<std::string> story;
        // Only these names enter the story, so other events may fall between them without
        // upsetting the order that is checked. The others are still gathered in byName and looked
        // at below.
        const std::set<std::string> told = {"session_start", "bootstrap_end", "game_start", "revive_req",
                                            "revive_resp",   "run_finish",    "game_finish"};
        for (const Json& event : saves.ReceivedEvents()) {
            byName[event["event_name"].AsString()].push_back(event);
            if (told.contains(event["event_name"].AsString())) {
                story.push_back(event["event_name"].AsString());
            }
        }
        // The second start stops at home, so it adds a session and a bootstrap but no further
        // game.
        EXPECT_THAT(story, ElementsAre("session_start", "bootstrap_end", "game_start", "revive_req", "revive_resp",
                                       "run_finish", "game_finish", "session_start", "bootstrap_end"));
        // Each entry holds an event's name, how often it must come over both starts, and the names
        // of its custom members as Keys joins them.
        const std::tuple<std::string, std::size_t, std::string> expected[] = {
            {"session_start", 2, ""},
            {"bootstrap_end", 2, "id total_time_ms"},
            {"ecn_inventory", 2, "itm_balance"},
            {"app_step", 1, "type sub_type step_no steps total_ms"},
            {"game_start", 1, "location active_features game_no run_no character character_lvl board board_lvl"},
            {"revive_req", 1, "game_no run_no item_name price ad_available location itm_offered rev_timeout"},
            {"revive_resp", 1, "game_no run_no revived item_name price rev_choice location itm_offered ad_available"},
            {"run_finish", 1,
             "itm_collected hoverboard_hits hoverboard_time chunk_id position character character_lvl "
             "score run_no game_no run_speed itm_used stumbles end_reason active_features location run_time"},
        };
        for (const auto& [name, count, keys] : expected) {
            // This has to stop the test when the count is wrong, since back() on an empty vector
            // is undefined.
            ASSERT_EQ(byName[name].size(), count) << name;
            EXPECT_EQ(Keys(byName[name].back()["custom"]), keys);
        }
        // Sent once over two starts, unlike the session and bootstrap events, which come with each
        // start.
        EXPECT_THAT(byName["device_info"], SizeIs(1));
        EXPECT_THAT(byName["game_finish"], SizeIs(1));
        EXPECT_EQ(byName["run_finish"][0]["custom"]["game_no"].AsInt64(), 2);
        // The id of the first start has to come back in the second, which shows that the user was
        // kept in the saves and not registered anew.
        EXPECT_EQ(byName["bootstrap_end"][0]["core"]["backend_id"].AsString(),
                  byName["bootstrap_end"][1]["core"]["backend_id"].AsString());
    }
}

TEST(OnlineServices, AttributionHearsOfANewUserAndOfTheRevenueOfAnAdvert) {
    const SaveFolder saves;
    saves.WriteVeteran();
    Play game(Play::Online(saves));
    game.StartRun();
    game.Reach("ScreenRevive", 6000);
    game.Press("reviveWithAdsButton");
    game.Step(60);

    using Sdk = standins::StandInAttributionSdk;
    const auto& sdk = static_cast<const Sdk&>(*PerGame<analytics::VendorSdks>().Attribution);
    EXPECT_THAT(sdk.Reports, ElementsAre(Field(&Sdk::Report::Name, "complete_registration"),
                                         Field(&Sdk::Report::Name, "login"), Field(&Sdk::Report::Name, "ad_revenue")));
    // Find gives a pointer, and Pointee fails on a null one, so a missing attribute is a failed
    // check and not a crash. The revenue is compared as text, digit for digit.
    EXPECT_THAT(sdk.Reports.back().Attributes.Find("revenue"), Pointee(std::string("0.002")));
    EXPECT_THAT(sdk.DeviceToken, StartsWith("push-"));
}

TEST(OnlineServices, UpgradesUnlocksAndExperienceAreReportedAndAMilestoneOnceInAProfilesLife) {
    const SaveFolder saves;
    saves.WriteVeteran();
    const DataTag rider = profile::ProfileDefaults::Rider;
    std::vector<std::pair<int, int>> gains; // The experience before each gain, and the gain.
    // Takes the game as a parameter and fetches the services anew on each call, because each game
    // has a container of its own.
    const auto upgradeRider = [&](Play& game) {
        DiContainer& container = game.Game().Entry().Container();
        auto& player = container.Get<profile::PlayerProfile>();
        // The costs and the bonus are read before the upgrade, while they still describe the step
        // about to be bought. value() throws if the rider has no further step.
        const auto step = container.Get<economy::IUpgradeService>().TryGetUpgradeLayoutData(rider).value();
        // Coins and tokens are set to exactly the price, so the upgrade is affordable whatever the
        // saves held.
        player.CurrencyProfile().SetCoins(step.UpgradeCoinCost);
        player.CurrencyProfile().SetOrAddCurrency(Currencies::GetTokenCurrencyOrDefault(rider), step.UpgradeTokensCost,
                                                  false);
        const int before = player.ProgressionProfile().XP();
        // A failure here returns from the lambda only. The test goes on, but the gain is not
        // recorded, and the final comparison counts one short.
        ASSERT_TRUE(container.Get<economy::IUpgradeService>().TryUpgradeRider(rider, {}));
        gains.emplace_back(before, step.XpBonusAmount);
        game.Step(2);
    };
    DataTag board;
    {
        Play game(Play::Online(saves));
        game.ReachHome();
        upgradeRider(game);
        upgradeRider(game);
        auto& boards = game.Game().Entry().Container().Get<economy::IBoardService>();
        board = boards.GetAllBoards().back().DataTag;
        boards.SetBoardUnlocked(board, true);
        // The game is destroyed right after this, so its events have to be with the server first.
        game.AwaitUpload();
    }
    {
        Play game(Play::Online(saves));
        game.ReachHome();
        // A third upgrade, after a restart: it must be reported as an upgrade but must not bring
        // the first-time milestone again.
        upgradeRider(game);
        game.AwaitUpload();
        EXPECT_THAT(game.Errors(), IsEmpty());
    }

    std::vector<std::string> upgrades, unlocks, steps;
    std::vector<std::pair<int, int>> reported;
    for (const Json& event : saves.ReceivedEvents()) {
        const std::string name = event["event_name"].AsString();
        const Json& custom = event["custom"];
        if (name == "asset_lvl_up") {
            upgrades.push_back(custom["type"].AsString() + " " + custom["level"].Text());
        } else if (name == "asset_unlocked") {
            unlocks.push_back(custom["type"].AsString() + " " + custom["name"].AsString());
        } else if (name == "app_step" && custom["type"].AsString().starts_with("first_time")) {
            steps.push_back(custom["type"].AsString());
        } else if (name == "level_xp_gain" && custom["source"] == Json("RiderUpgrade")) {
            // Experience is also reported for other sources, so the source is checked too. What is
            // left must match gains pair by pair, in the order of the three upgrades.
            reported.emplace_back(custom["current_xp"].AsInt64(), custom["xp"].AsInt64());
        }
    }
    EXPECT_THAT(upgrades, ElementsAre("rider 2", "rider 3", "rider 4"));
    EXPECT_THAT(unlocks, ElementsAre(StartsWith("board ")));
    EXPECT_THAT(steps, ElementsAre("first_time_rider_upgraded"));
    EXPECT_EQ(reported, gains);
}

TEST(OnlineServices, AClaimedGiftStaysClaimedAcrossARestartUntilTheServersNextDay) {
    const SaveFolder saves;
    saves.WriteVeteran();
    const auto visit = [&](int hoursLater, const std::function<void(Play&, ads::IDailyAdRewardService&)>& action) {
        // The hours count from the clock that Play::Online gives and not from the visit before, so
        // 17 and 19 are both measured from the first visit.
        drive::DriverOptions options = Play::Online(saves);
        options.Clock = options.Clock->AddHours(hoursLater);
        Play game(options);
        game.ReachHome();
        action(game, game.Game().Entry().Container().Get<ads::IDailyAdRewardService>());
        // Takes the focus away before the game is destroyed, as when a player leaves it. The next
        // visit finds only what this one has written to the saves.
        game.Focus(false);
        game.Step(2);
        EXPECT_THAT(game.Errors(), IsEmpty());
    };
    int coins = 0;
    visit(0, [&](Play&, ads::IDailyAdRewardService& gifts) {
        EXPECT_TRUE(gifts.GetRefreshData().ShouldResetTimer);
        // The gifts of a new day exist only after this reset, so it has to come before the claim.
        ASSERT_THAT(gifts.ResetDailyAdRewards(), SizeIs(3));
        coins = gifts.ClaimRewardOnAdSlotIndex(0).second[0].RewardValue;
    });
    // The first visit was at noon, and the day ends at six in the morning.
    visit(17, [&](Play& game, ads::IDailyAdRewardService& gifts) {
        // The balance is compared with the gift alone, so any coins put into the veteran's saves
        // would have to be added here.
        EXPECT_EQ(game.Shared().Profile->CurrencyProfile().Coins(), coins);
        EXPECT_FALSE(gifts.GetRefreshData().ShouldResetTimer);
        EXPECT_TRUE(gifts.GetDailyAdRewards()[0].Claimed);
    });
    // Noon and 19 hours make seven in the morning, an hour past the end of the day. The visit at
    // 17 hours was at five, an hour before it, and so still saw the claim.
    visit(19, [&](Play&, ads::IDailyAdRewardService& gifts) {
        EXPECT_TRUE(gifts.GetRefreshData().ShouldResetTimer);
        EXPECT_FALSE(gifts.ResetDailyAdRewards()[0].Claimed);
    });
}

TEST(OnlineServices, OfflineOneAdvertErrorIsReportedEveryTwoMinutes) {
    const SaveFolder saves;
    saves.WriteVeteran();
    Play game(Play::Online(saves));
    game.ReachHome();
    // With a quarter of a second to a frame, four steps make one second of game time, which
    // failAfter counts on.
    game.FrameSeconds = 0.25;
    const auto failAfter = [&](int seconds, int code) {
        game.Step(4 * seconds);
        ads::MediationSdk::Agent().RewardedVideo.LoadFailed.Raise({code, "no fill"});
    };
    // The change is raised on the listener itself, so the connection goes and comes at an exact
    // moment and the servers play no part.
    const auto& connectivity = PerGame<net::NetworkConnectionListener>().InternetAvailabilityChanged;
    failAfter(0, 1);
    connectivity.Raise(false);
    failAfter(1, 2);
    failAfter(60, 3);
    failAfter(61, 4);
    failAfter(1, 5);
    connectivity.Raise(true);
    failAfter(1, 6);
    game.AwaitUpload();

    std::vector<std::int64_t> codes;
    for (const Json& event : saves.ReceivedEvents()) {
        if (event["event_name"] == Json("ad_error")) {
            codes.push_back(event["custom"]["error_code"].AsInt64());
        }
    }
    // The errors come at 0, 1, 61, 122, 123 and 124 s. Code 1 is reported online, and code 2 is
    // the first one offline. Code 3 is only 60 s after it and is dropped, code 4 is 121 s after it
    // and passes, and code 5 is 1 s after code 4 and is dropped. Code 6 is online again, where
    // nothing is held back.
    EXPECT_THAT(codes, ElementsAre(1, 2, 4, 6));
}

/// The warnings and errors of the running game, from when this is made until it is destroyed.
class LogLines {
public:
    LogLines()
        : _hook(PerGame<EngineLog>().AddHook([this](LogType type, std::string_view tag, std::string_view text) {
              // Relies on the log types being ordered by severity, with the errors above Warning.
              if (type >= LogType::Warning) {
                  const std::lock_guard lock(_mutex);
                  _lines.push_back(fmt::format("[{}] {}", tag, text));
              }
          })) {}
    // The hook holds a pointer to this object, so a copy would not be fed, and its destructor
    // would remove the hook of the original.
    LogLines(const LogLines&) = delete;
    ~LogLines() { PerGame<EngineLog>().RemoveHook(_hook); }

    // Gives copies made under the lock, so a caller can go through them while the game keeps
    // logging.
    [[nodiscard]] std::vector<std::string> With(std::string_view part) const {
        const std::lock_guard lock(_mutex);
        std::vector<std::string> found;
        std::ranges::copy_if(_lines, std::back_inserter(found),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
        return found;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    // Declared last because members are made in this order: a line may arrive as soon as the hook
    // is added, and by then the mutex and the list must exist.
    std::uint64_t _hook;
};

TEST(OnlineServices, EachAnswerPastItsRequestsLimitIsRefusedInOneLineNamingTheRequest) {
    const SaveFolder saves;
    saves.WriteVeteran();
    Play game(Play::Online(saves), WithServer([](StandInServices& server) {
                  server.Server.Intercept([](const auto& request, auto& response) {
                      // The ping is answered as usual, so the game takes itself to be online and
                      // goes on to make the requests that get 50 million bytes.
                      if (request.Path != "/ping") {
                          response = {200, std::string(50'000'000, ' ')};
                      }
                  });
              }));
    // Made after the game and so destroyed before it, because both ends of its life reach for the
    // running game's log.
    const LogLines lines;
    game.ReachHome();
    // The expected line is the request, then said, then the reason with the limit. The second case
    // gives "[http] Failed: POST", its address, ", error: " and "The answer is larger than the
    // limit of 65536 bytes".
    const struct {
        std::string request;
        int limit;
        std::string said = ", error: "; ///< Between the request and the reason.
    } cases[] = {
        {"[bootstrap] Error while updating pylon manifest, stopping further updates: Failed: GET "
         "https://manifests.kestrel.invalid/v1.0/kestrel/1.0.0/android/***/manifest.json",
         262144, ": "},
        {"[http] Failed: POST https://meta.kestrel.invalid/v1.0/auth/register", 65536},
        {"[addressables] Failed: GET https://content.kestrel.invalid/v1.0/kestrel/local/catalog/1.0.0/catalog.hash",
         65536},
    };
    for (const auto& [request, limit, said] : cases) {
        EXPECT_THAT(lines.With(request), ElementsAre(fmt::format("{}{}The answer is larger than the limit of {} bytes",
                                                                 request, said, limit)));
    }
    // The check above finds only lines with the expected wording. This one would also catch a
    // second line about the manifest worded otherwise, say from a lower layer.
    EXPECT_THAT(lines.With("manifest.json"), SizeIs(1)) << "one fault, one line";
}

TEST(OnlineServices, ACatalogueThatTricklesHoldsTheStartNoLongerThanItsDeadline) {
    const SaveFolder saves;
    saves.WriteVeteran();
    Play game(Play::Online(saves), WithServer([](StandInServices& server) {
                  server.Server.Intercept([](const auto& request, auto& response) {
                      if (request.Path.find("/catalog.") != std::string::npos) {
                          // 100 s in all, and never 5 s without a byte.
                          response = {200, std::string(1000, ' '), "text/plain"};
                          // One byte each 100 ms makes 1000 bytes last 100 s. No single gap is
                          // long enough for a limit on silence, so only a deadline on the whole
                          // answer can end the transfer.
                          response.Trickle = TimeSpan::FromMilliseconds(100);
                      }
                  });
              }));
    const LogLines lines;
    const auto start = std::chrono::steady_clock::now();
    game.ReachHome();
    // Leaves room for the 5 s deadline and the rest of the start, yet stays far below the 100 s of
    // the full answer. It goes by the wall clock, since the wait is a real one.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_THAT(lines.With("catalog"),
                Contains("[addressables] Failed: GET https://content.kestrel.invalid/v1.0/kestrel/local/catalog/1.0.0/"
                         "catalog.hash, error: No whole answer within the deadline of 5 s"));
}

TEST(OnlineServices, AServedManifestCannotMoveTheLoginToAHostThatTheSettingsDoNotAllow) {
    const SaveFolder saves;
    saves.WriteVeteran();
    // A first game signs the player up and is destroyed at the end of the statement, so the
    // identity file is there to be read and the later games log in with its token.
    Play(Play::Online(saves)).ReachHome();
    const std::string refreshToken =
        Json::Parse(ReadFile(saves.Path() / "auth/prod/identity"))["refreshToken"]["token"].AsString();
    // The first two differ from the settings in both scheme and host. The third is https, so it
    // can be refused for its host alone.
    for (const std::string backend :
         {"http://127.0.0.2:9/", "http://backend.example.invalid/", "https://meta.example.invalid/"}) {
        // The interceptor keeps a reference to this list, so it is declared before the game and
        // outlives it.
        std::vector<std::string> paths;
        Play game(Play::Online(saves), WithServer([&](StandInServices& server) {
                      server.Server.Intercept([&](const auto& request, auto& response) {
                          paths.push_back(request.Path);
                          // The interceptor sees the answer that the server has already prepared.
                          // Only a manifest that was really served is rewritten, and all else in
                          // it stays as it was.
                          if (request.Path.ends_with("/manifest.json") && response.Status == 200) {
                              Json manifest = Json::Parse(response.Body);
                              manifest["services"]["meta-prod"] = backend;
                              response.Body = manifest.Text();
                          }
                      });
                  }));
        const LogLines lines;
        game.ReachHome();
        EXPECT_THAT(lines.With("Refused the backend"),
                    ElementsAre(fmt::format("[bootstrap] Refused the backend {} that the client manifest names, which "
                                            "the settings do not allow (https to kestrel.invalid); using "
                                            "https://meta.kestrel.invalid/",
                                            backend)));
        // The refusal itself is the one line that may name the host. A request tried there and
        // failing would add another.
        EXPECT_THAT(lines.With(Uri(backend).Host()), SizeIs(1)) << backend;
        EXPECT_THAT(lines.With(refreshToken), IsEmpty());
        game.Step(60);
        // The list holds only what reached the built-in server, so the refresh in it shows that
        // the login went on with the backend of the settings.
        EXPECT_THAT(paths, Contains("/v1.0/auth/refresh")) << "the settings' backend";
    }
}

TEST(OnlineServices, AFileWhereTheBuiltinServicesKeepTheirStateIsSetAsideAndTheyKeepItAnew) {
    const SaveFolder saves;
    saves.WriteVeteran();
    // A plain file now stands where the services need a folder of the same name, so they cannot
    // create it until the file is moved away.
    WriteFile(saves.Path() / "services", "kept");
    {
        Play game(Play::Online(saves));
        game.ReachHome();
        game.Step(120);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    // The old content has to survive under the new name, and the folder must then have taken the
    // old one.
    EXPECT_EQ(ReadFile(saves.Path() / "services.corrupt"), "kept");
    EXPECT_TRUE(std::filesystem::is_regular_file(saves.Path() / "services/accounts.json")) << "the sign-up is kept";
}

/// The HTTP libraries bring a score of libraries of their own, the TLS library among them, so the client is opened by
/// the first transfer and the built-in services' server by their start, and neither before.
TEST(OnlineServices, OnlyAGameWithServicesLoadsTheHttpLibraries) {
    for (const std::string services : {"none", "builtin"}) {
        const SaveFolder saves;
        saves.WriteVeteran();
        // The last step outlasts the look at what the driver has mapped, after which it is ended.
        ChildProcess game(
            {(BinFolder() / "kestrel-drive").string(), "--data-dir", saves.Path().string(), "--services", services}, {},
            "until Home 1200\nstep 120\ntap 270 600\nuntil Run 600\nstep 600\nstep 1000000\n");
        // Five answers belong to the five commands before the last. The sixth keeps the process
        // alive, which matters because its entry under /proc goes when it ends.
        ASSERT_TRUE(AwaitAnswers(game, 5)) << game.ErrorOutput();
        const std::string maps = ReadFile(fmt::format("/proc/{}/maps", game.Id()));
        for (const std::string_view library : {"libcurl", "kestrel-loopback", "libssl", "libcrypto"}) {
            // Tests both directions: with "none" each library must be absent, and with "builtin"
            // each must be mapped.
            EXPECT_EQ(maps.find(library) != std::string::npos, services == "builtin") << services << " " << library;
        }
        // Shows that the game did reach a run. Without this, a game that had stalled early would
        // pass for one that needs no HTTP libraries.
        EXPECT_THAT(game.Output(), HasSubstr(R"("state":"Run")")) << services;
    }
}

} // namespace
} // namespace kestrel
