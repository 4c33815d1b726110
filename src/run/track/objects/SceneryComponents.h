#pragma once

#include "core/random/Randomizer.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {
class Animation;
}

// Small behaviours for the art of chunks.
namespace kestrel::run {

/// Takes a random heading each time it is enabled.
class RandomRotation final : public Component {
public:
    float MinRotation = 0;
    float MaxRotation = 360;
    float CurrentRotation = 0;
    KESTREL_FIELDS(MinRotation, MaxRotation)

    void OnEnable() override;
};

/// Keeps a water surface level and at the one height that all water has.
class FixedWaterPosition final : public Component {
public:
    static constexpr float Height = -1.94f;

    void Update() override;
};

/// Swaps the museum's usual exhibit for the hidden one when the rider enters the trigger on this object.
class MuseumSecretAreaToggleTEMP final : public Component {
public:
    KESTREL_FIELDS(_normalObject, _hiddenObject, _animation)

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter();
    KESTREL_METHODS(&MuseumSecretAreaToggleTEMP::OnTriggerEnter)

private:
    void ShowHidden(bool shown) const;
    [[nodiscard]] bool IsRiderInside() const;

    Ref<SceneObject> _normalObject;
    Ref<SceneObject> _hiddenObject;
    Ref<Animation> _animation;
    std::optional<float> _secondsUntilReset;
    bool _riderInside = false;
};

/// For laying out a row of chunks to look at: puts its children end to end in a random order.
class ArtShuffleChunkChildren final : public Component {
public:
    KESTREL_FIELDS(_seed)

    /// Each call goes on with the same random sequence.
    void Shuffle();

private:
    int _seed = 0;
    std::shared_ptr<IRandomizer> _randomizer;
};

} // namespace kestrel::run
