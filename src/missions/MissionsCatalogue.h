#pragma once
// A programme's mission records of one kind, by id in data order, as its provider serves them.

#include "core/logging/Logs.h"
#include "missions/IMissionsProvider.h"

#include <fmt/format.h>

namespace kestrel::missions {

template <class T>
class MissionsCatalogue final : public IMissionsProvider<T> {
public:
    /// With `replaceDuplicates` a later record of an id takes the place of the earlier one; without, a second record
    /// of an id throws.
    void Add(const T& record, bool replaceDuplicates) {
        if (T* known = _records.Find(record.MissionId)) {
            if (!replaceDuplicates) {
                throw InvalidOperationException(fmt::format("Two missions have the id {}", record.MissionId));
            }
            *known = record;
            return;
        }
        _records.Append(record.MissionId, record);
    }

    std::optional<T> TryProvideMission(DataTag missionTag) const override {
        if (const T* record = _records.Find(missionTag)) {
            return *record;
        }
        Logs::Game().Error(fmt::format("Can not provide for mission id: {}, no such active mission.", missionTag));
        return std::nullopt;
    }
    std::vector<T> GetAllMissions() const override {
        std::vector<T> records;
        for (const auto& [id, record] : _records) {
            records.push_back(record);
        }
        return records;
    }
    std::vector<T> GetAllMissionsOfDifficultyLevel(gamedata::MissionDifficultyLevel level) const override {
        std::vector<T> records;
        for (const auto& [id, record] : _records) {
            if (record.DifficultyLevel == level) {
                records.push_back(record);
            }
        }
        return records;
    }

private:
    OrderedMap<DataTag, T> _records;
};

} // namespace kestrel::missions
