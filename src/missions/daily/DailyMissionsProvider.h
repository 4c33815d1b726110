#pragma once

#include "gamedata/Collection.h"
#include "missions/MissionsCatalogue.h"

namespace kestrel::missions {

/// The daily catalogue of both kinds, read once from the game data; later changes of the game data are not seen.
class DailyMissionsProvider {
public:
    /// Throws when two records share an id.
    explicit DailyMissionsProvider(const gamedata::DailyMissionCollection& collection);

    [[nodiscard]] const IMissionsProvider<gamedata::GameplayMissionData>& Gameplay() const { return _gameplay; }
    [[nodiscard]] const IMissionsProvider<gamedata::MetaMissionData>& Meta() const { return _meta; }

private:
    MissionsCatalogue<gamedata::GameplayMissionData> _gameplay;
    MissionsCatalogue<gamedata::MetaMissionData> _meta;
};

} // namespace kestrel::missions
