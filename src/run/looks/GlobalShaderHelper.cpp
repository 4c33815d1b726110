/*
 * Changes the GlobalShaderState singleton that holds the district and the current blend. Both ways
 * to start a blend end in MaybeStartBlendTo, which resolves the tag before it touches the state.
 */
#include "run/looks/GlobalShaderHelper.h"

#include "core/logging/Logs.h"
#include "run/flow/SharedData.h"
#include "run/looks/GlobalShaderState.h"

namespace kestrel::run {

void GlobalShaderHelper::UpdateDistrict(DataTag district) const {
    EcsSingleton<GlobalShaderState>(World()).Get().District = district;
}

bool GlobalShaderHelper::BlendTo(DataTag tag, float duration) const {
    // An overriding blend holds off ordinary ones: the tag is then not even resolved, and the
    // result is false without a warning.
    return !EcsSingleton<GlobalShaderState>(World()).Get().Blend.Overriding && MaybeStartBlendTo(tag, duration, false);
}

bool GlobalShaderHelper::MaybeStartBlendTo(DataTag tag, float duration, bool overriding) const {
    GlobalShaderState& state = EcsSingleton<GlobalShaderState>(World()).Get();
    const auto* mapping = state.ResolveMapping(tag);
    // An unknown tag leaves the running blend as it was.
    if (!mapping) {
        Logs::Game().WarningFormat("[Globals] failed to resolve mapping for: tag={0}", tag);
        return false;
    }
    // The new blend is made from the present one, which is therefore read before it is replaced.
    state.Blend = GlobalShaderBlendState::MakeBlendTo(state.Blend, mapping->Values, duration, overriding);
    return true;
}

void GlobalShaderConfigOverrideEvent::Push(SharedData& shared) const {
    shared.Events.Push(*this);
}

} // namespace kestrel::run
