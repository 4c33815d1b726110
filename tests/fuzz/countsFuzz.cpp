// The arithmetic of the counts that the profile stores, driven at their limits. Each line of the input is one change
// that the game makes, "coins 2147483000" or "snapshot 30 1000 2 500 40"; every count must then be what a whole-number
// model of it says: an addition stops at the largest value, spending stops at zero, and nothing wraps, before and
// after the profile is written and read again. A snapshot is credited whole when a run could have gathered it and not
// at all otherwise.
#include "FuzzFaults.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"

#include <charconv>
#include <sstream>

using namespace kestrel;
using fuzz::Fault;
using profile::PlayerProfile;

namespace {

// Held in 64 bits, so sums and clamps against it are done without narrowing back to int.
constexpr std::int64_t Most = std::numeric_limits<int>::max();
namespace Tag = DataTags::Currencies;

/// The counts as unbounded numbers, held to the rule by hand.
struct Model {
    // These starting values must equal what an empty profile holds, the 5 keys included, because
    // the first line of input is already followed by a full comparison.
    std::int64_t Coins = 0, Keys = 5, Xp = 0, Runs = 0, TrialRuns = 0, BoardActivations = 0;

    // The count is between 0 and Most and the change is within int, so the 64-bit sum cannot
    // overflow before it is clamped. For example 2147483000 + 1000 gives 2147483647, and 5 keys
    // less 8 give 0.
    static std::int64_t Added(std::int64_t count, std::int64_t added) {
        return std::clamp<std::int64_t>(count + added, 0, Most);
    }
};

// A word that is no number, or is too large for 64 bits, is dropped and not read as 0, so the
// numbers after it move one place forward.
std::vector<std::int64_t> Numbers(std::istringstream& line) {
    std::vector<std::int64_t> numbers;
    std::string word;
    while (line >> word) {
        std::int64_t value = 0;
        // The end of the parse is not compared with the end of the word, so "12x" counts as 12.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error == std::errc()) {
            // Clamping here is what makes the later casts to int lossless: 3000000000 becomes
            // 2147483647.
            numbers.push_back(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), Most));
        }
    }
    return numbers;
}

/// A run's figures from the line, each at least 0 as a run's are.
profile::CoreRunData RunOf(const std::vector<std::int64_t>& numbers) {
    // A figure that the line leaves out is 0, as is a negative one.
    const auto at = [&](std::size_t index) {
        return index < numbers.size() ? static_cast<int>(std::max<std::int64_t>(numbers[index], 0)) : 0;
    };
    return {.Time = static_cast<float>(at(0)), .Score = at(1), .Coins = at(2), .Keys = at(3), .XP = at(4)};
}

// The loop below fills this by position, so the order of the fields matters: the ninth value given
// must land in BoardActivatedTimes.
struct Run {
    float Time = 0;
    int Score = 0, Coins = 0, Keys = 0, XP = 0, TutorialStep = 0, BouncedTimes = 0, StompedTimes = 0,
        BoardActivatedTimes = 0;
};

// The held ints are widened to 64 bits by the pairs, so they are compared exactly. `when` goes
// into the fault to tell which step broke the rule.
void Compare(std::string_view when, PlayerProfile& profile, const Model& model, std::string_view input) {
    const auto& progression = profile.ProgressionProfile();
    const std::pair<std::int64_t, std::int64_t> counts[] = {
        {profile.CurrencyProfile().Coins(), model.Coins},
        {profile.CurrencyProfile().Keys(), model.Keys},
        {progression.XP(), model.Xp},
        {progression.Runs(), model.Runs},
        {progression.TrialRuns(), model.TrialRuns},
        {progression.BoardActivatedTimes(), model.BoardActivations},
    };
    for (const auto& [held, expected] : counts) {
        if (held != expected) {
            Fault(fmt::format("{}: a count is {} where it should be {}", when, held, expected), input);
        }
    }
}

