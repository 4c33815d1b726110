#include "startup/ContentTypes.h"

#include "core/audio/AudioDataAsset.h"
#include "engine/base/Runtime.h"
#include "engine/host/EngineTypes.h"
#include "run/looks/GlobalShaderSystems.h"
#include "run/player/PlayerTypes.h"
#include "ui/localization/Localize.h"

namespace kestrel::startup {

void RegisterContentTypes() {
    TypeRegistry& types = PerGame<TypeRegistry>();
    RegisterEngineTypes(types);
    types.Add<AudioDataAsset>();
    ui::RegisterLocalizationTypes(types);
    run::RegisterLookTypes(types);
    run::RegisterPlayerTypes(types);
}

} // namespace kestrel::startup
