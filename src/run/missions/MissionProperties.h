#pragma once
// What a gameplay mission counts during a run, and when it may count. Each mission's entity owns new property objects
// for every run; a property keeps its own tracking from frame to frame and none of it is stored.

#include "engine/ecs/Ecs.h"
#include "gamedata/records/Missions.h"
#include "run/flow/RunData.h"

#include <memory>
#include <string>

namespace kestrel::run {

class IMissionProperty {
public:
    virtual ~IMissionProperty() = default;
    /// Once, when the mission's entity is made at the start of a run.
    virtual void Initialize(EcsSystems& systems, RunData& run, float amountToComplete) = 0;
    /// Every frame of the run. Also moves the property's tracking on, so ask it exactly once per frame.
    [[nodiscard]] virtual bool IsActive(EcsSystems& systems, RunData& run, float amountToComplete) = 0;
    /// The progress gathered since the last call, handed over: a second call in one frame gives 0.
    [[nodiscard]] virtual int ProgressInRun() = 0;
    /// What the run is worth once, at its end.
    [[nodiscard]] virtual int ProgressEndRun(EcsSystems& systems, RunData& run) = 0;
};

/// A counter of the run data. Its rise is seen frame by frame and replaced, not added: a rise in a frame whose
/// progress is not taken (the mission's gate was shut) is lost.
class PropertyIncrementalEvaluation : public IMissionProperty {
public:
    void Initialize(EcsSystems& systems, RunData& run, float amountToComplete) override;
    bool IsActive(EcsSystems& systems, RunData& run, float amountToComplete) override;
    int ProgressInRun() override;
    int ProgressEndRun(EcsSystems&, RunData&) override { return 0; }

protected:
    [[nodiscard]] virtual int GetValue(RunData& run) = 0;

private:
    int _prevValue = 0;
    int _progress = 0;
};

/// Items of one kind picked up, by their analytics name ("coin", "magnet", ...). Analytics counts every item that
/// the rider touches; the run credits none that reach the rider while he is dying (the coins of a sack, say), and
/// neither does this: a rise seen while he is dying is dropped.
class PropertyPickup final : public PropertyIncrementalEvaluation {
public:
    explicit PropertyPickup(std::string pickUpAnalyticsName) : _pickUpAnalyticsName(std::move(pickUpAnalyticsName)) {}
    bool IsActive(EcsSystems& systems, RunData& run, float amountToComplete) override;

protected:
    int GetValue(RunData& run) override;

private:
    std::string _pickUpAnalyticsName;
};

/// The coins that the run credits, as the run-over screen and the wallet get them: not the coins that reach the rider
/// (analytics counts those), for a coin taken in the frame of a crash or while he is dying is not the run's.
class PropertyCreditedCoins final : public PropertyIncrementalEvaluation {
protected:
    int GetValue(RunData& run) override { return run.Coins; }
};

class PropertyActivateBoard final : public PropertyIncrementalEvaluation {
protected:
    int GetValue(RunData& run) override { return run.BoardActivatedTimes; }
};

class PropertyStompCache final : public PropertyIncrementalEvaluation {
protected:
    int GetValue(RunData& run) override { return run.Stompables; }
};

/// Revives with keys and with adverts.
class PropertyReviveTotal final : public PropertyIncrementalEvaluation {
protected:
    int GetValue(RunData& run) override { return run.ReviveTotal(); }
};

class PropertySteamVent final : public PropertyIncrementalEvaluation {
protected:
    int GetValue(RunData& run) override { return run.SteamVents; }
};

/// Whole units of forward distance ridden on a board. While not riding it follows the rider, so the first riding
/// frame counts only the distance since the frame before.
class PropertyRideHoverboard final : public IMissionProperty {
public:
    void Initialize(EcsSystems&, RunData&, float) override {}
    bool IsActive(EcsSystems& systems, RunData& run, float amountToComplete) override;
    int ProgressInRun() override;
    int ProgressEndRun(EcsSystems&, RunData&) override { return 0; }

private:
    int _prevValue = 0;
    int _progress = 0;
};

/// Score gained. Unlike the counters it adds up, so score gained while the gate is shut counts later. The run's end
/// adds the points of the widgets still in flight, after the last frame of the run; the gate asked at the end sees
/// them, and the end of the run hands them over, so the mission counts the score that the run is credited with.
class PropertyScore final : public IMissionProperty {
public:
    void Initialize(EcsSystems&, RunData&, float) override {}
    bool IsActive(EcsSystems& systems, RunData& run, float amountToComplete) override;
    int ProgressInRun() override;
    int ProgressEndRun(EcsSystems&, RunData&) override { return ProgressInRun(); }

private:
    int _progress = 0;
    int _prevScore = 0;
};

/// Active once the run's multiplier reaches the mission's amount. Its climb is counted from 0, so the frame in which
/// the multiplier first reaches a whole N delivers N.
class PropertyMultiplierGoal final : public IMissionProperty {
public:
    void Initialize(EcsSystems&, RunData&, float) override { _highestValue = 0; }
    bool IsActive(EcsSystems& systems, RunData& run, float amountToComplete) override;
    int ProgressInRun() override;
    int ProgressEndRun(EcsSystems&, RunData&) override { return 0; }
    [[nodiscard]] static float GetValue(RunData& run) { return run.Multiplier; }

private:
    float _highestValue = 0;
    float _progress = 0;
};

/// Active in the district where the run started.
class PropertyInDistrict final : public IMissionProperty {
public:
    explicit PropertyInDistrict(DataTag districtTag) : _districtTag(districtTag) {}
    void Initialize(EcsSystems&, RunData&, float) override {}
    bool IsActive(EcsSystems&, RunData& run, float) override { return run.CurrentDistrict == _districtTag; }
    int ProgressInRun() override { return 0; }
    int ProgressEndRun(EcsSystems&, RunData&) override { return 0; }

private:
    DataTag _districtTag;
};

/// Active while the run is played as that rider; worth 1 at the end of such a run.
class PropertyPlayingAsRider final : public IMissionProperty {
public:
    explicit PropertyPlayingAsRider(DataTag riderTag) : _riderTag(riderTag) {}
    void Initialize(EcsSystems&, RunData&, float) override {}
    bool IsActive(EcsSystems&, RunData& run, float) override { return run.Rider == _riderTag; }
    int ProgressInRun() override { return 0; }
    int ProgressEndRun(EcsSystems&, RunData& run) override { return run.Rider == _riderTag ? 1 : 0; }

private:
    DataTag _riderTag;
};

/// Active while the rider stands on something.
class PropertyGrounded final : public IMissionProperty {
public:
    void Initialize(EcsSystems&, RunData&, float) override {}
    bool IsActive(EcsSystems& systems, RunData& run, float amountToComplete) override;
    int ProgressInRun() override { return 0; }
    int ProgressEndRun(EcsSystems&, RunData&) override { return 0; }
};

/// Active while the rider is in the state of which T is the component (rolling, stomping, jumping, diving).
template <class T>
class PropertyPresenceOfComponent final : public IMissionProperty {
public:
    void Initialize(EcsSystems&, RunData&, float) override {}
    bool IsActive(EcsSystems& systems, RunData&, float) override;
    int ProgressInRun() override { return 0; }
    int ProgressEndRun(EcsSystems&, RunData&) override { return 0; }
};

namespace MissionPropertyStrategyHelper {
/// A new property for the type, or null with the error "Undefined property for type {0}" for a type that has none
/// (`None`, `Pickup_Any_Powerup`, `Activate_Perk`, `Action_Run_Distance`, or an unknown number).
[[nodiscard]] std::unique_ptr<IMissionProperty> GetProperty(gamedata::GameplayMissionPropertyType propertyType);
} // namespace MissionPropertyStrategyHelper

} // namespace kestrel::run
