#pragma once

#include "core/logging/Log.h"
#include "engine/base/OrderedMap.h"
#include "engine/canvas/graphics/Sprite.h"
#include "net/assets/AssetGroups.h"
#include "ui/sprites/UISpritesConfig.h"

namespace kestrel::economy {
struct BoardsConfig;
class CharactersDataConfig;
class DistrictSetConfig;
struct PerkReferenceConfig;
namespace shopv2 {
struct ShopProductVisualSetConfig;
}
} // namespace kestrel::economy

namespace kestrel::ui {

struct RiderSpriteReferences {
    SpriteReference FullbodyPortrait, Icon, IconMini;
};
struct TrialSpriteReferences {
    SpriteReference Banner, Background;
};
struct MysteryBoxSpriteReferences {
    SpriteReference Sprite, Banner;
};
struct MainlineMissionSpriteReferences {
    SpriteReference UnlockedSprite, LockedSprite;
};
struct BoardSpriteReferences {
    SpriteReference Icon, SelectionIcon;
};

class ISpriteProvider {
public:
    virtual ~ISpriteProvider() = default;

    /// Null, with a warning unless the reference is empty, when the sprite cannot be found.
    [[nodiscard]] virtual std::shared_ptr<Sprite> GetSprite(const SpriteReference& reference) const = 0;
    [[nodiscard]] std::shared_ptr<Sprite> GetSpriteOrFallback(const SpriteReference& reference,
                                                              std::shared_ptr<Sprite> fallback) const {
        const std::shared_ptr<Sprite> sprite = GetSprite(reference);
        return sprite ? sprite : fallback;
    }
};

/// Finds sprites in the atlases that the game states load into its two scopes.
class SpriteAtlasScopesProvider final : public ISpriteProvider {
public:
    explicit SpriteAtlasScopesProvider(Log logger);

    const std::shared_ptr<net::AssetScope> Shared;
    const std::shared_ptr<net::AssetScope> Menu;

    /// From the menu scope, else from the shared one.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> GetAsset(const AssetRef& reference) const {
        return _chain.GetAsset<T>(reference);
    }
    std::shared_ptr<Sprite> GetSprite(const SpriteReference& reference) const override;

private:
    net::AssetGroupChain _chain;
    Log _logger;
};

/// From an item's tag to its pictures. A tag that is not listed logs an error and gives the fallback of its kind.
class IUISpritesProvider {
public:
    virtual ~IUISpritesProvider() = default;

    [[nodiscard]] virtual RiderSpriteReferences GetRiderSpriteReferences(DataTag id) const = 0;
    [[nodiscard]] virtual TrialSpriteReferences GetTrialSpriteReferences(DataTag trialType) const = 0;
    [[nodiscard]] virtual SpriteReference GetDailyMissionSpriteReferences(DataTag missionId) const = 0;
    [[nodiscard]] virtual MainlineMissionSpriteReferences
    GetMainlineMissionSpriteReferences(DataTag missionId) const = 0;
    [[nodiscard]] virtual SpriteReference GetMainlineMissionSetSpriteReferences(int index) const = 0;
    /// Every trial's pictures in the order of the trial set, then the fallback's.
    [[nodiscard]] virtual std::vector<TrialSpriteReferences> GetAllTrialSpriteReferences() const = 0;
    [[nodiscard]] virtual MysteryBoxSpriteReferences GetMysteryBoxSpriteReferences(DataTag id) const = 0;
    [[nodiscard]] virtual BoardSpriteReferences GetBoardSpriteReferences(DataTag id) const = 0;
    [[nodiscard]] virtual SpriteReference GetPerkSpriteReferences(DataTag id) const = 0;
    [[nodiscard]] virtual SpriteReference GetCurrencySpriteReferences(DataTag id) const = 0;
    [[nodiscard]] virtual SpriteReference GetDistrictSpriteReferences(DataTag id) const = 0;
    [[nodiscard]] virtual SpriteReference GetRewardSpriteReferences(DataTag id) const = 0;
    /// The icon of a product of the second shop, by its widget id.
    [[nodiscard]] virtual SpriteReference GetShopSpriteReferences(DataTag id) const = 0;
    /// Never null: the last resort is plain white.
    [[nodiscard]] virtual std::shared_ptr<Sprite> GetSprite(const SpriteReference& reference) const = 0;
};