// Both numbers must already be within int, as Numbers leaves them; even the product of two lowest
// ints, 2 to the power of 62, then fits in 64 bits. The exact result is clamped to the range of
// int, not at zero as in Model: -2147483648 minus 1 must stay -2147483648.
void CheckArithmetic(std::int64_t a, std::int64_t b, std::string_view input) {
    const auto held = [](std::int64_t exact) {
        return std::clamp<std::int64_t>(exact, std::numeric_limits<int>::min(), Most);
    };
    const int x = static_cast<int>(a);
    const int y = static_cast<int>(b);
    if (SaturatingSum(x, y) != held(a + b) || SaturatingDifference(x, y) != held(a - b) ||
        SaturatingProduct(x, y) != held(a * b)) {
        Fault(fmt::format("the arithmetic of {} and {} is not held at the ends", a, b), input);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Limits that a run of a second can reach: 50 coins, 2 keys, 400 points and 3 experience, besides 100 coins, 10
    // keys, 1000 points and 20 experience at once; no run lasts beyond an hour.
    profile::RunLimits limits;
    limits.LongestSeconds = 3600;
    limits.PerSecond = {.Score = 400, .Coins = 50, .Keys = 2, .XP = 3};
    limits.AnyLength = {.Score = 1000, .Coins = 100, .Keys = 10, .XP = 20};

    // One profile and one model live through the whole input, so that lines build on each other
    // and can push a count to its limit and back.
    PlayerProfile profile(profile::Profile::Empty());
    Model model;
    std::istringstream lines{std::string(input)};
    std::string text;
    // Lines after the 200th are ignored, which bounds the work of one input.
    for (int count = 0; count < 200 && std::getline(lines, text); ++count) {
        std::istringstream line(text);
        std::string operation;
        line >> operation;
        const std::vector<std::int64_t> numbers = Numbers(line);
        // A line without numbers acts as an amount of 0, so "coins" alone grants nothing.
        const std::int64_t first = numbers.empty() ? 0 : numbers.front();
        const int amount = static_cast<int>(first);
        // The pairs are checked whatever the operation is, even one that matches no branch below.
        for (std::size_t index = 1; index < numbers.size(); ++index) {
            CheckArithmetic(first, numbers[index], input);
        }
        auto& progression = profile.ProgressionProfile();
        // The casts to void give both arms of the conditional one type. The lowest int has no
        // positive counterpart, so the amount is raised to -2147483647 before its sign is turned:
        // "coins -2147483648" spends 2147483647.
        if (operation == "coins") {
            // A grant adds; a price is spent.
            amount >= 0 ? void(profile.CurrencyProfile().SetOrAddCurrency(Tag::Coin, amount, true))
                        : void(profile.ShopProfile().SpendCurrency(
                              Tag::Coin, *engine::Cost::Of(-std::max(amount, -static_cast<int>(Most)))));
            model.Coins = Model::Added(model.Coins, std::max<std::int64_t>(first, -Most));
        } else if (operation == "keys") {
            // Keys are granted through the shop profile where coins went through the currency
            // profile, so both ways of adding are driven.
            amount >= 0 ? void(profile.ShopProfile().AddCurrency(Tag::Key, amount))
                        : void(profile.ShopProfile().SpendCurrency(
                              Tag::Key, *engine::Cost::Of(-std::max(amount, -static_cast<int>(Most)))));
            model.Keys = Model::Added(model.Keys, std::max<std::int64_t>(first, -Most));
        } else if (operation == "xp" && amount >= 0) {
            // A negative "xp" matches no branch and changes neither side.
            progression.AddXp(amount, profile::XpSource::Game);
            model.Xp = Model::Added(model.Xp, first);
        } else if (operation == "run" || operation == "trial") {
            const profile::CoreRunData core = RunOf(numbers);
            // The score is passed a second time as the board activations, which lets the input
            // drive that count to its limit too.
            const Run run{core.Time, core.Score, core.Coins, core.Keys, core.XP, 0, 0, 0, core.Score};
            operation == "run" ? progression.UpdateFromRun(run, true) : progression.UpdateFromTrialRun(run);
            // Experience is left out of the model here: a finished run or trial must not move
            // XP(), while a credited snapshot does.
            std::int64_t& runs = operation == "run" ? model.Runs : model.TrialRuns;
            runs = Model::Added(runs, 1);
            model.Coins = Model::Added(model.Coins, run.Coins);
            model.Keys = Model::Added(model.Keys, run.Keys);
            model.BoardActivations = Model::Added(model.BoardActivations, run.BoardActivatedTimes);
        } else if (operation == "snapshot") {
            const profile::CoreRunData core = RunOf(numbers);
            // With false the run is only kept as a snapshot, and no count may move until
            // AddIncompleteRun.
            progression.UpdateFromRun(Run{core.Time, core.Score, core.Coins, core.Keys, core.XP}, false);
            const auto within = [&](int held, double perSecond, double anyLength) {
                return held <= anyLength + perSecond * core.Time;
            };
            // One figure out of reach refuses the whole snapshot. "snapshot 30 1000 2 500 40"
            // claims 500 keys, but 30 seconds allow 10 + 2 * 30 = 70, so its 2 coins are not
            // credited either.
            const bool possible = core.Time <= limits.LongestSeconds &&
                                  within(core.Score, limits.PerSecond.Score, limits.AnyLength.Score) &&
                                  within(core.Coins, limits.PerSecond.Coins, limits.AnyLength.Coins) &&
                                  within(core.Keys, limits.PerSecond.Keys, limits.AnyLength.Keys) &&
                                  within(core.XP, limits.PerSecond.XP, limits.AnyLength.XP);
            progression.AddIncompleteRun(limits);
            // A time of 0 means that there is no snapshot, so no run is counted even though its
            // figures may be within the limits.
            if (possible && core.Time > 0) {
                model.Runs = Model::Added(model.Runs, 1);
                model.Coins = Model::Added(model.Coins, core.Coins);
                model.Keys = Model::Added(model.Keys, core.Keys);
                model.Xp = Model::Added(model.Xp, core.XP);
            }
            // The snapshot must go whether it was credited or refused; one left behind could be
            // credited again at the next call.
            if (profile.AsProfile().IncompleteRun.Time != 0) {
                Fault("a snapshot outlives its crediting", input);
            }
        }
        Compare(text, profile, model, input);
    }
    // A count that is right in memory can still be lost in the text, so the same model is held
    // against a profile read from what was written.
    PlayerProfile read(profile::Profile::FromText(profile.AsProfile().ToText()));
    Compare("as the next start reads it", read, model, input);
    return 0;
}
