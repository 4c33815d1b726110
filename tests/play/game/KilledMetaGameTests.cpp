// The meta-game played at random and killed at random moments, again and again on one data folder: every profile that
// reaches the disk, and every start on it, must keep what was earned, paid for and claimed, and pay nothing twice.
#include "drive/Commands.h"
#include "engine/base/Files.h"
#include "engine/base/Random.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"
#include "gamedata/records/Rewards.h"
#include "gamedata/records/Shops.h"
#include "play/support/Play.h"
#include "play/support/RandomPlayer.h"

#include <gmock/gmock.h>

#include <csignal>
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {
namespace {

/// Told of every file that a rename has put in place, in the process that sets it.
std::function<void(std::string_view)> Renamed;

} // namespace
} // namespace kestrel

/// Stands in for the C library's, so that the test sees every save of the profile as it lands, several in one frame
/// among them: the game replaces the file by a rename.
extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto next = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    const int result = next(from, to);
    if (result == 0 && kestrel::Renamed) {
        kestrel::Renamed(to);
    }
    return result;
}

namespace kestrel {
namespace {

/// The kills of the test below; KESTREL_KILLS asks for the long form.
int Kills() {
    const char* kills = std::getenv("KESTREL_KILLS");
    return kills ? std::atoi(kills) : 12;
}

/// Picks the moments of the kills and the players' seeds; KESTREL_KILLS_SEED plays another series.
int KillsSeed() {
    const char* seed = std::getenv("KESTREL_KILLS_SEED");
    return seed ? std::atoi(seed) : 0;
}

/// What a stored profile holds of value: what may be spent, what only grows, and what is paid once.
struct Holdings {
    std::map<std::string, int> Wallet; ///< Currencies, and the trials' tickets.
    std::map<std::string, int> Owned;  ///< Unlocks, levels, purchases and tickets used: none ever goes down.
    std::set<std::string> Claims;      ///< Each reward that has been paid.
    std::set<std::string> Timers;      ///< The cooldowns under way, which end by themselves.
    int GiftRound = 0;                 ///< Which set of the day's gifts is on offer; a new set has none claimed.
    int Credited = 0;                  ///< Runs and trial runs whose takings were paid.
    profile::CoreRunData Pending;      ///< A run not credited yet.
};

/// An absent collection reads as empty.
template <class T>
const T& Items(const std::optional<T>& stored) {
    static const T empty;
    return stored ? *stored : empty;
}

Holdings HoldingsOf(const profile::Profile& profile) {
    Holdings held;
    for (const profile::CurrencyPair& pair : Items(profile.Wallet)) {
        held.Wallet[DataTags::NameOf(pair.DataTag)] += pair.Count;
    }
    for (const auto& rider : Items(profile.RiderProfiles)) {
        if (rider) {
            held.Owned["rider " + DataTags::NameOf(rider->Id)] = rider->IsUnlocked;
            held.Owned["rider level " + DataTags::NameOf(rider->Id)] = rider->Level;
        }
    }
    for (const auto& board : Items(profile.BoardProfiles)) {
        if (board) {
            held.Owned["board " + DataTags::NameOf(board->Id)] = board->IsUnlocked;
            held.Owned["board level " + DataTags::NameOf(board->Id)] = board->Level;
        }
    }
    for (const auto& district : Items(profile.DistrictProfiles)) {
        if (district) {
            held.Owned["district " + DataTags::NameOf(district->Id)] = district->IsUnlocked;
        }
    }
    for (const auto& star : Items(profile.SecretStarProfiles)) {
        if (star) {
            held.Owned["star " + DataTags::NameOf(star->Id)] = star->WasSeen;
        }
    }
    for (const auto& [item, count] : Items(profile.IncrementalPurchases)) {
        held.Owned[fmt::format("purchase {}", item)] = count;
    }
    held.Owned["starter pack"] = profile.HasPurchasedStarterPack;
    held.Owned["premium pass"] = profile.SeasonPass.HasPremiumPass;
    held.Owned["mission slots"] = profile.AdditionalUnlockedMissionSlots;
    held.Owned["run bonus"] = profile.GlobalRunBonus;
    held.Owned["level"] = profile.Level;
    for (const auto& ladder : Items(profile.RiderLaddersClaimed)) {
        for (const std::string& reward : ladder ? Items(ladder->LadderClaimedRewards) : std::vector<std::string>{}) {
            held.Claims.insert(fmt::format("rider ladder {} {}", DataTags::NameOf(ladder->Id), reward));
        }
    }
    for (const std::string& reward : Items(profile.PlayerLadderClaimed)) {
        held.Claims.insert("player ladder " + reward);
    }
    for (const std::string& reward : Items(profile.SeasonPass.ClaimedRewards)) {
        held.Claims.insert("season " + reward);
    }
    for (const auto* missions : {&profile.DailyMissions, &profile.MainlineMissions}) {
        for (const auto& [id, mission] : Items(*missions)) {
            if (mission.IsClaimed) {
                held.Claims.insert("mission " + DataTags::NameOf(id));
            }
        }
    }
    for (std::uint32_t set = 0;
         set < profile.CurrentMainlineMissionSetIndex + profile.IsCurrentMainlineMissionSetClaimed; ++set) {
        held.Claims.insert(fmt::format("mission set {}", set));
    }
    for (const auto& [id, trial] : Items(profile.Trials)) {
        for (const std::string& reward : Items(trial.RewardsClaimed)) {
            held.Claims.insert(fmt::format("trial {} {}", id, reward));
        }
        const std::vector<Count> tickets = Items(trial.Tickets);
        const std::vector<Count> used = Items(trial.TicketsUsed);
        for (std::size_t rider = 0; rider < tickets.size(); ++rider) {
            held.Wallet[fmt::format("tickets {} {}", id, rider)] = tickets[rider];
        }
        for (std::size_t rider = 0; rider < used.size(); ++rider) {
            held.Owned[fmt::format("tickets used {} {}", id, rider)] = used[rider];
        }
        const std::vector<bool> adverts = Items(trial.WatchedAds);
        for (std::size_t rider = 0; rider < adverts.size(); ++rider) {
            held.Owned[fmt::format("trial advert {} {}", id, rider)] = adverts[rider];
        }
    }
    const std::vector<profile::DailyAdReward> gifts = Items(profile.DailyAdRewards);
    for (std::size_t gift = 0; gift < gifts.size(); ++gift) {
        if (gifts[gift].Claimed) {
            held.Claims.insert(fmt::format("gift {} of set {}", gift, profile.DailyAdRewardsRefreshAmount));
        }
    }
    for (const auto& [id, timer] : Items(profile.Timers)) {
        held.Timers.insert(fmt::format("{} {}", id, timer.ServerTimeAsTicks));
    }
    held.GiftRound = profile.DailyAdRewardsRefreshAmount;
    held.Credited = profile.Runs + profile.TrialRuns;
    held.Pending = profile.IncompleteRun;
    return held;
}

/// The kinds of change seen, for the record of what the random player reached.
std::set<std::string> Kinds(const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
    std::set<std::string> kinds;
    for (const auto& [name, count] : after) {
        const auto old = before.find(name);
        if (count > (old == before.end() ? 0 : old->second)) {
            kinds.insert(name.substr(0, name.find_first_of(" ^")));
        }
    }
    return kinds;
}

/// The coins that a box sold for coins can leave on top of its price, from the least to the most: a jackpot of coins
/// outweighs the price. The profile keeps no trace of a box bought, so its save shows only the coins that it netted.
using CoinProfit = std::pair<int, int>;

std::vector<CoinProfit> BoxCoinProfits() {
    const std::filesystem::path gamedata = BinFolder() / "package/pylon/gamedata";
    const auto boxes = GamedataJson::Deserialize<MysteryBoxCollection>(ReadFile(gamedata / "mysterybox.json"));
    const auto shop = GamedataJson::Deserialize<ShopCollection>(ReadFile(gamedata / "shopinfo.json"));
    std::vector<CoinProfit> profits;
    for (const ShopCategory& category : shop.Categories) {
        for (const ShopItemInfo& item : category.Items) {
            const CostInfo::SoftCurrency& price = item.CostInfo.CostSoftCurrency;
            const auto box = std::ranges::find(boxes.MysteryBoxes,
                                               item.Products.empty() ? DataTag() : item.Products.front().ProductDataTag,
                                               &MysteryBox::DataTag);
            if (price.Currency != DataTags::Currencies::Coin || item.Products.size() != 1 ||
                box == boxes.MysteryBoxes.end()) {
                continue;
            }
            for (const auto* prizes : {&box->Rewards, &box->JackpotRewards}) {
                for (const WeightedReward& prize : *prizes) {
                    if (prize.RewardType == DataTags::Currencies::Coin && prize.AmountMax > price.Amount) {
                        profits.emplace_back(std::max(prize.AmountMin - price.Amount, 1),
                                             prize.AmountMax - price.Amount);
                    }
                }
            }
        }
    }
    return profits;
}

/// What one save changed, judged alone.
struct Change {
    std::vector<std::string> Faults;
    /// Currencies went down and nothing came of it. A box bought with coins that holds coins shows only its net
    /// price, so this is a fault only beside a save that gives something for nothing.
    std::string SpentForNothing;
    bool GainedForNothing = false; ///< An unlock or a level came with no price, claim or run.
};

Change Judge(const Holdings& before, const Holdings& after) {
    static const std::vector<CoinProfit> boxProfits = BoxCoinProfits();
    Change change;
    std::set<std::string> earned;
    std::set<std::string> spent;
    std::set<std::string> names;
    for (const auto* wallet : {&before.Wallet, &after.Wallet}) {
        for (const auto& [name, count] : *wallet) {
            names.insert(name);
        }
    }
    for (const std::string& name : names) {
        const int was = before.Wallet.contains(name) ? before.Wallet.at(name) : 0;
        const int is = after.Wallet.contains(name) ? after.Wallet.at(name) : 0;
        // A ticket pays for the trial's run, and a trial comes with its tickets.
        const bool ticket = name.starts_with("tickets ");
        if (is > was && !(ticket && !before.Wallet.contains(name))) {
            earned.insert(name);
        } else if (is < was && !ticket) {
            spent.insert(name);
        }
    }
    bool gained = false;
    /// Gains that are paid for or claimed, unlike a mission slot that a level opens or a ticket that an advert gives.
    bool boughtOrWon = false;
    for (const auto& [name, count] : before.Owned) {
        const int now = after.Owned.contains(name) ? after.Owned.at(name) : 0;
        if (now < count) {
            change.Faults.push_back(fmt::format("{} went from {} to {}", name, count, now));
        }
    }
    for (const auto& [name, count] : after.Owned) {
        if (count > (before.Owned.contains(name) ? before.Owned.at(name) : 0)) {
            gained = true;
            boughtOrWon = boughtOrWon || !(name == "mission slots" || name == "level" || name.starts_with("star ") ||
                                           name.starts_with("trial advert "));
        }
    }
    std::vector<std::string> claimed;
    for (const std::string& claim : before.Claims) {
        if (!after.Claims.contains(claim) && !(claim.starts_with("gift ") && after.GiftRound != before.GiftRound)) {
            change.Faults.push_back(claim + " is claimable again");
        }
    }
    std::ranges::set_difference(after.Claims, before.Claims, std::back_inserter(claimed));
    // A gift with a cooldown is claimed by starting its timer.
    const bool timed = !std::ranges::includes(before.Timers, after.Timers);
    const bool credited = after.Credited > before.Credited;
    const auto list = [](const auto& names) { return fmt::format("{}", fmt::join(names, ", ")); };
    const auto coins = [](const Holdings& held) {
        const auto found = held.Wallet.find(DataTags::NameOf(DataTags::Currencies::Coin));
        return found == held.Wallet.end() ? 0 : found->second;
    };
    const int netted = coins(after) - coins(before);
    const bool boughtABox = earned == std::set{DataTags::NameOf(DataTags::Currencies::Coin)} &&
                            std::ranges::any_of(boxProfits, [&](const CoinProfit& profit) {
                                return netted >= profit.first && netted <= profit.second;
                            });
    if (!earned.empty() && !gained && claimed.empty() && spent.empty() && !credited && !timed && !boughtABox) {
        change.Faults.push_back("earned " + list(earned) + " for nothing");
    }
    if (!claimed.empty() && earned.empty() && !gained) {
        change.Faults.push_back("claimed " + list(claimed) + " but was paid nothing");
    }
    if (credited && before.Pending.Time > 0 && after.Pending.Time == before.Pending.Time &&
        after.Pending.Coins == before.Pending.Coins) {
        change.Faults.push_back("credited the unfinished run and kept it to be credited again");
    }
    // A revive is paid for in keys during a run, and stays paid should the run be lost.
    const bool inRun = before.Pending.Time > 0 || after.Pending.Time > 0;
    if (!spent.empty() && !gained && claimed.empty() && earned.empty() &&
        !(inRun && spent == std::set<std::string>{"Currencies.Key"})) {
        change.SpentForNothing = "spent " + list(spent) + " for nothing";
    }
    change.GainedForNothing = boughtOrWon && spent.empty() && claimed.empty() && !credited && !timed;
    return change;
}

/// The stored fields that differ, with their new values, to show what a faulty save changed.
std::string ChangedFields(const std::string& before, const std::string& after) {
    const Json old = Json::Parse(before);
    const Json now = Json::Parse(after);
    std::string changed;
    for (const auto& [key, value] : now.AsObject()) {
        if (!old.AsObject().contains(key) || old[key] != value) {
            changed +=
                fmt::format("\n  {}: {} -> {}", key, old.AsObject().contains(key) ? old[key].Text() : "", value.Text());
        }
    }
    return changed;
}

/// A player who has claimed nothing yet, with every ladder step waiting, and the means to buy, upgrade and open.
void WriteRichVeteran(const SaveFolder& saves) {
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Level = 12;
        veteran.RiderProfiles->front()->Highscore = 1'000'000;
        for (const auto [currency, count] :
             {std::pair{DataTags::Currencies::Coin, 60'000}, {DataTags::Currencies::Key, 40}}) {
            const auto held = std::ranges::find(*veteran.Wallet, currency, &profile::CurrencyPair::DataTag);
            (held == veteran.Wallet->end() ? veteran.Wallet->emplace_back(currency) : *held).Count = count;
        }
    });
}

/// Plays at random on the folder until killed, and keeps every profile that the game wrote in `journal`, in order,
/// beginning with the one that it found. Runs in a child process, which it ends.
[[noreturn]] void PlayUntilKilled(const SaveFolder& saves, const std::filesystem::path& journal, int seed,
                                  std::atomic<int>& atHome) {
    int written = 0;
    std::string last;
    // What was done, for the message of a fault: the frame, the saves before it and the command.
    std::FILE* done = std::fopen((journal.string() + ".commands").c_str(), "w");
    // Written whole or not at all, since the kill may come at any moment.
    const auto keep = [&](const std::string& name, std::string_view text) {
        WriteFile(journal / "next", text);
        std::filesystem::rename(journal / "next", journal / name);
    };
    const auto note = [&] {
        std::string now = ReadFile(saves.Path() / "profile");
        if (now != last) {
            keep(fmt::format("{:06}", written++), now);
            last = std::move(now);
        }
    };
    try {
        note();
        drive::DriverOptions options = Play::Options(saves, seed);
        options.Services = seed % 2 ? "builtin" : "none";
        Play play(options);
        Renamed = [&, profile = (saves.Path() / "profile").string()](std::string_view to) {
            if (to == profile) {
                note();
            }
        };
        drive::Commands commands(play);
        play.ReachHome();
        atHome = 1;
        Random random(seed);
        while (play.Status().Frame < 20 * 3600 && !commands.HasQuit()) {
            const std::string command = SightedCommand(random, play);
            fmt::print(done, "{} after save {}: {}\n", play.Status().Frame, written - 1, command);
            std::fflush(done);
            (void)commands.Execute(command);
        }
        note();
        if (!play.Errors().empty()) {
            keep("errors", fmt::format("{}", fmt::join(play.Errors(), "\n")));
        }
    } catch (const std::exception& error) {
        keep("errors", error.what());
    }
    Renamed = {};
    atHome = 1;
    _exit(0);
}

} // namespace

TEST(KilledMetaGame, CoinsAloneAreEarnedForNothingUnlessABoxBoughtWithCoinsCanNetThem) {
    const std::vector<CoinProfit> profits = BoxCoinProfits();
    ASSERT_FALSE(profits.empty()) << "no box sold for coins holds more coins than its price";
    const int most = std::ranges::max(profits | std::views::values);
    const std::string coin = DataTags::NameOf(DataTags::Currencies::Coin);
    const std::string key = DataTags::NameOf(DataTags::Currencies::Key);
    const struct {
        int Coins, Keys;
        bool Fault;
    } cases[] = {{most, 0, false}, {most + 1, 0, true}, {most, 1, true}};
    for (const auto& [coins, keys, fault] : cases) {
        Holdings before;
        before.Wallet = {{coin, 40'000}, {key, 10}};
        Holdings after = before;
        after.Wallet[coin] += coins;
        after.Wallet[key] += keys;
        EXPECT_EQ(!Judge(before, after).Faults.empty(), fault) << coins << " coins, " << keys << " keys";
    }
}

TEST(KilledMetaGame, NoKillLosesWhatWasEarnedPaidForOrClaimedOrPaysItTwice) {
    const SaveFolder saves;
    WriteRichVeteran(saves);
    const TempFolder journals;
    void* page = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    auto& atHome = *new (page) std::atomic<int>(0);
    Random moments(5 + KillsSeed());
    std::map<std::string, int> changes;
    std::optional<Holdings> killedWith;
    std::string beforeText;
    int survived = 0;
    for (int round = 0; round < Kills() + 1; ++round) {
        const std::filesystem::path journal = journals.Path() / fmt::format("{:03}", round);
        std::filesystem::create_directory(journal);
        atHome = 0;
        const pid_t game = fork();
        if (game == 0) {
            PlayUntilKilled(saves, journal, 100 + 1000 * KillsSeed() + round, atHome);
        }
        // Past the start, which has a test of its own, into a random moment of play; the last game plays to its end.
        while (atHome == 0) {
            std::this_thread::yield();
        }
        if (round < Kills()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(moments.Range(0, 4000)));
            kill(game, SIGKILL);
        }
        int status = 0;
        waitpid(game, &status, 0);
        survived += WIFEXITED(status);
        ASSERT_FALSE(std::filesystem::exists(journal / "errors")) << round << ": " << ReadFile(journal / "errors");

        // Every profile on the disk against the one before it, the first against what the last game was killed with.
        std::vector<std::filesystem::path> written;
        for (const auto& entry : std::filesystem::directory_iterator(journal)) {
            if (std::ranges::all_of(entry.path().filename().string(), [](char c) { return std::isdigit(c); })) {
                written.push_back(entry.path());
            }
        }
        std::ranges::sort(written);
        written.push_back(saves.Path() / "profile");
        std::optional<Holdings> before = killedWith;
        Change last;
        for (const std::filesystem::path& file : written) {
            std::string text = ReadFile(file);
            const Holdings after = HoldingsOf(profile::Profile::FromText(text));
            if (before) {
                Change change = Judge(*before, after);
                if (!change.SpentForNothing.empty() && last.GainedForNothing) {
                    change.Faults.push_back(change.SpentForNothing + ", after a save that gained for nothing");
                }
                if (!last.SpentForNothing.empty() && change.GainedForNothing) {
                    change.Faults.push_back("gained for nothing, after a save that " + last.SpentForNothing);
                }
                for (const std::string& fault : change.Faults) {
                    ADD_FAILURE() << "round " << round << ", " << file.filename() << ": " << fault
                                  << ChangedFields(beforeText, text);
                }
                last = std::move(change);
                for (const std::string& kind : Kinds(before->Owned, after.Owned)) {
                    ++changes[kind];
                }
                for (const std::string& claim : after.Claims) {
                    changes[claim.substr(0, claim.find(' '))] += !before->Claims.contains(claim);
                }
            }
            before = after;
            beforeText = std::move(text);
        }
        killedWith = before;
    }
    munmap(page, sizeof atHome);
    for (const auto& [kind, count] : changes) {
        RecordProperty(kind, count);
        fmt::print("{}: {}\n", kind, count);
    }
    fmt::print("{} kills, {} games ended by themselves\n", Kills(), survived);
}

} // namespace kestrel
