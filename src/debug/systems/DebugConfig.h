#pragma once

#include "engine/assets/Asset.h"
#include "engine/canvas/graphics/Sprite.h"
#include "gamedata/DataTag.h"

namespace kestrel::debug {

/// What the debug tools load and offer: the collider templates, the frame-rate overlays and the objects that can be
/// dropped ahead of the rider.
struct DebugConfig : Asset {
    struct ColliderMapping {
        std::string LayerName; ///< Empty: the collider of objects on no particular layer.
        AssetRef DebugColliderReference;
        KESTREL_FIELDS(LayerName, DebugColliderReference)
    };
    struct LevelSettings {
        std::vector<ColliderMapping> ColliderMappings;
        KESTREL_FIELDS(ColliderMappings)
    };
    struct CharacterSettings {
        /// A capsule of height 2 and radius 0.5, which is scaled to the rider's controller.
        AssetRef CharacterControllerReference;
        KESTREL_FIELDS(CharacterControllerReference)
    };
    struct PerformanceSettings {
        AssetRef PerformanceMonitorReference;
        AssetRef FPSCounterReference;
        KESTREL_FIELDS(PerformanceMonitorReference, FPSCounterReference)
    };
    struct SpawnSetting {
        std::string Name;
        std::string KeyCode; ///< The key's name, as the input names it ("J", "Keypad +").
        DataTag SpawnTag;
        std::shared_ptr<Sprite> Icon;
        KESTREL_FIELDS(Name, KeyCode, SpawnTag, Icon)
    };

    LevelSettings Level;
    CharacterSettings Character;
    PerformanceSettings Performance;
    std::vector<SpawnSetting> Spawns;
    KESTREL_FIELDS(Level, Character, Performance, Spawns)

    /// Names must be unique and never "NONE", which the spawn radios use for no choice; keys must leave the rider's
    /// controls (arrows, WASD, Space) and the time-scale digits alone.
    void Check() const override;
};

} // namespace kestrel::debug
