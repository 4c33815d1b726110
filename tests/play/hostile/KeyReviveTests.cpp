#include <gtest/gtest.h>

#include "gamedata/DataTags.h"
#include "play/support/FixtureRun.h"

// A revive paid with keys that the rider picked up in the same run pays with what they are: the stored wallet never
// holds fewer than none, and the next start does not credit them again, so that no revive is free.

namespace kestrel {
namespace {

int StoredKeys(const SaveFolder& saves) {
    const profile::Profile stored = saves.ReadProfile();
    if (!stored.Wallet) {
        return 0;
    }
    const auto keys = std::ranges::find(*stored.Wallet, DataTags::Currencies::Key, &profile::CurrencyPair::DataTag);
    return keys == stored.Wallet->end() ? 0 : keys->Count.Value();
}

TEST(KeyRevive, KeysPickedUpInTheRunPayAsWhatTheyAreAndAreNotCreditedAgain) {
    // In the wallet before the run, and picked up on the way to the train.
    const struct {
        int Wallet;
        int PickedUp;
    } cases[] = {{0, 1}, {0, 2}, {1, 1}};
    for (const auto& [wallet, pickedUp] : cases) {
        SCOPED_TRACE(fmt::format("{} in the wallet, {} picked up", wallet, pickedUp));
        SaveFolder saves;
        saves.WriteVeteran(
            [&](profile::Profile& veteran) { veteran.Wallet = {{{DataTags::Currencies::Key, wallet}}}; });
        FixtureTrack track;
        for (int key = 0; key < pickedUp; ++key) {
            track.Pieces.push_back({"Pickup", fmt::format(R"("tag": "PickupKey", "z": {}, "lane": 0)", 12 + 4 * key)});
        }
        track.Pieces.push_back(TrackPiece::Train(40));
        {
            FixtureRun play(saves, track);
            play.Reach("ScreenRevive");
            ASSERT_EQ(play.Shared().Run.Keys, pickedUp) << "the keys were not picked up";
            play.Press("reviveWithKeysButton");
            ASSERT_TRUE(play.RunsOn()) << "the revive was refused";
            // The first revive costs one key; what is stored now is all that the player has.
            EXPECT_EQ(play.Shared().Profile->CurrencyProfile().Keys() + play.Shared().Run.Keys, wallet + pickedUp - 1);
            EXPECT_GE(StoredKeys(saves), 0) << "a count stored below none";
        } // The game ends with the run in play, as a kill would leave it.
        Play next(saves);
        next.ReachHome();
        EXPECT_LE(next.Shared().Profile->CurrencyProfile().Keys(), wallet + pickedUp - 1)
            << "the revive was free: the keys that paid for it were credited again";
        EXPECT_GE(StoredKeys(saves), 0);
    }
}

} // namespace
} // namespace kestrel
