#pragma once
// A trial as the game plays it: its riders and their tickets, its progress and ladder, and how its runs are set up.

#include "engine/assets/Asset.h"
#include "engine/base/DateTime.h"
#include "engine/base/Math.h"
#include "gamedata/records/Trials.h"
#include "profile/record/ProfileEntries.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrel::trials {

using gamedata::DataTag;

/// How one trial type plays and looks. The run's own configurations are named by address and loaded by the run.
struct TrialConfig {
    DataTag TypeTag;
    /// One per rider of the type's game data, in the same order: the tickets each rider starts with.
    std::vector<int> DefaultTicketAmounts;
    AssetRef MovementConfig;
    AssetRef District; ///< The district's theme stack.
    DataTag DistrictTag;
    AssetRef Chunkset;
    std::string LocalizationKey;
    AssetRef TrialBanner;
    AssetRef TrialBackground;
    Color BackgroundColor;
    Color GradientColor;
    std::string Name;
    KESTREL_FIELDS(TypeTag, DefaultTicketAmounts, MovementConfig, District, DistrictTag, Chunkset, LocalizationKey,
                   TrialBanner, TrialBackground, BackgroundColor, GradientColor, Name)

    [[nodiscard]] const std::string& NameIdentifier() const { return Name; }
};

struct TrialSetConfig final : Asset {
    std::vector<TrialConfig> Configurations;
    KESTREL_FIELDS(Configurations)
};

struct TrialScheduleRunTime {
    std::string Id;
    DataTag TypeTag;
    DateTime StartDate;
    DateTime EndDate; ///< The end of play plus the claim delay.
    auto operator<=>(const TrialScheduleRunTime&) const = default;
};

struct TrialRider {
    DataTag Id;
    Count Tickets = 0;
    Count TicketsUsed = 0; ///< Carried to and from the profile; nothing here changes it.
    bool WatchedAd = false;
};

struct TrialLadderStep {
    std::string LadderStepId;
    int Score = 0;
    std::string ScoreText;
    std::vector<gamedata::Reward> Rewards;

    static TrialLadderStep Create(const gamedata::LadderStep& step);
    static std::vector<TrialLadderStep> Create(const std::vector<gamedata::LadderStep>& steps);
};

/// The riders in the game data's order; a repeated rider keeps its first place.
class TrialRiders {
public:
    [[nodiscard]] TrialRider* Find(DataTag rider);
    [[nodiscard]] const TrialRider* Find(DataTag rider) const;
    void Set(const TrialRider& rider);
    [[nodiscard]] const std::vector<TrialRider>& All() const { return _riders; }
    [[nodiscard]] bool Empty() const { return _riders.empty(); }

private:
    std::vector<TrialRider> _riders;
};

/// A value: copies share the rider table and the claimed list, so a change to either is seen through every copy.
struct Trial {
    std::string Id;
    std::string NameIdentifier;
    DataTag TypeTag;
    int Progress = 0;         ///< The sum of the scores of the trial's runs.
    int PreviousProgress = 0; ///< The progress before the last change; not stored.
    DataTag District;
    std::shared_ptr<TrialRiders> Riders = std::make_shared<TrialRiders>();
    std::shared_ptr<std::vector<std::string>> RewardsClaimed = std::make_shared<std::vector<std::string>>();
    DataTag SelectedRider; ///< In memory only.
    std::vector<TrialLadderStep> LadderSteps;
    bool WasSeen = false;
    AssetRef Banner;
    AssetRef Background;
    AssetRef MovementConfig;
    Color BackgroundColor;
    Color GradientColor;
    std::string LocalizationKey;
    AssetRef Theme;
    AssetRef Chunkset;

    /// Stored ticket, used-ticket and advert lists of another length than the rider list are left for the defaults.
    /// Throws ArgumentException when the configuration has fewer ticket defaults than the game data has riders.
    static Trial Create(const gamedata::TrialGameData& gameData, const TrialConfig& config,
                        const profile::TrialData& data);

    [[nodiscard]] std::vector<DataTag> GetRiderIds() const;
    [[nodiscard]] profile::TrialData ToTrialData() const;
};

} // namespace kestrel::trials
