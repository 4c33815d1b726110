/*
 * Enters the components and configuration assets that characters are made of, along with the
 * guard's follow settings, in the registry it is given; it keeps no state.
 */
#include "run/character/CharacterTypes.h"

#include "run/character/CharacterConfigs.h"
#include "run/character/GroundSettling.h"
#include "run/guard/GuardComponents.h"

namespace kestrel::run {

void RegisterCharacterTypes(TypeRegistry& types) {
    types.Add<GroundSettler, GroundedView>();
    types.Add<CharacterDataConfig, CharactersDataConfig, PlayerAnimationConfig, GuardFollowConfig>();
    types.Add<RigComponent, AttachPointsComponent, SkinnedModelComponent, SkinnedRendererComponent>();
}

} // namespace kestrel::run
