/*
 * Gathers the game's configuration assets into one plain struct and wraps that struct in an asset
 * of its own, so that a single load yields them all. LoadReferences loads the wrapper by address,
 * rethrows the load's error if it failed, has the asset store keep the wrapper, and returns a copy
 * of the struct. OnLoaded walks the described fields and throws a ContentException at the first
 * one that is not set. A field therefore has to be both declared and listed in KESTREL_FIELDS to
 * be covered by that check.
 */
#pragma once

#include "ads/service/IAdService.h"
#include "debug/systems/DebugConfig.h"
#include "economy/boards/BoardsConfig.h"
#include "economy/perks/PerkReferenceConfig.h"
#include "economy/rewards/RewardConfigs.h"
#include "economy/shop/v2/ShopVisuals.h"
#include "economy/unlocks/UnlockService.h"
#include "run/audio/AudioConfig.h"
#include "run/camera/CameraReferenceConfig.h"
#include "run/character/CharacterConfigs.h"
#include "run/effects/FxConfig.h"
#include "run/guard/GuardComponents.h"
#include "run/pickups/PickupConfigs.h"
#include "run/player/CharacterCollision.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/quality/Quality.h"
#include "run/revive/ReviveHelper.h"
#include "run/score/StatsConfig.h"
#include "run/timeline/TimelineConfig.h"
#include "run/track/objects/DespawnAfterHitSystem.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "run/track/themes/Districts.h"
#include "ui/library/UIScreenTable.h"
#include "ui/sprites/UISpritesConfig.h"
#include "ui/widgets/counts/ProgressView.h"

namespace kestrel::startup {

/// Every configuration asset of the game. They are loaded before anything else, and stay.
struct GameReferences {
    std::shared_ptr<run::CameraReferenceConfig> CameraReferenceConfig;
    std::shared_ptr<run::DistrictSetConfig> DistrictSetConfig;
    std::shared_ptr<run::CharactersDataConfig> CharactersDataConfig;
    // Has the same type as BoardConfig further down, but is a separate reference: each is checked
    // on its own, and setting one does not fill the other.
    std::shared_ptr<economy::BoardsConfig> BoardsConfig;
    std::shared_ptr<ui::UIScreenTable> UIScreens;
    std::shared_ptr<ui::UISpritesConfig> UISpritesConfig;
    std::shared_ptr<run::PlayerMovementConfig> PlayerMovementConfig;
    std::shared_ptr<run::InputConfig> PlayerInputConfig;
    std::shared_ptr<run::CollisionConfig> CollisionConfig;
    std::shared_ptr<run::PlayerAnimationConfig> PlayerAnimationConfig;
    std::shared_ptr<run::StatsConfig> StatsConfig;
    std::shared_ptr<run::FxConfig> FxConfig;
    std::shared_ptr<run::PickupSpawnConfig> PickupSpawnConfig;
    std::shared_ptr<economy::BoardsConfig> BoardConfig;
    std::shared_ptr<run::TimelineConfig> TimelineConfig;
    // The data of one character, where CharactersDataConfig above has a different type. Code
    // reaches the field by this exact spelling, so a rename has to change the field list below as
    // well.
    std::shared_ptr<run::CharacterDataConfig> GuarDataConfig;
    std::shared_ptr<run::GuardFollowConfig> GuardFollowConfig;
    std::shared_ptr<run::AudioConfig> AudioConfig;
    std::shared_ptr<run::MagnetPickupConfig> MagnetPickupConfig;
    std::shared_ptr<economy::PerkReferenceConfig> PerkReferenceConfig;
    std::shared_ptr<run::CoinDoublerConfig> CoinDoublerConfig;
    std::shared_ptr<run::CoinSackPickupConfig> CoinSackPickupConfig;
    std::shared_ptr<economy::CurrencyConfig> CurrencyConfig;
    std::shared_ptr<economy::RiderLadderRewardConfig> RiderLadderRewardConfig;
    std::shared_ptr<run::SecretStarPickUpConfig> SecretStarPickUpConfig;
    std::shared_ptr<run::ReviveConfig> ReviveConfig;
    std::shared_ptr<run::BouncyShieldPickupConfig> BouncyShieldConfig;
    std::shared_ptr<run::QualityConfig> QualityConfig;
    std::shared_ptr<run::ObstaclesDespawnConfig> ObstaclesDespawnConfig;
    std::shared_ptr<ads::AdPlacementConfig> AdPlacementConfig;
    std::shared_ptr<economy::UnlocksCollectionConfig> UnlocksCollectionConfig;
    std::shared_ptr<ui::UiFxConfig> UiFxConfig;
    std::shared_ptr<run::SecretStarConfig> SecretStarConfig;
    std::shared_ptr<run::MagnetizedPowerUpSpawnConfig> MagnetizedPowerUpSpawnConfig;
    // An address and not a loaded object, so OnLoaded can tell only that it is set. A wrong
    // address passes that check and shows up when the asset is loaded.
    AssetRef GlobalShaderConfig; ///< Loaded later, by the first system that needs it.
    std::shared_ptr<run::SchedulersConfig> SchedulersConfig;
    std::shared_ptr<economy::shopv2::ShopProductVisualSetConfig> ShopProductVisualSetConfig;
    // Required even when the game runs without its debug tools, since OnLoaded makes no exception
    // for any field.
    std::shared_ptr<debug::DebugConfig> DebugConfig;
    // A pointer missing from this list would still compile, but a null in it would pass OnLoaded
    // and surface only where it is first used.
    KESTREL_FIELDS(CameraReferenceConfig, DistrictSetConfig, CharactersDataConfig, BoardsConfig, UIScreens,
                   UISpritesConfig, PlayerMovementConfig, PlayerInputConfig, CollisionConfig, PlayerAnimationConfig,
                   StatsConfig, FxConfig, PickupSpawnConfig, BoardConfig, TimelineConfig, GuarDataConfig,
                   GuardFollowConfig, AudioConfig, MagnetPickupConfig, PerkReferenceConfig, CoinDoublerConfig,
                   CoinSackPickupConfig, CurrencyConfig, RiderLadderRewardConfig, SecretStarPickUpConfig, ReviveConfig,
                   BouncyShieldConfig, QualityConfig, ObstaclesDespawnConfig, AdPlacementConfig,
                   UnlocksCollectionConfig, UiFxConfig, SecretStarConfig, MagnetizedPowerUpSpawnConfig,
                   GlobalShaderConfig, SchedulersConfig, ShopProductVisualSetConfig, DebugConfig)
};

struct GameReferencesConfig : Asset {
    // Held by value, while its pointers are shared: a copy from LoadReferences points to the same
    // configuration objects, so a change made through one copy is seen through the others.
    GameReferences References;
    KESTREL_FIELDS(References)

    /// Throws for a reference that is not set.
    void OnLoaded() override;
    /// Fails as the load does.
    static Task<GameReferences> LoadReferences(AssetRef reference);
};

} // namespace kestrel::startup
