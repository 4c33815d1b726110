#pragma once

#include "trials/Trial.h"

#include <optional>

namespace kestrel::trials {

/// The player's trials as the profile keeps them.
class ITrialStorage {
public:
    virtual ~ITrialStorage() = default;

    [[nodiscard]] virtual std::vector<profile::TrialData> GetTrialDatas() const = 0;
    /// Without writing the file.
    virtual void AddNewTrial(const profile::TrialData& data) = 0;
    virtual void SetTrialAndPersist(const Trial& trial) = 0;
    /// Stores the data and writes the profile at once.
    virtual void SetTrialDataAndPersist(const profile::TrialData& data) = 0;
    [[nodiscard]] virtual std::optional<profile::TrialData> TryGetTrialData(std::string_view trialId) const = 0;
    /// Reaches the file with the next write.
    virtual void RemoveTrial(std::string_view trialId) = 0;
    /// The minimum date until the introduction trial is given.
    [[nodiscard]] virtual DateTime GetIntroductionTrialStartDate() const = 0;
    virtual void SetIntroductionTrialStartDate(DateTime dateTime) = 0;
};

} // namespace kestrel::trials
