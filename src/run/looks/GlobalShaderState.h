#pragma once

#include "engine/scene/Ref.h"
#include "gamedata/DataTag.h"

namespace kestrel::engine {
class DirectionalLight;
}

namespace kestrel::run {

struct GlobalShaderValues;
/// Blends tell looks apart by their identity, not by their values.
using SharedShaderValues = std::shared_ptr<const GlobalShaderValues>;

enum class GlobalShaderBlendKind { Empty, Fixed, Mixed };

/// The look in force, or the blend between two.
struct GlobalShaderBlendState {
    struct StateFixed {
        SharedShaderValues Src;
    };
    struct StateMixed {
        SharedShaderValues Src;
        SharedShaderValues Dst;
        float Duration = 0;
        float Elapsed = 0;

        [[nodiscard]] float T() const;
    };

    bool Overriding = false; ///< A special look, which the districts' own blends leave alone.
    bool Applied = false;
    GlobalShaderBlendKind Kind = GlobalShaderBlendKind::Empty;
    StateFixed Fixed;
    StateMixed Mixed;

    /// A blend begun during a blend starts from the old destination.
    [[nodiscard]] static GlobalShaderBlendState MakeBlendTo(const GlobalShaderBlendState& state,
                                                            SharedShaderValues target, float duration, bool overriding);
    [[nodiscard]] static GlobalShaderBlendState MakeMixed(SharedShaderValues src, SharedShaderValues dst,
                                                          float duration, bool overriding);
    [[nodiscard]] static GlobalShaderBlendState MakeFixed(SharedShaderValues values, bool overriding);
    [[nodiscard]] std::string ToString() const;
};

/// A singleton of the default world.
struct GlobalShaderState {
    struct GlobalShaderValueMapping {
        std::string Label;
        DataTag Tag;
        DataTag District;
        SharedShaderValues Values;
    };

    Ref<DirectionalLight> Light;
    std::vector<GlobalShaderValueMapping> Mapping;
    DataTag District; ///< Where the rider is.
    GlobalShaderBlendState Blend;

    /// The current district's own entry, else the one for all districts, else null.
    [[nodiscard]] const GlobalShaderValueMapping* ResolveMapping(DataTag tag) const;
    [[nodiscard]] SharedShaderValues ResolveValues(DataTag tag) const;
};

} // namespace kestrel::run
