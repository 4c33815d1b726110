#include "cook/gamedata/CookGamedata.h"

#include "engine/base/Strings.h"
#include "engine/crypto/Digest.h"
#include "gamedata/Collection.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"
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

void Check(const SeasonPassGameData& document) {
    std::set<std::string> ids;
    for (const SeasonGameData& season : document.Seasons) {
        Require(SeasonPassGameDataExtensions::TryGetId(season).has_value(),
                fmt::format("\"{}\" is not a date", season.StartDate));
        for (const SeasonTierGameData& tier : season.Tiers) {
            RequireNewId(ids, tier.FreeReward.Id);
            RequireNewId(ids, tier.PremiumReward.Id);
        }
    }
}

} // namespace

void CookGamedata(Cook& cook) {
    // The build has made the registry of it.
    cook.Claim("tags.txt", "");

    const std::string header = "gamedata/manifest.json";
    std::set<std::string> known{header};
    Json objects;
    Collection().ForEachDocument([&]<class Document>(std::string_view key, Document&) {
        const std::string fileName = fmt::format("{}.json", key);
        const std::string source = *known.insert("gamedata/" + fileName).first;
        cook.Try(source, [&] {
            const auto document = FromJson<Document>(cook.Sources.Document(source), ContentDialect, source);
            Check(document);
            const std::string text = GamedataJson::Serialize(document);
            Require(GamedataJson::Serialize(GamedataJson::Deserialize<Document>(text)) == text,
                    "the game would not read back what was written");
            cook.Write(PackagedFolder + Strings::ToLower(fileName), text);
            objects[key]["filename"] = fileName;
            objects[key]["key"] = Digest::Sha1Hex(text);
        });
    });

    for (const std::string& name : cook.Claim("gamedata/", "")) {
        if (!known.contains(name)) {
            cook.Fault(name, "the game data has no such document");
        }
    }
    cook.Try(header, [&] {
        Json manifest = cook.Sources.Document(header);
        manifest["objects"] = objects;
        cook.Write(PackagedFolder + "manifest.json", manifest.PrettyText());
    });
}

} // namespace kestrel::cook
