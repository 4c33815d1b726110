#pragma once

#include "engine/base/Fields.h"
#include "engine/ecs/Ecs.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

struct SharedData;

/// Starts blends between looks. A member of a system (`GlobalShaderHelper _looks{this};`), or made from the default
/// world. A blend returns false, with a warning, for a tag that has no look.
class GlobalShaderHelper : public EcsWorldHandle<GlobalShaderHelper> {
public:
    using EcsWorldHandle::EcsWorldHandle;

    void UpdateDistrict(DataTag district) const;
    /// Refused while an override is in force.
    bool BlendTo(DataTag tag, float duration) const;
    bool BlendToOverride(DataTag tag, float duration) const { return MaybeStartBlendTo(tag, duration, true); }
    bool BlendToClearOverride(float duration) const { return MaybeStartBlendTo(DataTag(), duration, false); }
    bool MaybeStartBlendTo(DataTag tag, float duration, bool overriding) const;
};

/// A trigger on the track asks for a special look, or for the district's own again.
struct GlobalShaderConfigOverrideEvent {
    DataTag ConfigTag;
    bool DisableOverride = false;
    float BlendTime = 0;
    KESTREL_FIELDS(ConfigTag, DisableOverride, BlendTime)

    void Push(SharedData& shared) const;
};

} // namespace kestrel::run
