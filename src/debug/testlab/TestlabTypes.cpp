/*
 * Makes the configuration of scripted menu visits known to the type registry.
 */
#include "debug/testlab/TestlabTypes.h"

#include "debug/testlab/ScenarioDriverSystems.h"
#include "engine/assets/TypeRegistry.h"

namespace kestrel::debug {

void RegisterTestlabTypes(engine::TypeRegistry& types) {
    types.Add<UIInteractionScenarioConfig>();
}

} // namespace kestrel::debug
