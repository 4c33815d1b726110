#include <gmock/gmock.h>

#include "engine/base/EngineLog.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "standins/server/StandInServices.h"
#include "startup/Game.h"

#include <atomic>

namespace kestrel {
namespace {

using namespace testing;

/// The first ping of the game is answered with that Date, every other answer with the server's clock.
std::function<void(startup::Game&)> FirstPingDated(DateTime date) {
    return [date](startup::Game& game) {
        auto pings = std::make_shared<std::atomic<int>>(0);
        game.BuiltinServices()->Server.Intercept(
            [date, pings](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
                if (request.Path == "/ping" && (*pings)++ == 0) {
                    response.Date = date;
                }
            });
    };
}

std::vector<std::string> IntroductionTrials(const profile::Profile& stored) {
    std::vector<std::string> ids;
    if (stored.Trials) {
        for (const auto& [id, trial] : *stored.Trials) {
            if (trial.TypeTag == DataTags::Trials::BR_Trial_Intro) {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

TEST(ServerTime, OneAnswerFromTheYear9999IsIgnoredWithOneWarningAndCostsNothing) {
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 4; });
    {
        Play game(Play::Online(saves));
        game.ReachHome();
        game.Step(120);
    }
    const profile::Profile before = saves.ReadProfile();
    ASSERT_THAT(IntroductionTrials(before), SizeIs(1));
    {
        Play game(Play::Online(saves), FirstPingDated(DateTime(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc)));
        std::atomic<int> refusals = 0;
        const auto hook = PerGame<EngineLog>().AddHook([&](LogType, std::string_view, std::string_view text) {
            refusals += text.starts_with("Ignored the time 12/31/9999 23:59:59 that the ping's server answered");
        });
        game.ReachHome();
        game.Step(120);
        PerGame<EngineLog>().RemoveHook(hook);
        EXPECT_EQ(refusals, 1);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    const profile::Profile after = saves.ReadProfile();
    EXPECT_EQ(after.DailyMissionLastResetTimeStamp, before.DailyMissionLastResetTimeStamp);
    EXPECT_EQ(after.DailyMissionNextResetDateTime.Ticks(), before.DailyMissionNextResetDateTime.Ticks());
    EXPECT_EQ(IntroductionTrials(after), IntroductionTrials(before));
}

TEST(ServerTime, StampsThatAWrongServerTimeLeftAheadArePutRightAtTheNextStart) {
    // The clock of every test game, and so of its server.
    const DateTime played(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc);
    constexpr int TimerId = 7;
    const struct {
        DateTime introductionStart; ///< Its trial was dropped when a wrong time ended its timer.
        std::string_view introductionStartText;
    } cases[] = {
        {played.AddDays(-2), "29/11/2026 12:00 PM"},
        {DateTime(2028, 6, 1, 12, 0, 0, DateTimeKind::Utc), "01/12/2026 12:00 PM"},
    };
    for (const auto& [introductionStart, introductionStartText] : cases) {
        const SaveFolder saves;
        saves.WriteVeteran([&](profile::Profile& damaged) {
            damaged.Level = 4;
            damaged.DailyMissionLastResetTimeStamp = 253402300799;
            damaged.DailyMissionNextResetDateTime = DateTime(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc);
            damaged.IntroductionTrialStartDate = introductionStart;
            damaged.Timers.emplace().Append(
                TimerId, profile::TimerData{TimerId, DateTime(2029, 1, 1).Ticks(), TimeSpan::FromHours(1).Ticks()});
        });
        {
            Play game(Play::Online(saves));
            game.ReachHome();
            game.Step(120);
            EXPECT_THAT(game.Errors(), IsEmpty());
        }
        const profile::Profile healed = saves.ReadProfile();
        EXPECT_EQ(healed.DailyMissionNextResetDateTime.Ticks(), DateTime(2026, 12, 1, 16, 0, 0).Ticks());
        EXPECT_GE(healed.DailyMissionLastResetTimeStamp, DateTime(2026, 11, 30, 16, 0, 0).ToUnixSeconds());
        EXPECT_LE(healed.DailyMissionLastResetTimeStamp, played.AddMinutes(5).ToUnixSeconds());
        const std::vector<std::string> introductions = IntroductionTrials(healed);
        ASSERT_THAT(introductions, SizeIs(1)) << introductionStartText;
        EXPECT_THAT(introductions[0], EndsWith(introductionStartText));
        const profile::TimerData* timer = healed.Timers->Find(TimerId);
        ASSERT_TRUE(timer);
        EXPECT_GE(timer->ServerTimeAsTicks, played.Ticks());
        EXPECT_LT(timer->ServerTimeAsTicks, played.AddMinutes(5).Ticks());
    }
}

} // namespace
} // namespace kestrel
