#pragma once

#include "core/container/DiContainer.h"
#include "economy/season/SeasonPassModel.h"
#include "gamedata/records/SeasonPass.h"
#include "net/connection/INetworkService.h"
#include "profile/ProfileService.h"

namespace kestrel::economy {

/// The seasons of the game data joined with the progress in the profile. Storing writes the profile at once.
class ISeasonPassDataProvider {
public:
    virtual ~ISeasonPassDataProvider() = default;
    [[nodiscard]] virtual std::optional<std::string> TryGetCurrentSeasonId(DateTime serverTime) const = 0;
    /// Nothing for a season that the game data does not hold.
    [[nodiscard]] virtual std::optional<DateTime> TryGetSeasonStart(const std::string& id) const = 0;
    [[nodiscard]] virtual std::optional<SeasonPassModel> TryGetStoredSeason() const = 0;
    [[nodiscard]] virtual bool StoredPremiumPass() const = 0;
    virtual void Update(const SeasonPassModel& model) = 0;
    /// Begins the season afresh, with the points kept from before the game knew any season.
    virtual void ResetSeason(const std::string& id) = 0;
    /// Keeps points for the first season that the game comes to know, while it has known none. False when a season
    /// is stored, which takes points through `Update` (or not at all, when the game data no longer holds it).
    virtual bool KeepPointsForNextSeason(int added) = 0;
};

class SeasonPassDataProvider final : public ISeasonPassDataProvider {
public:
    using Dependencies = Needs<profile::IProfileService&, SeasonPassGameData>;
    SeasonPassDataProvider(profile::IProfileService& profileService, SeasonPassGameData gameData)
        : _profileService(profileService), _seasons(std::move(gameData.Seasons)) {}

    std::optional<std::string> TryGetCurrentSeasonId(DateTime serverTime) const override;
    std::optional<DateTime> TryGetSeasonStart(const std::string& id) const override;
    std::optional<SeasonPassModel> TryGetStoredSeason() const override;
    bool StoredPremiumPass() const override { return Stored().HasPremiumPass; }
    void Update(const SeasonPassModel& model) override { Store(model.ToProfile()); }
    void ResetSeason(const std::string& id) override;
    bool KeepPointsForNextSeason(int added) override;

private:
    [[nodiscard]] const profile::SeasonPassProfile& Stored() const;
    void Store(profile::SeasonPassProfile season);

    profile::IProfileService& _profileService;
    std::vector<SeasonGameData> _seasons;
};

/// The track of tiers that the player climbs with season points. Every player holds the premium pass.
class ISeasonPassService {
public:
    virtual ~ISeasonPassService() = default;
    /// Starts afresh when the server's time says that a later season has begun; a season stored at a time that was
    /// wrong ahead keeps its progress until the one after it begins.
    virtual void RefreshSeason() = 0;
    [[nodiscard]] virtual std::optional<SeasonPassModel> TryGetModel() const = 0;
    virtual void Update(const SeasonPassModel& model) = 0;
    virtual void ActivatePremiumPass() = 0;
    /// Season points earned while no season is stored (a first start offline): kept for the season that the game
    /// next knows. False when nothing keeps them.
    virtual bool KeepPointsForNextSeason(int added) = 0;
};

class SeasonPassService final : public ISeasonPassService {
public:
    using Dependencies = Needs<ISeasonPassDataProvider&, net::INetworkService&>;
    SeasonPassService(ISeasonPassDataProvider& dataProvider, const net::INetworkService& networkService)
        : _dataProvider(dataProvider), _networkService(networkService) {}

    void RefreshSeason() override;
    std::optional<SeasonPassModel> TryGetModel() const override { return _dataProvider.TryGetStoredSeason(); }
    void Update(const SeasonPassModel& model) override { _dataProvider.Update(model); }
    void ActivatePremiumPass() override;
    bool KeepPointsForNextSeason(int added) override { return _dataProvider.KeepPointsForNextSeason(added); }

private:
    ISeasonPassDataProvider& _dataProvider;
    const net::INetworkService& _networkService;
    bool _toldKept = false;
};

class NullSeasonPassService final : public ISeasonPassService {
public:
    void RefreshSeason() override {}
    std::optional<SeasonPassModel> TryGetModel() const override { return std::nullopt; }
    void Update(const SeasonPassModel&) override {}
    void ActivatePremiumPass() override {}
    bool KeepPointsForNextSeason(int) override { return false; }
};

} // namespace kestrel::economy
