#pragma once

#include "gamedata/records/Nullable.h"

namespace kestrel::gamedata {

struct LevelProgressionStep {
    int XPRequired = 0;

    void Describe(auto& field) { field("xpRequired", XPRequired); }
};

struct LevelProgression {
    NullableArray<LevelProgressionStep> LevelSteps; ///< Step i belongs to level i + 1.

    void Describe(auto& field) { field("levelProgressionSteps", LevelSteps); }
};

/// A progression through levels.
class IProgress {
public:
    virtual ~IProgress() = default;
    [[nodiscard]] virtual int GetProgressRequiredFor(int level) const = 0;
    [[nodiscard]] virtual int MaxProgression() const = 0;
};

} // namespace kestrel::gamedata
