/*
 * Puts the trial storage on top of the player's profile. Plain setters only pass the change to the
 * profile's trials part, while the two that persist also have the profile service write it.
 */
#pragma once

#include "profile/ProfileService.h"
#include "trials/ITrialStorage.h"

namespace kestrel::trials {

class TrialStorage final : public ITrialStorage {
public:
    explicit TrialStorage(profile::IProfileService& profileService) : _profileService(profileService) {}

    std::vector<profile::TrialData> GetTrialDatas() const override { return Part().GetTrials(); }
    void AddNewTrial(const profile::TrialData& data) override { Part().SetTrial(data); }
    void SetTrialAndPersist(const Trial& trial) override { SetTrialDataAndPersist(trial.ToTrialData()); }
    void SetTrialDataAndPersist(const profile::TrialData& data) override {
        // Changed first, so that the write includes it.
        Part().SetTrial(data);
        _profileService.Write();
    }
    std::optional<profile::TrialData> TryGetTrialData(std::string_view trialId) const override {
        return Part().TryGetTrial(trialId);
    }
    void RemoveTrial(std::string_view trialId) override { Part().RemoveTrial(trialId); }
    DateTime GetIntroductionTrialStartDate() const override { return Part().GetIntroductionTrialStartDate(); }
    void SetIntroductionTrialStartDate(DateTime dateTime) override { Part().SetIntroductionTrialStartDate(dateTime); }

private:
    // Looked up anew on each call, so that no reference to a part of the profile is kept between
    // calls.
    [[nodiscard]] profile::PlayerTrialsProfile& Part() const { return _profileService.PlayerProfile().TrialsProfile(); }

    profile::IProfileService& _profileService;
};

} // namespace kestrel::trials
