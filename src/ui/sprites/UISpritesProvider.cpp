/*
 * Answers which sprite belongs to a tag and loads sprites from atlases. The constructor of
 * UISpritesProvider merges the UI config with the economy configs into one table per kind of
 * thing, and the getters then only read those tables. A tag that is missing from its table gives
 * the table's fallback reference, logs an error and blames the configs noted in the table's
 * Source. The references still have to pass through GetSprite, which hands them to an
 * ISpriteProvider.
 */
#include "ui/sprites/UISpritesProvider.h"

#include "core/logging/Logs.h"
#include "economy/boards/BoardsConfig.h"
#include "economy/districts/DistrictConfigs.h"
#include "economy/perks/PerkReferenceConfig.h"
#include "economy/riders/RiderRoster.h"
#include "economy/shop/v2/ShopVisuals.h"
#include "engine/assets/ContentFaults.h"

namespace kestrel::ui {
namespace {

// Makes one record for each rider of the characters config; an entry in the sprite list with an
// unknown RiderId is never used. The three places are the full body, the icon and the mini icon,
// in the order of the record's fields.
SpriteCollection<RiderSpriteReferences> RiderTable(const RiderSpritesCollection& sprites,
                                                   const economy::CharactersDataConfig& characters) {
    const SpriteReference& fallback = sprites.FallbackReference;
    const auto orFallback = [&](const SpriteReference& given) {
        return net::AssetHelper::ReferenceOrFallback(given, fallback);
    };
    SpriteCollection<RiderSpriteReferences> table{{fallback, fallback, fallback}, {}};
    for (const economy::CharacterMetaInfo& rider : characters.CharactersDataConfigs) {
        const auto body =
            std::ranges::find(sprites.RiderSprites, rider.DataTag, &RiderSpritesCollection::Entry::RiderId);
        // A rider without an entry gets an empty full-body reference, while an entry that is there
        // but empty gets the fallback.
        table.Sprites[rider.DataTag] = {body == sprites.RiderSprites.end() ? SpriteReference()
                                                                           : orFallback(body->FullbodySprite),
                                        orFallback(rider.SpriteReference), orFallback(rider.SpriteReferenceMini)};
    }
    return table;
}

/// Both pictures of the fallback are the riders' fallback, as is each that a trial type leaves empty.
SpriteCollection<TrialSpriteReferences> TrialTable(const std::vector<UISpritesProvider::TrialPictures>& trials,
                                                   const SpriteReference& fallback) {
    const auto orFallback = [&](const SpriteReference& given) {
        return net::AssetHelper::ReferenceOrFallback(given, fallback);
    };
    SpriteCollection<TrialSpriteReferences> table{{fallback, fallback}, {}};
    for (const UISpritesProvider::TrialPictures& trial : trials) {
        table.Sprites[trial.TypeTag] = {orFallback(trial.Banner), orFallback(trial.Background)};
    }
    return table;
}

/// A table whose records are made of those members of each entry, and whose fallback has `fallback` in each place.
template <class T, class Entry, class... Member>
SpriteCollection<T> Table(const std::vector<Entry>& entries, const SpriteReference& fallback, Member... members) {
    // The comma operator drops each member and yields the fallback in its place, so two members
    // make T{fallback, fallback}.
    SpriteCollection<T> table{T{((void)members, fallback)...}, {}};
    for (const Entry& entry : entries) {
        // The record is filled by position, so the members must be passed in the order of T's
        // fields. They share one type, so a swap would still compile. An empty reference is copied
        // as it is, and a later entry with the same tag replaces an earlier one.
        table.Sprites[entry.DataTag] = T{entry.*members...};
    }
    return table;
}

// Lists derived from SpriteList fit too, since Entry is deduced from the base class.
template <class T, class Entry, class... Member>
SpriteCollection<T> Table(const SpriteList<Entry>& list, Member... members) {
    return Table<T>(list.Sprites, list.FallbackSpriteReference, members...);
}

} // namespace

// Each miss is logged and blamed anew, and the caller gets a copy of the fallback.
template <class T>
T SpriteCollection<T>::GetOrFallback(DataTag id) const {
    if (const T* found = Sprites.Find(id)) {
        return *found;
    }
    const std::string line = Format("Sprite not found for DataTag  {0}", id);
    Logs::UI().Error(line);
    PerGame<ContentFaults>().Blame({&Source}, line);
    return Fallback;
}

// Collects one picture of each record and puts the fallback last. Repeated references stay in, for
// example when a rider's icon is itself the fallback.
template <class T>
std::vector<SpriteReference> SpriteCollection<T>::All(auto member) const {
    std::vector<SpriteReference> references;
    for (const auto& [tag, entry] : Sprites) {
        references.push_back(entry.*member);
    }
    references.push_back(Fallback.*member);
    return references;
}

// Members are initialised in the order of their declaration in the class, not of this list. Shared
// and Menu must therefore be declared before _chain, which is built from them, and before _logger,
// which takes the logger by move.
SpriteAtlasScopesProvider::SpriteAtlasScopesProvider(Log logger)
    : Shared(std::make_shared<net::AssetScope>("shared", logger)),
      Menu(std::make_shared<net::AssetScope>("menu", logger)),
      _chain({Menu, Shared}),
      _logger(std::move(logger)) {}

// An empty reference gives null without a word, while a missing atlas or a name that the atlas
// lacks gives null and a warning.
std::shared_ptr<Sprite> SpriteAtlasScopesProvider::GetSprite(const SpriteReference& reference) const {
    if (!reference) {
        return nullptr;
    }
    // "ui/sprites/Coin" splits into the atlas "ui/sprites/Atlas" and the name "Coin". The warnings
    // below call the atlas address a guid.
    const auto [atlasAddress, name] = SpriteAtlas::PlaceOf(reference.Address);
    const AssetRef atlasReference{atlasAddress};

    const std::shared_ptr<SpriteAtlas> atlas = GetAsset<SpriteAtlas>(atlasReference);
    if (!atlas) {
        _logger.WarningFormat(
            R"(could not load the sprite with name="{0}" because the atlas with guid="{1}" is not loaded in any scopes)",
            name, atlasReference.Address);
        return nullptr;
    }
    const std::shared_ptr<Sprite> sprite = atlas->GetSprite(name);
    if (!sprite) {
        _logger.WarningFormat(
            R"(could not load the sprite with name="{0}" because atlas with guid="{1}" did not contain it)", name,
            atlasReference.Address);
    }
    return sprite;
}

UISpritesProvider::UISpritesProvider(std::shared_ptr<const UISpritesConfig> config,
                                     std::shared_ptr<ISpriteProvider> atlases, std::shared_ptr<Sprite> fallback,
                                     const Sources& sources)
    : _config(std::move(config)), _atlases(std::move(atlases)), _fallback(std::move(fallback)) {
    using Board = economy::BoardsConfig::BoardAssets;
    // The parameter config has been moved from by now, so the body reads _config.
    _riderSprites = RiderTable(_config->RiderSprites, sources.Characters);
    _trialSprites = TrialTable(sources.Trials, _config->RiderSprites.FallbackReference);
    _mysteryBoxSprites = Table<MysteryBoxSpriteReferences>(_config->MysteryBoxSprites, &MysteryBoxSpriteEntry::Sprite,
                                                           &MysteryBoxSpriteEntry::Banner);
    _dailyMissionSprites = Table<SpriteReference>(_config->DailyMissionSprites, &DailyMissionSpriteEntry::Sprite);
    // Unlocked comes before locked here, the reverse of the entry's own order, because the record
    // is filled by position.
    _mainlineMissionSprites = Table<MainlineMissionSpriteReferences>(_config->MainlineMissionSprites,
                                                                     &MainlineMissionSpriteEntry::UnlockedSprite,
                                                                     &MainlineMissionSpriteEntry::LockedSprite);
    // The default board's icon stands in for both pictures, the selection icon included.
    _boardSprites = Table<BoardSpriteReferences>(sources.Boards.Boards, sources.Boards.DefaultBoard.Icon, &Board::Icon,
                                                 &Board::SelectionIcon);
    _perkSprites = Table<SpriteReference>(sources.Perks.PerkOverviews, sources.Perks.Default.Sprite,
                                          &economy::OverviewAssetInfo::Sprite);
    // Entries with the same tag collapse into one record, so a smaller table betrays a duplicate:
    // five overviews with four different tags leave four records, and construction fails.
    if (_perkSprites.Sprites.size() != sources.Perks.PerkOverviews.size()) {
        throw ContentException(sources.Perks.Address() + " lists a perk twice");
    }
    _currencySprites = Table<SpriteReference>(_config->CurrencySprites, &TaggedIcon::Icon);
    _districtSprites.Fallback = _config->DefaultFallbackReference;
    // Districts and shop products are keyed by DistrictTag and WidgetId instead of a DataTag
    // member, so Table cannot build these two.
    for (const auto& district : sources.Districts.Districts) {
        _districtSprites.Sprites[district->DistrictTag] = district->SpriteReference;
    }
    _rewardSprites = Table<SpriteReference>(_config->RewardSprites, &TaggedIcon::Icon);
    _shopSprites.Fallback = _config->DefaultFallbackReference;
    // The shop config is optional. Without it the table stays empty and each shop lookup reports a
    // miss and gives the default fallback.
    if (sources.ShopProducts) {
        for (const economy::shopv2::ShopProductConfig& product : sources.ShopProducts->ShopProductConfigs) {
            _shopSprites.Sprites[product.WidgetId] = product.VisualConfig.Icon;
        }
    }
    // All tables share one trail, so a miss in any of them points at the whole set of configs and
    // not at the single one that lacks the tag.
    ContentTrail source;
    source.Note(*_config);
    for (const Asset* asset : std::initializer_list<const Asset*>{&sources.Characters, &sources.Boards, &sources.Perks,
                                                                  &sources.Districts, sources.ShopProducts}) {
        if (asset) {
            source.Note(*asset);
        }
    }
    // This has to come after the tables are built, because assigning a new table would replace its
    // Source as well. A table added to the class must be added here too, or its misses would blame
    // an empty trail.
    for (ContentTrail* table :
         {&_riderSprites.Source, &_trialSprites.Source, &_mysteryBoxSprites.Source, &_dailyMissionSprites.Source,
          &_mainlineMissionSprites.Source, &_boardSprites.Source, &_perkSprites.Source, &_currencySprites.Source,
          &_districtSprites.Source, &_rewardSprites.Source, &_shopSprites.Source}) {
        *table = source;
    }
}

RiderSpriteReferences UISpritesProvider::GetRiderSpriteReferences(DataTag id) const {
    return _riderSprites.GetOrFallback(id);
}

TrialSpriteReferences UISpritesProvider::GetTrialSpriteReferences(DataTag trialType) const {
    return _trialSprites.GetOrFallback(trialType);
}

// Gives whole records, banner and background together, where All would give a single member. The
// fallback comes last.
std::vector<TrialSpriteReferences> UISpritesProvider::GetAllTrialSpriteReferences() const {
    std::vector<TrialSpriteReferences> all;
    for (const auto& [tag, pictures] : _trialSprites.Sprites) {
        all.push_back(pictures);
    }
    all.push_back(_trialSprites.Fallback);
    return all;
}

SpriteReference UISpritesProvider::GetDailyMissionSpriteReferences(DataTag missionId) const {
    return _dailyMissionSprites.GetOrFallback(missionId);
}

MainlineMissionSpriteReferences UISpritesProvider::GetMainlineMissionSpriteReferences(DataTag missionId) const {
    return _mainlineMissionSprites.GetOrFallback(missionId);
}

SpriteReference UISpritesProvider::GetMainlineMissionSetSpriteReferences(int index) const {
    // Sets are found by index in the config and have no table. The range is tested here only to
    // record the fault against the config; GetMissionSetSprite tests it again, logs the error and
    // picks the mainline fallback.
    if (index < 0 || index >= std::ssize(_config->MainlineMissionSprites.MissionSetSprites)) {
        PerGame<ContentFaults>().Lacks(*_config, Format("it has no sprite for the mission set {0}", index));
    }
    return _config->MainlineMissionSprites.GetMissionSetSprite(index);
}

MysteryBoxSpriteReferences UISpritesProvider::GetMysteryBoxSpriteReferences(DataTag id) const {
    return _mysteryBoxSprites.GetOrFallback(id);
}

BoardSpriteReferences UISpritesProvider::GetBoardSpriteReferences(DataTag id) const {
    return _boardSprites.GetOrFallback(id);
}

SpriteReference UISpritesProvider::GetPerkSpriteReferences(DataTag id) const {
    return _perkSprites.GetOrFallback(id);
}

SpriteReference UISpritesProvider::GetCurrencySpriteReferences(DataTag id) const {
    return _currencySprites.GetOrFallback(id);
}

SpriteReference UISpritesProvider::GetDistrictSpriteReferences(DataTag id) const {
    return _districtSprites.GetOrFallback(id);
}

SpriteReference UISpritesProvider::GetRewardSpriteReferences(DataTag id) const {
    return _rewardSprites.GetOrFallback(id);
}

// The id is a product's WidgetId.
SpriteReference UISpritesProvider::GetShopSpriteReferences(DataTag id) const {
    return _shopSprites.GetOrFallback(id);
}

// The fallback here is a sprite given at construction, unlike those of the tables, which are
// references that still need loading.
std::shared_ptr<Sprite> UISpritesProvider::GetSprite(const SpriteReference& reference) const {
    return _atlases->GetSpriteOrFallback(reference, _fallback);
}

// The riders' fallback icon is included, so a caller also gets the picture that an unknown rider
// would show.
std::vector<SpriteReference> UISpritesProvider::GetAllRiderIconReferences() const {
    return _riderSprites.All(&RiderSpriteReferences::Icon);
}

std::vector<SpriteReference> UISpritesProvider::GetAllMysteryBoxBannerReferences() const {
    return _mysteryBoxSprites.All(&MysteryBoxSpriteReferences::Banner);
}

} // namespace kestrel::ui
