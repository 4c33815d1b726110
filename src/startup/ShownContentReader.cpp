/*
 * Gathers the names that game data may refer to: text keys, pictures, and the tags of riders,
 * boards and districts. Current keeps one finished result and hands it out until the generation of
 * the content files changes; Read builds a new one from the three configs and from the files of
 * the running game.
 */
#include "startup/ShownContentReader.h"

#include "core/logging/Log.h"
#include "economy/boards/BoardsConfig.h"
#include "economy/districts/DistrictConfigs.h"
#include "economy/riders/RiderRoster.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/graphics/Sprite.h"
#include "ui/localization/LocalizationLoader.h"

#include <algorithm>
#include <map>

namespace kestrel::startup {
namespace {

/// The keys that every language's table holds: a key that one lacks is missing for the players of that language.
std::set<std::string, std::less<>> Texts() {
    ui::BundleAssetsLocalizationLoader loader(Log::Null);
    // Unset means that no language has been read yet, which an empty set could not tell from
    // languages that share no key.
    std::optional<std::set<std::string, std::less<>>> common;
    for (const Culture& culture : loader.LoadCultures()) {
        std::set<std::string, std::less<>> keys;
        for (const auto& [key, text] : loader.LoadTranslation(culture)) {
            // The first language gives all its keys, each later one keeps only those still common:
            // tables with {a, b} and {b, c} leave {b}.
            if (!common || common->contains(key)) {
                keys.insert(key);
            }
        }
        common = std::move(keys);
    }
    return common.value_or(std::set<std::string, std::less<>>());
}

/// The pictures that the atlases list, by the address of each atlas, looked up by the game's own way from an address
/// to its atlas and name.
std::function<bool(std::string_view)> Sprites() {
    ContentFiles& files = PerGame<Assets>().Files;
    auto atlases = std::make_shared<std::map<std::string, std::set<std::string, std::less<>>, std::less<>>>();
    for (const std::string& name : files.Names()) {
        const std::string address(ContentFiles::AddressOf(name));
        // Only a JSON file whose address is itself that of an atlas counts; an address that
        // resolves to some other atlas is passed over.
        if (ContentFiles::SuffixOf(name) != ".json" || SpriteAtlas::PlaceOf(address).Atlas != address) {
            continue;
        }
        const Json atlas = files.Document(name);
        if (!atlas["sprites"].IsObject()) {
            continue;
        }
        std::set<std::string, std::less<>>& listed = (*atlases)[address];
        for (const auto& [sprite, reference] : atlas["sprites"].AsObject()) {
            listed.insert(sprite);
        }
    }
    // The function owns the lists, so it outlives this call, and its copies share them. It answers
    // from the files as they were read here, not as they lie when it is asked.
    return [atlases =
                std::shared_ptr<const decltype(atlases)::element_type>(std::move(atlases))](std::string_view address) {
        const SpriteAtlas::Place place = SpriteAtlas::PlaceOf(address);
        const auto found = atlases->find(place.Atlas);
        return found != atlases->end() && found->second.contains(place.Name);
    };
}

} // namespace

std::shared_ptr<const gamedata::ShownContent> ShownContentReader::Current() {
    // Taken before the read: were the content to change during it, the older number would be kept
    // and the next call would read again.
    const std::uint64_t generation = PerGame<Assets>().Files.Generation();
    // The number alone does not do for the first call, since _generation starts at 0 and could
    // match.
    if (!_read || generation != _generation) {
        // A new object each time, so that a caller who still holds the earlier result sees it
        // unchanged.
        _read = std::make_shared<const gamedata::ShownContent>(Read(*_riders, *_boards, *_districts));
        _generation = generation;
    }
    return _read;
}

gamedata::ShownContent ShownContentReader::Read(const economy::CharactersDataConfig& riders,
                                                const economy::BoardsConfig& boards,
                                                const economy::DistrictSetConfig& districts) {
    gamedata::ShownContent content{.Texts = Texts(), .HasSprite = Sprites()};
    for (const economy::CharacterMetaInfo& rider : riders.CharactersDataConfigs) {
        content.Riders.insert(rider.DataTag);
    }
    // The default board is held apart from the list, so its tag is added on its own.
    content.Boards.insert(boards.DefaultBoard.DataTag);
    for (const economy::BoardsConfig::BoardAssets& board : boards.Boards) {
        content.Boards.insert(board.DataTag);
    }
    for (const auto& district : districts.Districts) {
        // An entry of the set may be null and then adds no tag.
        if (district) {
            content.Districts.insert(district->DistrictTag);
        }
    }
    return content;
}

} // namespace kestrel::startup
