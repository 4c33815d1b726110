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
    // In the wallet before the run, picked up on the way to the first train, and revives paid with keys.
    const struct {
        int Wallet;
        int PickedUp;
        int Revives;
    } cases[] = {{0, 1, 1}, {0, 2, 1}, {1, 1, 1}, {0, 3, 2}, {1, 4, 2}};
    for (const auto& [wallet, pickedUp, revives] : cases) {
        SCOPED_TRACE(fmt::format("{} in the wallet, {} picked up, {} revives", wallet, pickedUp, revives));
        SaveFolder saves;
        saves.WriteVeteran(
            [&](profile::Profile& veteran) { veteran.Wallet = {{{DataTags::Currencies::Key, wallet}}}; });
        FixtureTrack track;
        for (int key = 0; key < pickedUp; ++key) {
            track.Pieces.push_back({"Pickup", fmt::format(R"("tag": "PickupKey", "z": {}, "lane": 0)", 12 + 4 * key)});
        }
        track.Pieces.push_back(TrackPiece::Train(40));
        track.Pieces.push_back(TrackPiece::Train(140));
        int left = wallet + pickedUp;
        {
            FixtureRun play(saves, track);
            for (int revive = 0; revive < revives; ++revive) {
                play.Reach("ScreenRevive");
                if (revive == 0) {
                    ASSERT_EQ(play.Shared().Run.Keys, pickedUp) << "the keys were not picked up";
                }
                play.Press("reviveWithKeysButton");
                ASSERT_TRUE(play.RunsOn()) << "revive " << revive + 1 << " was refused";
                const int now = play.Shared().Profile->CurrencyProfile().Keys() + play.Shared().Run.Keys;
                EXPECT_LT(now, left) << "revive " << revive + 1 << " was free";
                left = now;
                EXPECT_GE(StoredKeys(saves), 0) << "a count stored below none";
            }
            // The first revive costs one key.
            EXPECT_TRUE(revives > 1 || left == wallet + pickedUp - 1) << left;
        } // The game ends with the run in play, as a kill would leave it.
        Play next(saves);
        next.ReachHome();
        EXPECT_LE(next.Shared().Profile->CurrencyProfile().Keys(), left)
            << "the keys that paid for a revive were credited again";
        EXPECT_GE(StoredKeys(saves), 0);
    }
}

} // namespace
} // namespace kestrel
