/*
 * Holds the game data against the content of the mounted package. Both checks return without a
 * fault of their own if a source under "gamedata/" already has one, and as they see just the
 * faults recorded so far, the documents must be cooked first. Each then reads a fresh Collection
 * from the sources and loads configurations as assets. One check gathers the tags of grantable
 * rewards and looks for an entry for each, the other runs the reference rules on every document.
 */
#include "cook/gamedata/CheckRewards.h"

#include "economy/boards/BoardsConfig.h"
#include "economy/districts/DistrictConfigs.h"
#include "economy/rewards/RewardConfigs.h"
#include "economy/riders/RiderRoster.h"
#include "engine/assets/Assets.h"
#include "gamedata/Collection.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"
#include "gamedata/GamedataRules.h"
#include "startup/ShownContentReader.h"

namespace kestrel::cook {
namespace {

/// Collects the tags of all fixed rewards, wherever in a document they stand.
struct RewardFinder {
    // Refers to the caller's set, which must outlive the finder. The const call operator can still
    // insert through it.
    std::set<DataTag>& Found;

    template <class T>
    void operator()(std::string_view, T& value) const {
        if constexpr (std::is_same_v<T, Reward>) {
            // Reward is tested before the described records, so its tag is taken and its own
            // fields are not visited.
            Found.insert(value.RewardType);
        } else if constexpr (DescribedRecord<T>) {
            value.Describe(*this);
        } else if constexpr (requires { value.front().Describe(*this); }) {
            // The condition above only asks at compile time whether the items have Describe;
            // front() is not called, so an empty list is fine. Values that fit no branch are
            // passed over.
            for (auto& item : value) {
                (*this)({}, item);
            }
        }
    }
};

std::set<DataTag> GrantableRewards(Collection& collection) {
    namespace Tag = DataTags::Currencies;
    // Coins and keys count as grantable even if no document names them.
    std::set<DataTag> tags{Tag::Coin, Tag::Key};
    collection.ForEachDocument(RewardFinder{tags});
    // Boxes and gifts may draw any rider or board.
    for (const Rider& rider : collection.Riders.Riders) {
        tags.insert(
            {DataTag::Composite(Tag::RiderToken, rider.DataTag), DataTag::Composite(Tag::RiderUnlock, rider.DataTag)});
    }
    for (const BoardData& board : collection.BoardCollection.Boards) {
        tags.insert(
            {DataTag::Composite(Tag::BoardToken, board.DataTag), DataTag::Composite(Tag::BoardUnlock, board.DataTag)});
    }
    // The default board is held apart from Boards, so the loop above does not reach it. Just its
    // token is added here, not an unlock.
    tags.insert(DataTag::Composite(Tag::BoardToken, collection.BoardCollection.DefaultBoard.DataTag));
    // These have services and bars of their own.
    for (const DataTag shownElsewhere : {Tag::XP, Tag::SeasonPoint, DataTag::None}) {
        // Erased last, because the finder may have collected these tags from any document.
        tags.erase(shownElsewhere);
    }
    return tags;
}

/// What the game-data documents grant is checked only once they have cooked without a fault.
bool GamedataCooked(const Cook& cook) {
    return !cook.HasFaultUnder("gamedata/");
}

// A document that cannot be read throws through to the caller's Try, so no check works on a
// half-read collection.
Collection ReadCollection(Cook& cook) {
    Collection collection;
    collection.ForEachDocument([&](std::string_view key, auto& document) {
        ReadJson(cook.Sources.Document(fmt::format("gamedata/{}.json", key)), document, ContentDialect);
    });
    return collection;
}

template <class Config>
std::shared_ptr<Config> LoadConfig(std::string_view address) {
    return PerGame<Assets>().Load<Config>(address);
}

} // namespace

void CheckGamedataContent(Cook& cook) {
    if (!GamedataCooked(cook)) {
        return;
    }
    cook.Try("config/GameReferencesConfig.json", [&] {
        Collection collection = ReadCollection(cook);
        // The rules that a served set is held to, with the content that the package lays.
        const ShownContent content =
            startup::ShownContentReader::Read(*LoadConfig<economy::CharactersDataConfig>("config/CharactersDataConfig"),
                                              *LoadConfig<economy::BoardsConfig>("config/BoardsConfig"),
                                              *LoadConfig<economy::DistrictSetConfig>("config/DistrictSetConfig"));
        collection.ForEachDocument([&](std::string_view key, const auto&) {
            // The inner Try records a broken reference under its own document and lets the others
            // still be checked. The outer one catches what fails before that, in reading or
            // loading.
            cook.Try("gamedata/" + GamedataJson::DocumentName(key),
                     [&] { GamedataRules::CheckReferences(collection, key, &content); });
        });
    });
}

void CheckRewards(Cook& cook) {
    if (!GamedataCooked(cook)) {
        return;
    }
    const std::string file = "config/RiderLadderRewardConfig.json";
    cook.Try(file, [&] {
        Collection collection = ReadCollection(cook);
        const auto pictures = PerGame<Assets>().Load<economy::RiderLadderRewardConfig>(ContentFiles::AddressOf(file));
        for (const DataTag tag : GrantableRewards(collection)) {
            // One entry is enough, and several for the same tag pass too. Fault records without
            // throwing, so three missing tags give three faults in one run.
            if (std::ranges::count(pictures->RewardConfigs(), tag,
                                   &economy::RiderLadderRewardConfig::Reward::DataTag) == 0) {
                cook.Fault(file, "the game data can grant " + DataTags::NameOf(tag) + ", which has no entry");
            }
        }
    });
}

} // namespace kestrel::cook
