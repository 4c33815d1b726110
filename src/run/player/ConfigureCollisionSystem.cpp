/*
 * Hands the contact thresholds to the static classifier, then turns off collisions between the
 * rider's layer and each layer in the ignore mask.
 */
#include "run/player/ConfigureCollisionSystem.h"

#include "engine/base/Runtime.h"
#include "engine/physics/Physics.h"
#include "run/player/CharacterCollision.h"

namespace kestrel::run {

void ConfigureCollisionSystem::Init(EcsSystems&) {
    CharacterCollision::Configure(_config->StumbleCornerTolerance, _config->FrontCornerTolerance,
                                  _config->BottomAreaHeight, _config->TopAreaHeight);
    for (int layer = 0; layer < Layers::Count; ++layer) {
        if (_ignoredLayers.Contains(layer)) {
            PerGame<Physics>().IgnoreLayerCollision(Layers::Character, layer);
        }
    }
}

} // namespace kestrel::run
