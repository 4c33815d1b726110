/*
 * Builds the guard's scene objects from his config and ties them to one entity, which other
 * systems find by its GuardReferencesComponent. The destroy system deletes that entity, and the
 * component's AutoReset destroys the root object.
 */
#include "run/guard/GuardCharacterSystems.h"

#include "gamedata/DataTags.h"
#include "run/character/CharacterBuilder.h"
#include "run/effects/VfxComponent.h"
#include "run/effects/VfxEventListener.h"
#include "run/flow/SharedData.h"
#include "run/guard/GuardComponents.h"
#include "run/timeline/TimelineComponents.h"

namespace kestrel::run {

void GuardCharacterCreateSystem::Init(EcsSystems& systems) {
    const Ref<SceneObject> root = SceneObject::Create("GuardAndDog");
    const Ref<RigComponent> rig = CharacterDataConfigExtension::Build(*_config, *root).Rig;

    const Entity guard = World().NewEntity();
    // The root serves both as the object to destroy and as the transform that follows the rider;
    // the rig is moved on its own.
    World().Add(guard, GuardReferencesComponent{root, root, rig->Object(), rig->Animator});
    World().Add(guard, VfxComponent{.EventListener = rig->Object().GetComponentInChildren<VfxEventListener>(),
                                    .ThemeConfigTag = DataTags::Vfx::Themes_CharacterDefault});
    World().Add<EventComponent<FxEvent>>(guard);
    // Goes to the timeline's own events, which outlast the frame until the timeline system empties
    // them. A rig without a tagged animator announces nothing.
    if (const Ref<DataTagAnimator> tagged = root->GetComponentInChildren<DataTagAnimator>()) {
        systems.Shared<SharedData>().TimelineEvents.Push(AddTimelineAnimatorEvent{tagged->DataTag, tagged->Animator});
    }
}

void GuardCharacterDestroySystem::Init(EcsSystems&) {
    for (const Entity guard : World().Filter<GuardReferencesComponent>()) {
        World().DelEntity(guard);
    }
}

} // namespace kestrel::run
