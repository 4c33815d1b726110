#include "startup/ShownContentReader.h"

#include "core/logging/Log.h"
#include "economy/boards/BoardsConfig.h"
#include "economy/districts/DistrictConfigs.h"
#include "economy/riders/RiderRoster.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/graphics/Sprite.h"
#include "ui/localization/LocalizationLoader.h"

#include <algorithm>

namespace kestrel::startup {
namespace {

/// The keys that every language's table holds: a key that one lacks is missing for the players of that language.
std::set<std::string, std::less<>> Texts() {
    ui::BundleAssetsLocalizationLoader loader(Log::Null);
    std::optional<std::set<std::string, std::less<>>> common;
    for (const Culture& culture : loader.LoadCultures()) {
        std::set<std::string, std::less<>> keys;
        for (const auto& [key, text] : loader.LoadTranslation(culture)) {
            if (!common || common->contains(key)) {
                keys.insert(key);
            }
        }
        common = std::move(keys);
    }
    return common.value_or(std::set<std::string, std::less<>>());
}

/// A picture is named by its address and found in its folder's atlas, "ui/shop/CoinChest" in "ui/shop/Atlas".
std::set<std::string, std::less<>> Sprites() {
    ContentFiles& files = PerGame<Assets>().Files;
    std::set<std::string, std::less<>> sprites;
    for (const std::string& name : files.Names()) {
        const std::string_view address = ContentFiles::AddressOf(name);
        const std::size_t nameStart = address.rfind('/') + 1;
        if (address.substr(nameStart) != SpriteAtlas::FolderAtlasName || ContentFiles::SuffixOf(name) != ".json") {
            continue;
        }
        const Json atlas = files.Document(name);
        if (!atlas["sprites"].IsObject()) {
            continue;
        }
        for (const auto& [sprite, reference] : atlas["sprites"].AsObject()) {
            sprites.insert(std::string(address.substr(0, nameStart)) + sprite);
        }
    }
    return sprites;
}

} // namespace

std::shared_ptr<const gamedata::ShownContent> ShownContentReader::Current() {
    const std::uint64_t generation = PerGame<Assets>().Files.Generation();
    if (!_read || generation != _generation) {
        _read = std::make_shared<const gamedata::ShownContent>(Read(*_riders, *_boards, *_districts));
        _generation = generation;
    }
    return _read;
}

gamedata::ShownContent ShownContentReader::Read(const economy::CharactersDataConfig& riders,
                                                const economy::BoardsConfig& boards,
                                                const economy::DistrictSetConfig& districts) {
    gamedata::ShownContent content{.Texts = Texts(), .Sprites = Sprites()};
    for (const economy::CharacterMetaInfo& rider : riders.CharactersDataConfigs) {
        content.Riders.insert(rider.DataTag);
    }
    content.Boards.insert(boards.DefaultBoard.DataTag);
    for (const economy::BoardsConfig::BoardAssets& board : boards.Boards) {
        content.Boards.insert(board.DataTag);
    }
    for (const auto& district : districts.Districts) {
        if (district) {
            content.Districts.insert(district->DistrictTag);
        }
    }
    return content;
}

} // namespace kestrel::startup
