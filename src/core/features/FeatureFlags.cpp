/*
 * Answers feature queries from one collection per game, which SetCollection replaces as a whole.
 */
#include "core/features/FeatureFlags.h"

#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"

namespace kestrel::core {

using Published = std::optional<FeatureFlagsCollection>;

FeatureFlag FeatureFlags::Get(Feature feature) {
    const Published& flags = PerGame<Published>();
    // Before anything is published, a query quietly gives a disabled flag. Afterwards a feature
    // that is missing from the collection is logged as an error, though the caller still gets a
    // disabled flag.
    if (!flags) {
        return {};
    }
    const auto found = flags->find(feature);
    if (found == flags->end()) {
        EngineLog::Error({}, fmt::format("Unhandled feature referenced: {}", feature));
        return {};
    }
    return found->second;
}

void FeatureFlags::SetCollection(FeatureFlagsCollection collection) {
    PerGame<Published>() = std::move(collection);
}

} // namespace kestrel::core
