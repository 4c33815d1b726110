/*
 * Builds blend states as plain values and finds the look for a tag. Each factory returns a fresh
 * state with `Applied` false and `Elapsed` 0, so a state put in force this way still has to be
 * drawn and starts its blend from the beginning. `Kind` alone tells which of `Fixed` and `Mixed`
 * holds data; the other keeps its defaults.
 */
#include "run/looks/GlobalShaderState.h"

#include "engine/base/Math.h"

namespace kestrel::run {

float GlobalShaderBlendState::StateMixed::T() const {
    // A duration of zero counts as finished, which also keeps the division away from zero. 0.5
    // seconds of 2 give 0.25.
    return Duration > 0 ? Clamp01(Elapsed / Duration) : 1;
}

GlobalShaderBlendState GlobalShaderBlendState::MakeBlendTo(const GlobalShaderBlendState& state,
                                                           SharedShaderValues target, float duration, bool overriding) {
    if (state.Kind == GlobalShaderBlendKind::Empty) {
        return MakeFixed(std::move(target), overriding);
    }
    // With A to B under way, a request for C gives B to C from the start; a request for B becomes
    // a fixed B at once, through the check in `MakeMixed`.
    return MakeMixed(state.Kind == GlobalShaderBlendKind::Fixed ? state.Fixed.Src : state.Mixed.Dst, std::move(target),
                     duration, overriding);
}

GlobalShaderBlendState GlobalShaderBlendState::MakeMixed(SharedShaderValues src, SharedShaderValues dst, float duration,
                                                         bool overriding) {
    if (src == dst) {
        return MakeFixed(std::move(dst), overriding);
    }
    return {.Overriding = overriding,
            .Kind = GlobalShaderBlendKind::Mixed,
            .Mixed = {std::move(src), std::move(dst), duration}};
}

GlobalShaderBlendState GlobalShaderBlendState::MakeFixed(SharedShaderValues values, bool overriding) {
    return {.Overriding = overriding, .Kind = GlobalShaderBlendKind::Fixed, .Fixed = {std::move(values)}};
}

std::string GlobalShaderBlendState::ToString() const {
    switch (Kind) {
    case GlobalShaderBlendKind::Empty:
        return "Empty";
    case GlobalShaderBlendKind::Fixed:
        return "Fixed";
    case GlobalShaderBlendKind::Mixed:
        return fmt::format("Mixed({})", Mixed.T());
    }
    return "<none>";
}

const GlobalShaderState::GlobalShaderValueMapping* GlobalShaderState::ResolveMapping(DataTag tag) const {
    // The whole table is searched for the district before the empty one is tried, so a district's
    // entry wins even if it stands later. Among duplicates the first wins.
    for (const DataTag district : {District, DataTag()}) {
        for (const GlobalShaderValueMapping& mapping : Mapping) {
            if (mapping.Tag == tag && mapping.District == district) {
                return &mapping;
            }
        }
    }
    return nullptr;
}

SharedShaderValues GlobalShaderState::ResolveValues(DataTag tag) const {
    const GlobalShaderValueMapping* mapping = ResolveMapping(tag);
    // Null means no entry at all; an entry without a look carries default values, put there by the
    // preload.
    return mapping ? mapping->Values : nullptr;
}

} // namespace kestrel::run
