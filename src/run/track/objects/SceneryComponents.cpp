/*
 * Turns, levels, swaps and lays out scenery objects through four components that share no state.
 * Three are driven by the engine through OnEnable and Update, while the shuffle runs when its
 * method is called. The exhibit toggle polls physics each frame and calls its own trigger method
 * on entry.
 */
#include "run/track/objects/SceneryComponents.h"

#include "core/random/WeightedRandom.h"
#include "engine/animation/Animation.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Random.h"
#include "engine/physics/Physics.h"
#include "run/track/leveldata/ChunkRoots.h"

namespace kestrel::run {

void RandomRotation::OnEnable() {
    CurrentRotation = PerGame<Random>().Range(MinRotation, MaxRotation);
    Object().SetRotation(Euler({0, CurrentRotation, 0}));
}

void FixedWaterPosition::Update() {
    SceneObject& water = Object();
    // The object moves along with its parent, so height and tilt are checked anew each frame and
    // written only when they differ.
    if (const Vec3 position = water.Position(); position.y != Height) {
        water.SetPosition({position.x, Height, position.z});
    }
    // Only the parent's heading survives: angles of (10, 90, 5) become (0, 90, 0).
    const Quat level = Euler({0, water.Parent() ? EulerAngles(water.Parent()->Rotation()).y : 0, 0});
    if (water.Rotation() != level) {
        water.SetRotation(level);
    }
}

void MuseumSecretAreaToggleTEMP::OnEnable() {
    _secondsUntilReset = 1;
    _riderInside = false;
}

void MuseumSecretAreaToggleTEMP::Update() {
    // Comes before the trigger test, so a rider who enters in the very frame the countdown ends
    // still sees the hidden object.
    if (_secondsUntilReset && (*_secondsUntilReset -= PerGame<FrameTime>().Delta) <= 0) {
        _secondsUntilReset.reset();
        ShowHidden(false);
    }
    // The exchange comes first so that leaving is stored too; with the operands swapped, a second
    // visit would not count as an entry.
    if (const bool inside = IsRiderInside(); !std::exchange(_riderInside, inside) && inside) {
        OnTriggerEnter();
    }
}

void MuseumSecretAreaToggleTEMP::OnTriggerEnter() {
    _animation->Play();
    ShowHidden(true);
}

void MuseumSecretAreaToggleTEMP::ShowHidden(bool shown) const {
    _normalObject->SetActive(!shown);
    _hiddenObject->SetActive(shown);
}

bool MuseumSecretAreaToggleTEMP::IsRiderInside() const {
    const Bounds trigger = Object().GetComponent<Collider>()->WorldBounds();
    std::array<Collider*, 1> found{};
    return !PerGame<Physics>()
                .OverlapBox(trigger.Center, trigger.Extents(), found, LayerMask::Of(Layers::Character))
                .empty();
}

void ArtShuffleChunkChildren::Shuffle() {
    if (!_randomizer) {
        _randomizer = std::make_shared<DeterministicRandomizer>(_seed);
    }
    const Vec3 home = Object().Position();
    // End anchors report world positions while children are placed locally, so the parent's offset
    // is taken out during the layout.
    Object().SetPosition({});
    const std::vector<Ref<SceneObject>> children = Object().Children();
    std::vector<WeightedEntry<int>> indices;
    while (indices.size() < children.size()) {
        indices.push_back({1, static_cast<int>(indices.size())});
    }
    WeightedRandomNonRepeatingList<int> order(indices, _randomizer);
    float z = 0;
    for (const Ref<SceneObject>& child : children) {
        const int drawn = order.Next();
        child->SetSiblingIndex(drawn);
        children[drawn]->SetPosition({0, 0, z});
        const Ref<IChunk> chunk = children[drawn]->GetComponent<IChunk>();
        // An end anchor at 30 moves z from 0 to 30, and one at 50 then adds 20.
        z += chunk ? chunk->EndAnchorWorldPosition().z - z : Levels::ChunkUnitLength;
    }
    Object().SetPosition(home);
}

} // namespace kestrel::run
