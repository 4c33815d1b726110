#pragma once

#include "gamedata/DataTags.h"
#include "missions/Mission.h"

namespace kestrel::missions {

/// Keeps one programme's mission progress in the player's profile.
class IMissionsProgressionStorage {
public:
    using Records = OrderedMap<DataTag, MissionProgress>;

    virtual ~IMissionsProgressionStorage() = default;
    /// Stores the record under its id; the profile is written by the next write.
    virtual void Set(const MissionProgress& missionProgress) = 0;
    /// Stores the record and writes the profile.
    virtual void SetAndWrite(const MissionProgress& missionProgress) = 0;
    /// Removes every record of the programme and writes the profile.
    virtual void Clear() = 0;
    [[nodiscard]] virtual int Count() const = 0;
    /// The stored records whose ids belong to that namespace, in stored order.
    [[nodiscard]] virtual Records Get(DataTagNamespace missionNamespace) const = 0;
    /// Without a write.
    virtual void Remove(DataTag missionId) = 0;

protected:
    /// Those of the stored records whose ids belong to the namespace, in stored order.
    [[nodiscard]] static Records InNamespace(const Records& stored, DataTagNamespace missionNamespace) {
        Records records;
        for (const auto& [id, progress] : stored) {
            if (BelongsToNamespace(id, missionNamespace)) {
                records.Append(id, progress);
            }
        }
        return records;
    }
};

} // namespace kestrel::missions
