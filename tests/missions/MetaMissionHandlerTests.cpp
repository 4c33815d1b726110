#include "gamedata/DataTags.h"
#include "missions/NullMissionsServices.h"
#include "missions/meta/MetaMissionHandlersService.h"
#include "profile/level/PlayerLevelService.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::missions {
namespace {

using gamedata::MetaMissionData;
using gamedata::MetaMissionType;
using testing::ElementsAre;
namespace Riders = DataTags::Character;

/// A meta family that notes every change that it is asked for.
struct RecordingMeta : NullMissionsService<IMetaMissionsService> {
    struct Call {
        std::string Kind;
        DataTag Id;
        int Progress;
        bool Write;
        // Lets a matcher compare whole calls, including the kind and the write flag.
        bool operator==(const Call&) const = default;
    };
    void AddMissionProgress(DataTag id, int progress, bool write) override {
        Calls.push_back({"add", id, progress, write});
    }
    void SetMissionProgress(DataTag id, int progress, bool write) override {
        Calls.push_back({"set", id, progress, write});
    }
    std::vector<Call> Calls;
};

// Only PlayerProfile does any work; loading, writing and resetting have no effect. Live is
// reachable by the tests, so they can change levels after a handler was added.
struct ProfileInMemory : profile::IProfileService {
    profile::PlayerProfile& PlayerProfile() const override { return *Live; }
    Task<profile::ProfileInitialization> LoadOrInitialize(CancellationToken) override { return {}; }
    Task<> WriteAsync(CancellationToken) override { return {}; }
    void Write() override {}
    void WriteIfDirty() override {}
    void Reset() override {}
    Task<> Reset(CancellationToken) override { return {}; }
    std::shared_ptr<profile::PlayerProfile> Live = profile::PlayerProfile::Empty();
};

// Only LevelIndex carries information. It counts from zero, so an Index of 9 stands for level 10.
struct AtLevel : profile::IPlayerLevelService {
    int XP() const override { return 0; }
    int LevelIndex() const override { return Index; }
    int MaxProgression() const override { return 0; }
    void SetXp(int) override {}
    void AddXp(int, profile::XpSource) override {}
    void SetLevel(int) override {}
    void LevelUp(int) override {}
    void UpdateLevel() override {}
    int GetXpRemainingToNextLevel() const override { return 0; }
    int GetXpRequirementForNextLevel() const override { return 0; }
    bool HasPendingLevelUp() const override { return false; }
    int GetProgressRequiredFor(int) const override { return 0; }
    NextLevel CalculateNextLevel(int, int) const override { return {}; }
    int Index = 0;
};

// All handlers in a test share this id, so the recorded calls tell them apart by kind, amount and
// order only.
constexpr DataTag Mission(7), Entry = DataTags::UnlockEntries::DailyMissions;

class MetaHandlers : public testing::Test {
protected:
    // An entry without further conditions counts as unlocked, so missions start out able to
    // progress.
    MetaHandlers() { unlocks.UnlockEntries.push_back({.Name = Entry}); }

    // The id and type are set before fill runs, so fill adds just the tags a case needs. The data
    // is a local that ends with this call, while events arrive later, so a handler has to keep its
    // own copy of what it compares.
    bool Add(MetaMissionType type, auto&& fill) {
        MetaMissionData data;
        data.MissionId = Mission;
        data.Type = type;
        fill(data);
        return handlers.TryAddHandler(data, meta, Entry);
    }
    // Leaves the tags at their defaults, which is also how the missing tag cases are made.
    bool Add(MetaMissionType type) {
        return Add(type, [](MetaMissionData&) {});
    }
    // Returns the amounts in call order and checks each write flag on the way. It drops the kind
    // of call, so tests that expect settings compare the calls themselves.
    [[nodiscard]] std::vector<int> Added() const {
        std::vector<int> amounts;
        for (const auto& call : meta.Calls) {
            EXPECT_TRUE(call.Write) << "every counted event writes";
            amounts.push_back(call.Progress);
        }
        return amounts;
    }

