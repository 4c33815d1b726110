#include "cook/gamedata/CookGamedata.h"

#include "engine/base/DateTime.h"
#include "engine/base/Strings.h"
#include "engine/crypto/Digest.h"
#include "gamedata/Collection.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"
#include "gamedata/GamedataRules.h"
#include "gamedata/Queries.h"

namespace kestrel::cook {
namespace {

const std::string PackagedFolder = "pylon/gamedata/";

void Require(bool holds, std::string_view message) {
    if (!holds) {
        throw ContentException(std::string(message));
    }
}

void RequireTag(DataTag tag, DataTagNamespace space) {
    Require(BelongsToNamespace(tag, space), DataTags::NameOf(tag) + " is a tag of the wrong kind for its place");
}

/// Profiles remember what was claimed by these ids.
void RequireNewId(std::set<std::string>& ids, const std::string& id) {
    Require(!id.empty() && ids.insert(id).second, fmt::format("the id \"{}\" is empty or used twice", id));
}

void CheckLadder(const std::vector<LadderStep>& steps) {
    std::set<std::string> ids;
    for (const LadderStep& step : steps) {
        RequireNewId(ids, step.Id);
    }
    Require(std::ranges::is_sorted(steps, {}, &LadderStep::Score), "the scores of a ladder must rise");
}

void CheckSteps(const std::vector<UpgradeStep>& steps) {
    int level = 0;
    for (const UpgradeStep& step : steps) {
        Require(step.Level == ++level, "upgrade steps must count up from level 1");
    }
}

void CheckBoard(const BoardData& board) {
    RequireTag(board.DataTag, DataTagNamespace::Boards);
    if (board.Perk != DataTag::None) {
        RequireTag(board.Perk, DataTagNamespace::BoardPerks);
    }
    CheckSteps(board.UpgradeSteps);
}

void Check(const auto&) {}

void CheckPrice(const CostInfo& cost, const std::string& place) {
    if (cost.Type == DataTags::CostTypes::SoftCurrency) {
        Require(cost.CostSoftCurrency.Amount >= 0, place + " has a negative price");
    }
    if (cost.Type == DataTags::CostTypes::Incremental) {
        Require(!cost.CostIncremental.Prices.empty(), place + " has an incremental price without steps");
    }
}

/// A price that the shop would refuse, or an item that grants nothing, is a mistake of the catalogue.
void Check(const ShopCollection& document) {
    CheckPrice(document.starterPackInfo.Cost, "the starter pack");
    std::set<std::string> texts;
    for (const ShopCategory& category : document.Categories) {
        for (const ShopItemInfo& item : category.Items) {
            const std::string place = fmt::format("the item \"{}\"", item.ItemText.Text());
            CheckPrice(item.CostInfo, place);
            Require(!item.Products.empty(), place + " has no products");
            // The text is part of the key of the item's timer and count.
            Require(texts.insert(item.ItemText.Text()).second, place + " is named twice");
        }
    }
}

void Check(const RiderCollection& document) {
    for (const Rider& rider : document.Riders) {
        RequireTag(rider.DataTag, DataTagNamespace::Character);
        for (const DataTag perk : rider.Perks) {
            RequireTag(perk, DataTagNamespace::RiderPerks);
            Require(std::ranges::count(rider.Perks, perk) == 1, DataTags::NameOf(rider.DataTag) + " has a perk twice");
        }
        CheckSteps(rider.RiderUpgradeSteps);
    }
}

void Check(const BoardCollection& document) {
    CheckBoard(document.DefaultBoard);
    std::ranges::for_each(document.Boards, CheckBoard);
}

void Check(const LadderCollection& document) {
    for (const RiderLadder& ladder : document.RiderLadders) {
        RequireTag(ladder.DataTag, DataTagNamespace::Character);
        CheckLadder(ladder.RiderLadderSteps);
    }
}

void Check(const PlayerLadder& document) {
    CheckLadder(document.PlayerLadderSteps);
}

void Check(const TrialCollection& document) {
    for (const TrialGameData& trial : document.Trials) {
        CheckLadder(trial.LadderSteps);
    }
}

/// Profiles store progress by mission id, so an id names one mission of the whole document.
void CheckMissions(std::set<DataTag>& ids, const std::vector<GameplayMissionData>& gameplay,
                   const std::vector<MetaMissionData>& meta) {
    const auto requireNew = [&](DataTag id) {
        Require(ids.insert(id).second, DataTags::NameOf(id) + " is the id of two missions");
    };
    for (const GameplayMissionData& mission : gameplay) {
        RequireTag(mission.MissionId, DataTagNamespace::GameplayMissions);
        requireNew(mission.MissionId);
    }
    for (const MetaMissionData& mission : meta) {
        RequireTag(mission.MissionId, DataTagNamespace::MetaMissions);
        requireNew(mission.MissionId);
    }
}

void Check(const DailyMissionCollection& document) {
    std::set<DataTag> ids;
    CheckMissions(ids, document.GameplayMissions, document.MetaMissions);
}

/// A mainline mission pays only its first reward, so a second one would be promised and never paid.
void Check(const MainlineMissionsCollection& document) {
    std::set<DataTag> ids;
    for (const MainlineMissionSetData& set : document.MissionSets) {
        CheckMissions(ids, set.GameplayMissions, set.MetaMissions);
        const auto requireOneReward = [](const IMissionData& mission) {
            Require(mission.Rewards.size() <= 1,
                    DataTags::NameOf(mission.MissionId) + " has more than one reward, and only the first is paid");
        };
        std::ranges::for_each(set.GameplayMissions, requireOneReward);
        std::ranges::for_each(set.MetaMissions, requireOneReward);
    }
}

/// The current season is the latest to have begun, and the last one never ends: the list must start before the game is
/// played and keep its order. A zone would move a start, and so the season's id, with the player's time zone.
void Check(const SeasonPassGameData& document) {
    Require(!document.Seasons.empty(), "the season pass needs a season");
    std::set<std::string> ids;
    std::optional<DateTime> previous;
    for (const SeasonGameData& season : document.Seasons) {
        const std::optional<DateTime> start = DateTime::TryParseDayFirst(season.StartDate);
        Require(start.has_value() && start->Kind() == DateTimeKind::Unspecified,
                fmt::format("\"{}\" is not a date without a zone", season.StartDate));
        Require(previous ? *previous < *start : *start <= DateTime::Now(),
                fmt::format("\"{}\" starts {}", season.StartDate,
                            previous ? "before the season above it" : "in the future, so no season is running"));
        previous = start;
        Require(season.Tiers.size() >= 2, "a season needs two tiers or more");
        for (const SeasonTierGameData& tier : season.Tiers) {
            RequireNewId(ids, tier.FreeReward.Id);
            RequireNewId(ids, tier.PremiumReward.Id);
        }
        const SeasonTierGameData& top = season.Tiers.back();
        Require(DataTag::IsComposite(DataTags::Character::Tags, top.FreeReward.Reward.RewardType,
                                     DataTags::Currencies::RiderUnlock) &&
                    DataTag::IsComposite(DataTags::Boards::Tags, top.PremiumReward.Reward.RewardType,
                                         DataTags::Currencies::BoardUnlock),
                "the last tier of a season gives a rider unlock for free and a board unlock as premium");
    }
}

} // namespace

void CookGamedata(Cook& cook) {
    // The build has made the registry of it.
    cook.Claim("tags.txt", "");

    const std::string header = "gamedata/manifest.json";
    std::set<std::string> known{header};
    Json objects;
    Collection cooked;
    const std::size_t faultsBefore = cook.Faults().size();
    cooked.ForEachDocument([&]<class Document>(std::string_view key, Document& document) {
        const std::string fileName = GamedataJson::DocumentName(key);
        const std::string source = *known.insert("gamedata/" + fileName).first;
        cook.Try(source, [&] {
            document = FromJson<Document>(cook.Sources.Document(source), ContentDialect, source);
            // The game holds a set that a server sends to the same rules.
            GamedataRules::CheckDocument(cooked, key);
            Check(document);
            const std::string text = GamedataJson::Serialize(document);
            Require(GamedataJson::Serialize(GamedataJson::Deserialize<Document>(text)) == text,
                    "the game would not read back what was written");
            cook.Write(PackagedFolder + Strings::ToLower(fileName), text);
            objects[key]["filename"] = fileName;
            objects[key]["key"] = Digest::Sha1Hex(text);
        });
    });

    // What a document names in another is checked once all are read, and only when each could be read by itself.
    if (cook.Faults().size() == faultsBefore) {
        cooked.ForEachDocument([&](std::string_view key, const auto&) {
            cook.Try("gamedata/" + GamedataJson::DocumentName(key),
                     [&] { GamedataRules::CheckReferences(cooked, key); });
        });
    }

    for (const std::string& name : cook.Claim("gamedata/", "")) {
        if (!known.contains(name)) {
            cook.Fault(name, "the game data has no such document");
        }
    }
    cook.Try(header, [&] {
        Json manifest = cook.Sources.Document(header);
        // The game refuses a set for another game, as it would a served one.
        const std::string game = cook.Sources.Document("settings/vorn.pylon.default.json")["Game"].AsString();
        const std::string named = manifest["game"].IsString() ? manifest["game"].AsString() : "";
        Require(named == game, fmt::format("game: \"{}\" is not this game, \"{}\"", named, game));
        manifest["objects"] = objects;
        cook.Write(PackagedFolder + "manifest.json", manifest.PrettyText());
    });
}

} // namespace kestrel::cook
