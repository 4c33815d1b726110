#pragma once

#include "engine/ecs/Entity.h"
#include "engine/scene/Component.h"
#include "run/effects/FxEvent.h"

namespace kestrel::run {

/// Lets a character's clips and animator states play effects on its entity. It does nothing once that is gone.
class VfxEventListener : public Component {
public:
    void Init(PackedEntityWithWorld packedEntity) { _packedEntity = std::move(packedEntity); }
    /// These ignore any asset but an FxEventObject.
    void VfxPlayEvent(const std::shared_ptr<Asset>& object) { Push(object, true); }
    void VfxStopEvent(const std::shared_ptr<Asset>& object) { Push(object, false); }
    KESTREL_METHODS(&VfxEventListener::VfxPlayEvent, &VfxEventListener::VfxStopEvent)

private:
    void Push(const std::shared_ptr<Asset>& object, bool play) const;

    PackedEntityWithWorld _packedEntity;
};

/// Pushes the event to every rider.
void PushPlayerFx(EcsWorld& world, const FxEvent& event);

} // namespace kestrel::run