    TestRuntime game;
    core::MetaEventBus bus;
    ProfileInMemory profiles;
    economy::UnlocksCollectionConfig unlocks;
    AtLevel levels;
    RecordingMeta meta;
    // Declared last because it is built from the members above, and so it is also destroyed before
    // them.
    MetaMissionHandlersService handlers{bus, profiles, unlocks, levels};
};

TEST_F(MetaHandlers, CurrencySpendingCountsOnlyItsCurrencyAndOnlyWhileUnlocked) {
    ASSERT_TRUE(Add(MetaMissionType::Use_Currency,
                    [](MetaMissionData& data) { data.CurrencyTag = DataTags::Currencies::Coin; }));
    bus.Raise(core::CurrencySpentEvent{.CurrencyTag = DataTags::Currencies::Coin, .Amount = 250});
    bus.Raise(core::CurrencySpentEvent{.CurrencyTag = DataTags::Currencies::Key, .Amount = 3});
    // A copy, so that the same entries can be put back after the locked event.
    const auto unlocked = unlocks.UnlockEntries;
    unlocks.UnlockEntries.clear();
    bus.Raise(core::CurrencySpentEvent{.CurrencyTag = DataTags::Currencies::Coin, .Amount = 40});
    // Unlocking again raises no event, so an extra 40 in the result could only be spending
    // remembered from the locked time.
    unlocks.UnlockEntries = unlocked;
    EXPECT_THAT(Added(), ElementsAre(250)) << "spending while locked is lost, not kept for later";
}

TEST_F(MetaHandlers, RiderUpgradesCountButBoardUpgradesDoNot) {
    ASSERT_TRUE(Add(MetaMissionType::Upgrade_Times));
    ASSERT_TRUE(Add(MetaMissionType::Upgrade_Times, [](MetaMissionData& data) { data.RiderTag = Riders::Ilko; }));
    // Neither mission reacts to the board. Ilko's upgrade then counts for both and Abrin's for the
    // one without a rider, which makes three additions of 1; the level reached is not what gets
    // added.
    bus.Raise(core::UpgradeEvent{.Datatag = DataTags::Boards::Default, .Level = 2});
    bus.Raise(core::UpgradeEvent{.Datatag = Riders::Ilko, .Level = 2});
    bus.Raise(core::UpgradeEvent{.Datatag = Riders::Abrin, .Level = 3});
    EXPECT_THAT(Added(), ElementsAre(1, 1, 1)) << "both for Ilko, the one without a rider for Abrin";
}

TEST_F(MetaHandlers, LevelMissionsStartAtWhatThePlayerHas) {
    profiles.Live->RidersProfile().SetRiderLevel(Riders::Ilko, 4);
    levels.Index = 9;
    // Adding the handler sets progress at once, from the stored rider level 4. The player level
    // mission does the same with index 9 plus one, giving 10.
    ASSERT_TRUE(Add(MetaMissionType::Upgrade_ToLevel, [](MetaMissionData& data) { data.RiderTag = Riders::Ilko; }));
    ASSERT_TRUE(Add(MetaMissionType::Reach_Level));
    unlocks.UnlockEntries.clear(); // setting a level needs no unlock
    // The profile changes before the event is raised, so both agree on level 5.
    profiles.Live->RidersProfile().SetRiderLevel(Riders::Ilko, 5);
    bus.Raise(core::UpgradeEvent{.Datatag = Riders::Ilko, .Level = 5});
    // Abrin's level 8 is ignored, as the mission names Ilko; the four expected calls are 4, 10, 5
    // and 11.
    bus.Raise(core::UpgradeEvent{.Datatag = Riders::Abrin, .Level = 8});
    bus.Raise(core::LevelReachedEvent{.LevelReached = 11});
    EXPECT_THAT(meta.Calls,
                ElementsAre(RecordingMeta::Call{"set", Mission, 4, true}, RecordingMeta::Call{"set", Mission, 10, true},
                            RecordingMeta::Call{"set", Mission, 5, true},
                            RecordingMeta::Call{"set", Mission, 11, true}));
}

TEST_F(MetaHandlers, ProductsAndDailyMissionsCountOnePerEvent) {
    const DataTag product(55);
    ASSERT_TRUE(Add(MetaMissionType::Buy_Product, [&](MetaMissionData& data) { data.ProductTag = product; }));
    ASSERT_TRUE(Add(MetaMissionType::Complete_DailyMissions));
    bus.Raise(core::ProductBoughtEvent{.ProductDataTag = product});
    // A different product, so only the purchase of 55 counts. Together with the two daily
    // completions that makes three additions.
    bus.Raise(core::ProductBoughtEvent{.ProductDataTag = DataTag(56)});
    bus.Raise(core::DailyMissionCompletedEvent{});
    bus.Raise(core::DailyMissionCompletedEvent{});
    EXPECT_THAT(Added(), ElementsAre(1, 1, 1));
}

TEST_F(MetaHandlers, ClearedHandlersHearNothing) {
    ASSERT_TRUE(Add(MetaMissionType::Complete_DailyMissions));
    ASSERT_TRUE(Add(MetaMissionType::Buy_Product, [](MetaMissionData& data) { data.ProductTag = DataTag(55); }));
    handlers.ClearHandlers();
    EXPECT_EQ(handlers.HandlerCount(), 0);
    // Both events match a mission added above, so silence here can only come from the clearing.
    bus.Raise(core::DailyMissionCompletedEvent{});
    bus.Raise(core::ProductBoughtEvent{.ProductDataTag = DataTag(55)});
    EXPECT_TRUE(meta.Calls.empty());
}

TEST_F(MetaHandlers, MissingTagsWarnAndAnUnknownTypeIsRefused) {
    // A missing tag gives a warning but the handler is still added, hence the true result and the
    // count of 3 below.
    EXPECT_TRUE(Add(MetaMissionType::Use_Currency));
    EXPECT_TRUE(Add(MetaMissionType::Buy_Product));
    EXPECT_TRUE(Add(MetaMissionType::Upgrade_ToLevel));
    // Cast from a number because no handler exists for this type. It is refused with an error and
    // leaves the count unchanged.
    EXPECT_FALSE(Add(static_cast<MetaMissionType>(7)));
    EXPECT_EQ(handlers.HandlerCount(), 3);
    EXPECT_TRUE(meta.Calls.empty()) << "a level mission without a rider skips its first setting";
    EXPECT_THAT(game.Errors(), ElementsAre(testing::HasSubstr("Mission Handler not set for 7")));
    // Checks that the three warnings are among the lines and allows others.
    EXPECT_THAT(game.Lines(),
                testing::IsSupersetOf({testing::HasSubstr("Missing currency datatag for UseCurrencyMission 7"),
                                       testing::HasSubstr("Missing product datatag for BuyProductMission 7"),
                                       testing::HasSubstr("Missing rider tag for UpgradeToLevelMission 7")}));
}

} // namespace
} // namespace kestrel::missions
