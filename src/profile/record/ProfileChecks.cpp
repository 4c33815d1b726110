/*
 * Finds amounts in a stored record that no play could have produced, and mends them.
 * ImpossibleInSnapshot only judges a run's snapshot and returns the reason as text;
 * MendImpossibleAmounts changes the record, logs each change, and uses that judgement to decide
 * whether the snapshot stays.
 */
#include "profile/record/ProfileChecks.h"

#include <cmath>

namespace kestrel::profile {
namespace {

std::string Amounts(const CoreRunData& run) {
    return fmt::format("time {}, score {}, coins {}, keys {}, xp {}, level {}", run.Time, run.Score, run.Coins,
                       run.Keys, run.XP, run.Level);
}

/// The game keeps one amount for each currency and would show only the first of two. The larger stays: a sum could
/// credit coins that a damaged file repeated but the player never had.
void MergeRepeatedCurrencies(std::vector<CurrencyPair>& wallet, const Log& logger) {
    for (auto pair = wallet.begin(); pair != wallet.end(); ++pair) {
        // No step in the loop header, because erase already returns the next entry. Only entries
        // after `pair` are erased, so `pair` stays valid.
        for (auto repeat = std::next(pair); repeat != wallet.end();) {
            if (repeat->DataTag != pair->DataTag) {
                ++repeat;
                continue;
            }
            const Count larger = std::max(pair->Count, repeat->Count);
            logger.Warning(fmt::format("Stored profile: wallet lists {} twice ({} and {}), read as {}", pair->DataTag,
                                       pair->Count, repeat->Count, larger));
            pair->Count = larger;
            repeat = wallet.erase(repeat);
        }
    }
}

} // namespace

std::optional<std::string> ImpossibleInSnapshot(const CoreRunData& run, const RunLimits& limits) {
    // Time is tested for being finite first: NaN compares false with everything and would slip
    // through the range tests below.
    if (!std::isfinite(run.Time) || run.Time < 0 || run.Score < 0 || run.Coins < 0 || run.Keys < 0 || run.XP < 0 ||
        run.Level < 0) {
        return fmt::format("impossible amounts ({})", Amounts(run));
    }
    if (run.Time > limits.LongestSeconds) {
        return fmt::format("a run of {} s, where a run lasts at most {} s", run.Time, limits.LongestSeconds);
    }
    const double seconds = run.Time;
    // Each row names a limit by member pointer, so one formula can read it from both AnyLength and
    // PerSecond. Level has no such limit and is only tested for being negative.
    const struct {
        std::string_view name;
        int amount;
        double RunLimits::Amounts::* most;
    } counts[] = {
        {"score", run.Score, &RunLimits::Amounts::Score},
        {"coins", run.Coins, &RunLimits::Amounts::Coins},
        {"keys", run.Keys, &RunLimits::Amounts::Keys},
        {"xp", run.XP, &RunLimits::Amounts::XP},
    };
    for (const auto& [name, amount, most] : counts) {
        // With 10 at once and 2.5 a second, 31 s allow 87.5: 87 passes, 88 is refused, and the
        // message gives 87. At 0 s the rate is left out, because an infinite rate times 0 is NaN,
        // and no amount compares greater than that.
        const double bound = limits.AnyLength.*most + (seconds > 0 ? limits.PerSecond.*most * seconds : 0);
        if (amount > bound) {
            return fmt::format("{} {} in {} s, where a run gathers at most {}", name, amount, run.Time,
                               std::floor(bound));
        }
    }
    return std::nullopt;
}

void MendImpossibleAmounts(Profile& profile, const Log& logger) {
    // Every whole number at the top of the record counts something, and none of them can go below zero in play.
    auto mendCount = [&](std::string_view key, auto& value) {
        // Describe passes fields of every type, and the comparison with 0 must compile only for
        // Count.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, Count>) {
            if (value < 0) {
                logger.Warning(fmt::format("Stored profile: {} was {}, read as 0", key, value));
                value = 0;
            }
        }
    };
    profile.Describe(mendCount);
    if (profile.Wallet) {
        // Merging comes first, so entries of -5 and 20 become 20 with one warning instead of two.
        MergeRepeatedCurrencies(*profile.Wallet, logger);
        for (CurrencyPair& pair : *profile.Wallet) {
            if (pair.Count < 0) {
                logger.Warning(
                    fmt::format("Stored profile: wallet count of {} was {}, read as 0", pair.DataTag, pair.Count));
                pair.Count = 0;
            }
        }
    }
    // Default limits are infinite, so only negative amounts and a time that is not finite are
    // caught here.
    if (const auto impossible = ImpossibleInSnapshot(profile.IncompleteRun, {})) {
        logger.Warning(fmt::format("Stored profile: incompleteRun holds {}, dropped uncredited", *impossible));
        // Resets Time to 0 as well, which means that there is no snapshot.
        profile.IncompleteRun = {};
    }
}

} // namespace kestrel::profile
