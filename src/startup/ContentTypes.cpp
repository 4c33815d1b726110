#include "startup/ContentTypes.h"

#include "engine/base/Runtime.h"
#include "engine/host/EngineTypes.h"

namespace kestrel::startup {

void RegisterContentTypes() {
    TypeRegistry& types = PerGame<TypeRegistry>();
    RegisterEngineTypes(types);
}

} // namespace kestrel::startup
