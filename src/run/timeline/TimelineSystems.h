#pragma once

#include "engine/ecs/Ecs.h"
#include "run/timeline/TimelineComponents.h"
#include "run/timeline/TimelineConfig.h"

namespace kestrel::run {

/// Carries out the requests in `SharedData::TimelineEvents`, and empties them. It binds each timeline's tracks to the
/// registered animators, to the rig's cameras and to a receiver for its signals.
class TimelineSystem final : public IEcsRunSystem {
public:
    explicit TimelineSystem(std::shared_ptr<TimelineConfig> config) : _config(std::move(config)) {}
    void Run(EcsSystems& systems) override;

private:
    void RegisterAnimators();
    void AddAnimator(DataTag tag, const Ref<Animator>& animator);
    void RemoveAnimator(DataTag tag);
    void Start(const TimelineEvent& event);
    void PrepareDirector(TimelineComponent& timeline, const TimelineEvent& event);
    void BindAnimationTracks(const TimelineComponent& timeline);
    void BindCameras(const TimelineComponent& timeline);

    std::shared_ptr<TimelineConfig> _config;
    EcsShared<SharedData> _shared{this};
    EcsFilter<TimelineComponent> _timelines{this};
    EcsSingleton<TimelineAnimatorsComponent> _registry{this};
};

/// Prepares every configured timeline.
class TimelinePrewarmSystem final : public IEcsInitSystem {
public:
    explicit TimelinePrewarmSystem(std::shared_ptr<TimelineConfig> config) : _config(std::move(config)) {}
    void Init(EcsSystems& systems) override;

private:
    std::shared_ptr<TimelineConfig> _config;
};

/// Asks for the timeline that leads into a run.
class TimelinePlayStartRunSystem final : public IEcsInitSystem {
public:
    void Init(EcsSystems& systems) override;
};

/// Removes every timeline and forgets the registered animators.
class TimelineCleanupSystem final : public IEcsDestroySystem {
public:
    void Destroy(EcsSystems& systems) override;
};

} // namespace kestrel::run
