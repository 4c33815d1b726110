#include <gmock/gmock.h>

#include "core/json/KestrelJson.h"
#include "startup/lastgood/StartRecord.h"

namespace kestrel::startup {
namespace {

using namespace testing;

const BundleIdentity City{"city", "1111111111111111111111111111111111111111"};
const BundleIdentity CityFixed{"city", "2222222222222222222222222222222222222222"};
const BundleIdentity Harbor{"harbor", "3333333333333333333333333333333333333333"};
const GamedataIdentity Pin{"1.0.1", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"};
const GamedataIdentity NewPin{"1.0.2", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"};

/// The record after a start that reached home on `trusted`, as a later start reads it back from its file.
StartRecord Stored(const StartRecord& record) {
    std::vector<std::string> mended;
    StartRecord read = KestrelJson::DeserializeStored<StartRecord>(KestrelJson::Serialize(record), "test", mended);
    EXPECT_THAT(mended, IsEmpty());
    return read;
}

TEST(StartRecord, WhatIsNewSinceTheLastStartThatReachedHomeIsOnTrial) {
    const PlayedOn trusted{{City}, Pin};
    const struct {
        std::string_view Case;
        std::optional<PlayedOn> Trusted; ///< None: no start has reached home yet.
        PlayedOn Now;
        std::optional<PlayedOn> Trial;
        std::string Build = "build 1"; ///< The build of this start; the trusted start ran build 1.
    } cases[] = {
        {"nothing changed", trusted, trusted, std::nullopt},
        {"a bundle added", trusted, {{City, Harbor}, Pin}, PlayedOn{{Harbor}, std::nullopt}},
        {"a bundle changed", trusted, {{CityFixed}, Pin}, PlayedOn{{CityFixed}, std::nullopt}},
        {"the pin changed", trusted, {{City}, NewPin}, PlayedOn{{}, NewPin}},
        {"back on the package's set", trusted, {{City}, std::nullopt}, std::nullopt},
        {"a bundle that left the cache", trusted, {{}, Pin}, std::nullopt},
        {"a first start on the package alone", std::nullopt, {}, std::nullopt},
        {"a first start with a cache and a pin", std::nullopt, trusted, trusted},
        {"a new build of the game", trusted, trusted, trusted, "build 2"},
    };
    for (const auto& [name, before, now, trial, build] : cases) {
        StartRecord record;
        record.Open("build 1");
        if (before) {
            record.Reach(*before);
        }
        record = Stored(record);
        record.Open(build);
        EXPECT_THAT(record.TakeUnfinished(), Eq(PlayedOn{})) << name;
        record.Try(now);
        EXPECT_EQ(record.Trial, trial) << name;
        EXPECT_EQ(record.OnTrial(), trial.has_value()) << name;
    }
}

TEST(StartRecord, ReachingHomeTrustsWhatTheStartPlayedOn) {
    StartRecord record;
    record.Reach({{City}, Pin});
    record.Try({{City, Harbor}, std::nullopt});
    record.Try({{}, NewPin}); // the game data is known only once it is loaded
    EXPECT_EQ(record.Trial, (PlayedOn{{Harbor}, NewPin}));
    record.Reach({{City, Harbor}, NewPin});

    StartRecord next = Stored(record);
    EXPECT_FALSE(next.Trial);
    EXPECT_THAT(next.TakeUnfinished(), Eq(PlayedOn{}));
    next.Try({{City, Harbor}, NewPin});
    EXPECT_FALSE(next.OnTrial());
}

TEST(StartRecord, AStartThatFailsDropsEverythingItPlayedOnTrustedOrNot) {
    // A failed step and a start past its time end alike: what the start played on beyond the package, what it was
    // trying and what an earlier start had reached home with, is given to be dropped, and stays dropped.
    StartRecord record;
    record.Reach({{City}, Pin});
    record.Try({{City, Harbor}, NewPin});
    const PlayedOn dropped = record.Fail({{City, Harbor}, NewPin});
    EXPECT_THAT(dropped.Bundles, UnorderedElementsAre(City, Harbor));
    EXPECT_EQ(dropped.Gamedata, NewPin);

    StartRecord next = Stored(record);
    EXPECT_FALSE(next.Trial);
    EXPECT_EQ(next.Trusted, PlayedOn{}) << "the next start plays on the package";
    EXPECT_TRUE(next.IsDropped(City)) << "trusted before, and dropped all the same";
    EXPECT_TRUE(next.IsDropped(Harbor));
    EXPECT_TRUE(next.IsDropped(NewPin));
    EXPECT_FALSE(next.IsDropped(CityFixed)) << "a bundle with other bytes is tried anew";
    EXPECT_FALSE(next.IsDropped(Pin)) << "the failing start did not play on it";
    next.Try({});
    EXPECT_FALSE(next.OnTrial());
}

TEST(StartRecord, AKillIsNoFault) {
    // Stored as it was tried, and never cleared: the start neither reached home nor told of its failure. However many
    // times that happens, what it tried is tried again, and trusted once a start reaches home with it.
    StartRecord record;
    record.Reach({{City}, std::nullopt});
    for (int kill = 0; kill < 5; ++kill) {
        record.Try({{City, Harbor}, NewPin});
        record = Stored(record);
        EXPECT_EQ(record.TakeUnfinished(), (PlayedOn{{Harbor}, NewPin})) << "only what was new is given, kill " << kill;
        EXPECT_FALSE(record.Trial);
        EXPECT_FALSE(record.IsDropped(Harbor)) << kill;
        EXPECT_FALSE(record.IsDropped(NewPin)) << kill;
        EXPECT_EQ(record.Trusted, (PlayedOn{{City}, std::nullopt})) << "what was trusted stays trusted";
    }
    record.Try({{City, Harbor}, NewPin});
    record.Reach({{City, Harbor}, NewPin});
    StartRecord next = Stored(record);
    EXPECT_EQ(next.TakeUnfinished(), PlayedOn{});
    EXPECT_EQ(next.Trusted, (PlayedOn{{City, Harbor}, NewPin}));
    EXPECT_TRUE(next.DroppedBundles.empty());
    EXPECT_TRUE(next.DroppedGamedata.empty());
}

TEST(StartRecord, GameDataThatFailsToLoadIsDroppedAloneTrustedOrNot) {
    StartRecord onTrial;
    onTrial.Reach({{City}, std::nullopt});
    onTrial.Try({{City, Harbor}, NewPin});
    onTrial.FailGamedata(NewPin);
    EXPECT_EQ(onTrial.Trial, (PlayedOn{{Harbor}, std::nullopt})) << "the bundles stay on trial";
    EXPECT_EQ(onTrial.Trusted, (PlayedOn{{City}, std::nullopt}));
    EXPECT_TRUE(onTrial.IsDropped(NewPin));
    EXPECT_FALSE(onTrial.IsDropped(Harbor));

    StartRecord trusted;
    trusted.Reach({{City}, Pin});
    trusted.FailGamedata(Pin);
    trusted = Stored(trusted);
    EXPECT_EQ(trusted.Trusted, (PlayedOn{{City}, std::nullopt})) << "the bundle stays trusted";
    EXPECT_TRUE(trusted.IsDropped(Pin));
    EXPECT_FALSE(trusted.IsDropped(City));
}

TEST(StartRecord, ADistrustedBundleIsDroppedAloneTrustedOrNot) {
    StartRecord record;
    record.Reach({{City, Harbor}, Pin});
    record.Try({{City, Harbor, CityFixed}, Pin});
    record.Distrust(Harbor);
    record.Distrust(CityFixed);
    record = Stored(record);
    EXPECT_EQ(record.Trusted, (PlayedOn{{City}, Pin}));
    EXPECT_FALSE(record.Trial) << "nothing else was on trial";
    EXPECT_TRUE(record.IsDropped(Harbor));
    EXPECT_TRUE(record.IsDropped(CityFixed));
    EXPECT_FALSE(record.IsDropped(City));
    EXPECT_FALSE(record.IsDropped(Pin));
}

TEST(StartRecord, RemembersTheLatestDroppedOnly) {
    StartRecord record;
    for (std::size_t i = 0; i < StartRecord::DroppedKept + 3; ++i) {
        record.Try({{{"b", std::to_string(i)}}, std::nullopt});
        std::ignore = record.Fail({});
    }
    ASSERT_EQ(record.DroppedBundles.size(), StartRecord::DroppedKept);
    EXPECT_FALSE(record.IsDropped(BundleIdentity{"b", "0"}));
    EXPECT_TRUE(record.IsDropped(BundleIdentity{"b", std::to_string(StartRecord::DroppedKept + 2)}));
}

TEST(StartRecord, AFieldThatCannotBeReadReadsAsItsDefaultAndTheRestIsKept) {
    std::vector<std::string> mended;
    const auto record = KestrelJson::DeserializeStored<StartRecord>(
        R"({"trusted":{"bundles":[{"name":"city","hash":"11"}],"gamedata":7},"trial":"x","droppedBundles":[]})", "test",
        mended);
    EXPECT_EQ(record.Trusted.Bundles, (std::vector<BundleIdentity>{{"city", "11"}}));
    EXPECT_FALSE(record.Trusted.Gamedata);
    EXPECT_FALSE(record.Trial);
    EXPECT_THAT(mended, SizeIs(2));
}

TEST(PlayedOn, NamesWhatItHolds) {
    EXPECT_EQ((PlayedOn{{City, Harbor}, Pin}).Text(),
              "the content bundle city (11111111), the content bundle harbor (33333333) and the pinned game data 1.0.1 "
              "(aaaaaaaa)");
    EXPECT_EQ((PlayedOn{{}, Pin}).Text(), "the pinned game data 1.0.1 (aaaaaaaa)");
}

} // namespace
} // namespace kestrel::startup
