#pragma once

#include "core/logging/Log.h"
#include "run/perks/PerkEvents.h"
#include "ui/screens/run/ScreenRun.h"

#include <deque>

namespace kestrel::core {
class IContext;
}

namespace kestrel::run {

/// Gives the run's feedback entities and events their widgets on the run screen, all from one pool.
class FeedbackSpawner {
public:
    explicit FeedbackSpawner(std::string poolCategory);

    void PrewarmPools(ScreenRun& screen);
    void Update(EcsWorld& world, SharedData& shared);
    void TearDown();
    /// Starts decoding a picture that the run's screen is given once the run has begun (the board's icon, once the
    /// board has loaded), and holds it until the run is over as it does those of the screen.
    void Prefetch(const std::shared_ptr<Sprite>& sprite);

private:
    static constexpr float ScoreVisualDelay = 0.04f;
    static constexpr float PerkVisualDelay = 0.6f;

    /// Decodes the pictures of the feedback on threads of their own as a run begins, where something draws them, and
    /// lets go of those that it did not show once it is over.
    void PrefetchPictures(bool running);
    /// One at a time: the next waits until the entity of the one in flight is gone.
    void CreateScoreWidgets(EcsWorld& world, float now);
    void CreatePowerupWidgets(EcsWorld& world);
    void ShowNextPerkVisual(float now);
    void CreateBoardPerkVisual(EcsWorld& world);
    void CreateKeyVisual(EcsWorld& world);
    /// `offset` above the rider; the widget goes back to the pool with the entity.
    SceneObject& SpawnFor(EcsWorld& world, Entity entity, const Ref<SceneObject>& widgetTemplate, float offset);
    SceneObject& Spawn(const Ref<SceneObject>& widgetTemplate, SceneObject& parent, float offset);

    std::shared_ptr<Pool> _pool;
    /// The pictures decoded ahead for the run that goes on, which would otherwise be decoded in the frame that first
    /// shows each: that of the first power-up, with its glow and burst of rays, took three times an ordinary frame.
    std::vector<std::shared_ptr<engine::Sprite>> _prefetched;
    bool _picturesPrefetched = false;
    Ref<ScreenRun> _screen;
    Ref<IContext> _cachedContext;
    std::deque<std::shared_ptr<Sprite>> _perkTriggeredEvents; ///< The icons of the perks that acted.
    float _lastScoreVisualTimestamp = 0;                      ///< Both in real seconds since start-up.
    float _lastPerkVisualTimestamp = 0;
};

} // namespace kestrel::run
