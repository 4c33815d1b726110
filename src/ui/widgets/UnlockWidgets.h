#pragma once

#include "engine/animation/Animation.h"
#include "engine/canvas/graphics/Label.h"
#include "gamedata/DataTag.h"
#include "ui/library/UIScreen.h"

namespace kestrel::economy {
struct UnlocksCollectionConfig;
}
namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::ui {

/// Shows what an unlock entry asks of the player.
class UIConditionText final : public Component {
public:
    using Dependencies = Needs<economy::UnlocksCollectionConfig&>;
    explicit UIConditionText(economy::UnlocksCollectionConfig& unlocksCollectionConfig)
        : _unlocksCollectionConfig(unlocksCollectionConfig) {}
    /// The pattern in a template, which is only copied.
    UIConditionText() = default;

    void OnEnable() override;

    KESTREL_FIELDS(_unlockID, _unlockText)

private:
    DataTag _unlockID;
    Ref<Label> _unlockText;
    ServiceRef<economy::UnlocksCollectionConfig> _unlocksCollectionConfig;
};

/// Shows one of two objects, by an unlock entry. It celebrates the unlock once, when the home screen is in view.
class UIConditionToggler final : public Component, public IWithRefreshOnLayoutChange {
public:
    using Dependencies = Needs<economy::UnlocksCollectionConfig&, profile::IProfileService&, UIScreen&>;
    UIConditionToggler(economy::UnlocksCollectionConfig& unlocksCollectionConfig,
                       profile::IProfileService& profileService, UIScreen& screen)
        : _unlocksCollectionConfig(unlocksCollectionConfig), _profileService(profileService), _screen(screen) {}
    /// The pattern in a template, which is only copied.
    UIConditionToggler() = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnLayoutRefresh() override;

    KESTREL_FIELDS(_unlockID, _unlocked, _locked, _blackoutObject, _animation)

private:
    void SetUnlocked(bool unlocked);
    void PlayUnlocking();

    DataTag _unlockID;
    Ref<SceneObject> _unlocked;
    Ref<SceneObject> _locked;
    Ref<SceneObject> _blackoutObject;
    Ref<Animation> _animation;
    ServiceRef<economy::UnlocksCollectionConfig> _unlocksCollectionConfig;
    ServiceRef<profile::IProfileService> _profileService;
    ServiceRef<UIScreen> _screen;
};

} // namespace kestrel::ui