template <class T>
struct SpriteCollection {
    T Fallback;
    OrderedMap<DataTag, T> Sprites;
    ContentTrail Source; ///< The configs that the table was made of, which lack what it lacks.

    /// A tag that the table lacks is the fault of the content that it was made of.
    [[nodiscard]] T GetOrFallback(DataTag id) const;
    /// That member of every entry, then of the fallback.
    [[nodiscard]] std::vector<SpriteReference> All(auto member) const;
};

class UISpritesProvider final : public IUISpritesProvider {
public:
    /// A trial type's pictures as the trial set names them; an empty one stands for the fallback.
    struct TrialPictures {
        DataTag TypeTag;
        SpriteReference Banner, Background;
    };

    /// The other configurations that name pictures.
    struct Sources {
        const economy::CharactersDataConfig& Characters;
        const economy::BoardsConfig& Boards;
        const economy::PerkReferenceConfig& Perks;
        const economy::DistrictSetConfig& Districts;
        /// May be null, for a game without the daily shop's products.
        const economy::shopv2::ShopProductVisualSetConfig* ShopProducts = nullptr;
        /// The trial set's types, in its order; none for a game without trials.
        std::vector<TrialPictures> Trials = {};
    };

    /// Throws when a perk is listed twice.
    UISpritesProvider(std::shared_ptr<const UISpritesConfig> config, std::shared_ptr<ISpriteProvider> atlases,
                      std::shared_ptr<Sprite> fallback, const Sources& sources);

    RiderSpriteReferences GetRiderSpriteReferences(DataTag id) const override;
    TrialSpriteReferences GetTrialSpriteReferences(DataTag trialType) const override;
    SpriteReference GetDailyMissionSpriteReferences(DataTag missionId) const override;
    MainlineMissionSpriteReferences GetMainlineMissionSpriteReferences(DataTag missionId) const override;
    SpriteReference GetMainlineMissionSetSpriteReferences(int index) const override;
    std::vector<TrialSpriteReferences> GetAllTrialSpriteReferences() const override;
    MysteryBoxSpriteReferences GetMysteryBoxSpriteReferences(DataTag id) const override;
    BoardSpriteReferences GetBoardSpriteReferences(DataTag id) const override;
    SpriteReference GetPerkSpriteReferences(DataTag id) const override;
    SpriteReference GetCurrencySpriteReferences(DataTag id) const override;
    SpriteReference GetDistrictSpriteReferences(DataTag id) const override;
    SpriteReference GetRewardSpriteReferences(DataTag id) const override;
    SpriteReference GetShopSpriteReferences(DataTag id) const override;
    std::shared_ptr<Sprite> GetSprite(const SpriteReference& reference) const override;

    /// Each ends with the fallback.
    [[nodiscard]] std::vector<SpriteReference> GetAllRiderIconReferences() const;
    [[nodiscard]] std::vector<SpriteReference> GetAllMysteryBoxBannerReferences() const;

private:
    std::shared_ptr<const UISpritesConfig> _config;
    std::shared_ptr<ISpriteProvider> _atlases;
    std::shared_ptr<Sprite> _fallback;
    SpriteCollection<RiderSpriteReferences> _riderSprites;
    SpriteCollection<TrialSpriteReferences> _trialSprites;
    SpriteCollection<MysteryBoxSpriteReferences> _mysteryBoxSprites;
    SpriteCollection<SpriteReference> _dailyMissionSprites;
    SpriteCollection<MainlineMissionSpriteReferences> _mainlineMissionSprites;
    SpriteCollection<BoardSpriteReferences> _boardSprites;
    SpriteCollection<SpriteReference> _perkSprites;
    SpriteCollection<SpriteReference> _currencySprites;
    SpriteCollection<SpriteReference> _districtSprites;
    SpriteCollection<SpriteReference> _rewardSprites;
    SpriteCollection<SpriteReference> _shopSprites;
};

} // namespace kestrel::ui
