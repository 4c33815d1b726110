#pragma once

#include "core/audio/AudioDataAsset.h"
#include "core/events/EventComponent.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/DataTag.h"

#include <map>

// Nothing spawns effects by itself: it pushes an FxEvent onto the `EventComponent<FxEvent>` of the character that is
// to show it, and the FxEventListenerSystem does the rest at the end of the frame.
namespace kestrel::run {

class VfxEventListener;
class VfxHandler;

/// One effect of the game: any of a visual, a sound and a camera shake.
class FxEventObject : public Asset {
public:
    DataTag ReferenceTag; ///< The visual, in the character's theme.
    DataTag CameraShakeTag;
    std::shared_ptr<core::AudioDataAsset> AudioDataAsset;
    bool CountCalls = false; ///< It stops only when there have been as many stops as plays.
    KESTREL_FIELDS(ReferenceTag, CameraShakeTag, AudioDataAsset, CountCalls)
};

struct FxEvent {
    std::shared_ptr<FxEventObject> EventObject;
    bool Play = false; ///< Otherwise it is stopped.
};

/// The visuals of a kind of character. What it lacks it takes from its parent.
class VfxThemeConfig : public Asset {
public:
    struct VfxThemedReference {
        DataTag ReferenceTag;
        Ref<SceneObject> Template; ///< With a VfxHandler on its root.
        DataTag AttachTag;
        Vec3 Offset;
        Vec3 Rotation;
        bool UseEnable = false;
        bool WaitForDisable = false;
        KESTREL_FIELDS(ReferenceTag, Template, AttachTag, Offset, Rotation, UseEnable, WaitForDisable)
    };

    DataTag ThemeTag;
    std::shared_ptr<VfxThemeConfig> ParentConfig;
    std::vector<VfxThemedReference> References;
    KESTREL_FIELDS(ThemeTag, ParentConfig, References)

    /// Null when neither this theme nor one above it has the tag.
    [[nodiscard]] const VfxThemedReference* GetReferencedTemplate(DataTag referenceTag) const;
    void Check() const override;
};

/// On a character that shows effects.
struct VfxComponent {
    Ref<VfxEventListener> EventListener;
    DataTag ThemeConfigTag;
    std::shared_ptr<VfxThemeConfig> ThemeConfig;              ///< Found on first use.
    std::map<DataTag, Ref<VfxHandler>> EventInstancesByEvent; ///< Each is made once and played again and again.
    std::map<DataTag, int> EventStartedTimes;                 ///< Plays less counted stops.
};

class FxConfig : public Asset {
public:
    struct TaggedVfxThemeConfigReference {
        DataTag Tag;
        AssetRef Reference;
        KESTREL_FIELDS(Tag, Reference)
    };

    std::vector<TaggedVfxThemeConfigReference> ThemeConfigs;
    std::shared_ptr<FxEventObject> StumbleVfx;
    std::shared_ptr<FxEventObject> DeathFx;
    std::shared_ptr<FxEventObject> WaterDeathFx;
    std::shared_ptr<FxEventObject> GuardAndDogEnterFx;
    std::shared_ptr<FxEventObject> GuardAndDogCaughtFx;
    std::shared_ptr<FxEventObject> CoinVfx;
    std::shared_ptr<FxEventObject> BoardChargeVFX;
    std::shared_ptr<FxEventObject> BoardCollisionVFX;
    std::shared_ptr<FxEventObject> StompVfx;
    std::shared_ptr<FxEventObject> StompMildVfx;
    std::shared_ptr<FxEventObject> BouncyShieldStompFx;
    std::shared_ptr<FxEventObject> BouncyShieldCollisionFx;
    std::shared_ptr<FxEventObject> BubbleBounceFx;
    KESTREL_FIELDS(ThemeConfigs, StumbleVfx, DeathFx, WaterDeathFx, GuardAndDogEnterFx, GuardAndDogCaughtFx, CoinVfx,
                   BoardChargeVFX, BoardCollisionVFX, StompVfx, StompMildVfx, BouncyShieldStompFx,
                   BouncyShieldCollisionFx, BubbleBounceFx)
};

} // namespace kestrel::run
