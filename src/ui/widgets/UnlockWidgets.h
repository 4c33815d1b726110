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
class UIConditionText final : public Component, public IInjectable {
public:
    void OnEnable() override;
    void InjectMembers(Injector& injector) override;

    KESTREL_FIELDS(_unlockID, _unlockText)

private:
    DataTag _unlockID;
    Ref<Label> _unlockText;
    economy::UnlocksCollectionConfig* _unlocksCollectionConfig = nullptr;
};

/// Shows one of two objects, by an unlock entry. It celebrates the unlock once, when the home screen is in view.
class UIConditionToggler final : public Component, public IInjectable, public IWithRefreshOnLayoutChange {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnLayoutRefresh() override;
    void InjectMembers(Injector& injector) override;

    KESTREL_FIELDS(_unlockID, _unlocked, _locked, _blackoutObject, _animation)

private:
    void SetUnlocked(bool unlocked);
    void PlayUnlocking();

    DataTag _unlockID;
    Ref<SceneObject> _unlocked;
    Ref<SceneObject> _locked;
    Ref<SceneObject> _blackoutObject;
    Ref<Animation> _animation;
    economy::UnlocksCollectionConfig* _unlocksCollectionConfig = nullptr;
    profile::IProfileService* _profileService = nullptr;
    UIScreen* _screen = nullptr;
};

} // namespace kestrel::ui
