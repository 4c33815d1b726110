/*
 * Turns the run's feedback into flying widgets, once a frame. PrewarmPools must come first, since
 * it stores the screen and context that every spawn uses. Score and power-up widgets are made for
 * entities whose trigger is set, and board and key widgets for new entities made here. Each of
 * these entities carries a PoolComponent naming its widget and the pool. Perk icons have no
 * entity: they wait in a queue and are shown one by one. Pictures are decoded ahead when the run
 * state begins and dropped when it ends.
 */
#include "ui/screens/run/FeedbackSpawner.h"

#include "core/container/SceneObjectContext.h"
#include "core/logging/Logs.h"
#include "core/pools/Pool.h"
#include "engine/ecs/Ecs.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "run/flow/SharedData.h"
#include "run/pickups/PickupEvents.h"
#include "run/score/ScoreComponents.h"
#include "ui/screens/run/FeedbackWidgets.h"
#include "ui/screens/run/PerkIconsSystem.h"

namespace kestrel::run {

FeedbackSpawner::FeedbackSpawner(std::string poolCategory)
    : _pool(std::make_shared<Pool>(Logs::Pooling(), std::move(poolCategory))) {}

void FeedbackSpawner::PrewarmPools(ScreenRun& screen) {
    _screen = screen;
    _cachedContext = screen.Object().GetComponent<IContext>();
    const ScreenRun::FeedbackSetup& setup = screen.Feedback();
    for (const Ref<SceneObject>& widget :
         {setup.ScoreFeedbackTemplate, setup.MultiplierFeedbackTemplate, setup.SecretStarFeedbackTemplate,
          setup.PerkTriggerTemplate, setup.BoardPerkFeedback, setup.KeyFeedback}) {
        _pool->Prewarm(widget, *_cachedContext);
    }
}

void FeedbackSpawner::PrefetchPictures(bool running) {
    // Update calls this every frame, so work is done only when the state changes: the first frame
    // of a run fetches, the following ones return here, and the first frame after it drops the
    // pictures.
    if (running == _picturesPrefetched) {
        return;
    }
    // Set before the display is tested, so a run without a display makes this one attempt and no
    // more.
    _picturesPrefetched = running;
    if (!running) {
        // What the run did not show keeps no pixels.
        for (const std::shared_ptr<Sprite>& sprite : std::exchange(_prefetched, {})) {
            sprite->Picture().DropPrefetched();
        }
        return;
    }
    if (!_screen || !Display::IsOpen()) {
        return;
    }
    const ScreenRun::FeedbackSetup& setup = _screen->Feedback();
    // A power-up's icon, glow and burst of rays grow in through many sizes in a few frames: their halvings are made
    // ahead too.
    if (setup.PowerUpTemplate) {
        std::ranges::move(PrefetchSprites(*setup.PowerUpTemplate, true, true, true), std::back_inserter(_prefetched));
        if (const Ref<PowerupFeedbackWidget> powerups = setup.PowerUpTemplate->GetComponent<PowerupFeedbackWidget>()) {
            for (const std::shared_ptr<Sprite>& sprite : powerups->Sprites()) {
                sprite->Picture().Prefetch(true, true);
                _prefetched.push_back(sprite);
            }
        }
    }
    // The screen's own too: the recent pictures do not keep those that it shows only later, or at sizes that change
    // (the counter's coin, the board's finger and sparkles), once a run has gone on for a while.
    std::ranges::move(PrefetchSprites(_screen->Object(), true, true), std::back_inserter(_prefetched));
    for (const Ref<SceneObject>& widget :
         {setup.ScoreFeedbackTemplate, setup.MultiplierFeedbackTemplate, setup.SecretStarFeedbackTemplate,
          setup.PerkTriggerTemplate, setup.BoardPerkFeedback, setup.KeyFeedback}) {
        if (widget) {
            std::ranges::move(PrefetchSprites(*widget, true, true), std::back_inserter(_prefetched));
        }
    }
}

void FeedbackSpawner::Prefetch(const std::shared_ptr<Sprite>& sprite) {
    // Outside a run the picture is not taken, since the list is emptied only when a run ends and
    // would hold it until then.
    if (sprite && _picturesPrefetched && Display::IsOpen()) {
        sprite->Picture().Prefetch(true);
        _prefetched.push_back(sprite);
    }
}

void FeedbackSpawner::TearDown() {
    // Does nothing if the end of the run has already dropped the pictures.
    PrefetchPictures(false);
    // Icons still waiting belong to the run that is over and must not appear in the next one.
    _perkTriggeredEvents.clear();
    _pool->TearDown();
}

void FeedbackSpawner::Update(EcsWorld& world, SharedData& shared) {
    PrefetchPictures(shared.State.Current == GameState::Run);
    const float now = shared.Time.TotalSinceStartup;
    CreateScoreWidgets(world, now);
    CreatePowerupWidgets(world);
    for (const ShowPerkTriggerOnUIEvent& event : shared.Events.All<ShowPerkTriggerOnUIEvent>()) {
        const auto icon = RunPerkIcons().find(event.PerkDataTag);
        // A perk without an icon is queued as null and still takes its turn.
        _perkTriggeredEvents.push_back(icon == RunPerkIcons().end() ? nullptr : icon->second);
    }
    // Runs after the queue is filled, so a perk can appear in the frame of its event if nothing is
    // ahead of it and the delay has passed.
    ShowNextPerkVisual(now);
    for (const AddExtraBoardEvent& event : shared.Events.All<AddExtraBoardEvent>()) {
        if (event.Activate) {
            CreateBoardPerkVisual(world);
        }
    }
    // One widget for each key: two picked up in one frame give two widgets.
    for (int keys = shared.Events.All<KeyPickedUp>().Count(); keys > 0; --keys) {
        CreateKeyVisual(world);
    }
}

SceneObject& FeedbackSpawner::Spawn(const Ref<SceneObject>& widgetTemplate, SceneObject& parent, float offset) {
    SceneObject& widget = *_pool->SpawnWithContext(widgetTemplate, *_cachedContext, parent);
    // Only the height follows the rider's anchor: with the anchor at y 120 and an offset of 40,
    // the widget is placed at x 0, y 160.
    widget.SetLocalPosition({0, _screen->Feedback().PlayerAnchor->Object().LocalPosition().y + offset, 0});
    // A widget from the pool may have been used before, so its scale is set anew each time.
    widget.SetLocalScale(Vec3(1));
    return widget;
}

SceneObject& FeedbackSpawner::SpawnFor(EcsWorld& world, Entity entity, const Ref<SceneObject>& widgetTemplate,
                                       float offset) {
    SceneObject& widget = Spawn(widgetTemplate, _screen->Object(), offset);
    // The component carries the pool along with the widget, so whatever handles the entity's end
    // has both at hand.
    world.GetOrAdd<PoolComponent>(entity) = {widget, _pool};
    return widget;
}

void FeedbackSpawner::CreateScoreWidgets(EcsWorld& world, float now) {
    // Looks at the first matching entity only. Once its widget is made its trigger is cleared, but
    // it stays first until it is deleted, which is what holds back those behind it.
    const Entity entity = world.FirstEntityWithComponent<ScoreFeedbackComponent, TriggerFeedbackComponent>();
    if (entity == NoEntity) {
        return;
    }
    auto& trigger = world.Get<TriggerFeedbackComponent>(entity);
    const auto& feedback = world.Get<ScoreFeedbackComponent>(entity);
    // A score that comes too soon keeps its trigger and is tried again next frame. With the last
    // one at 10.00 s, one at 10.03 s waits and one at 10.05 s is shown; IgnoreDelay skips the
    // wait.
    if (!trigger.IsTriggered || (!feedback.IgnoreDelay && now - _lastScoreVisualTimestamp < ScoreVisualDelay)) {
        return;
    }
    _lastScoreVisualTimestamp = now;

    const ScreenRun::FeedbackSetup& setup = _screen->Feedback();
    const bool isScore = feedback.FeedbackType == ScoreFeedbackType::Score;
    // Any type other than the multiplier and the secret star gets the score template. A secret
    // star has a template of its own, but below it shows the multiplier's value and flies to the
    // multiplier's anchor, as only a plain score counts as a score there.
    const Ref<SceneObject>& widgetTemplate =
        feedback.FeedbackType == ScoreFeedbackType::Multiplier   ? setup.MultiplierFeedbackTemplate
        : feedback.FeedbackType == ScoreFeedbackType::SecretStar ? setup.SecretStarFeedbackTemplate
                                                                 : setup.ScoreFeedbackTemplate;
    SceneObject& widget = SpawnFor(world, entity, widgetTemplate, setup.ScoreWidgetOffset);
    auto& value = *widget.GetComponent<ValueFeedbackWidget>();
    value.Init(world.Pack(entity), isScore ? feedback.Value() : feedback.Multiplier(), feedback.ShowVfx);
    value.InitializeInterpolators(widget, isScore ? *setup.ScoreAnchor : *setup.MultiplierAnchor);
    // This second component reports the landing: it needs the world as well, to find the entity's
    // trigger component when the timeline calls it.
    widget.GetComponent<TriggerFeedbackWidget>()->Init(world.PackWithWorld(entity));
    trigger.IsTriggered = false;
    if (const auto* star = world.Find<SecretStarFeedbackComponent>(entity)) {
        _screen->SecretStar().SetPickupData(star->Tag, star->IsNew);
    }
}

void FeedbackSpawner::CreatePowerupWidgets(EcsWorld& world) {
    const ScreenRun::FeedbackSetup& setup = _screen->Feedback();
    for (const Entity entity : world.Filter<TriggerFeedbackComponent, PowerupFeedbackComponent>()) {
        auto& trigger = world.Get<TriggerFeedbackComponent>(entity);
        for (const auto& [tag, bar] : _screen->PowerupWidgets()) {
            // Clearing the trigger inside the loop gives an entity one widget at most, even if
            // several bars had its tag. A power-up with no bar on the screen keeps its trigger and
            // is looked at again next frame.
            if (trigger.IsTriggered && tag == world.Get<PowerupFeedbackComponent>(entity).PowerupTag) {
                SceneObject& widget = SpawnFor(world, entity, setup.PowerUpTemplate, setup.PowerupWidgetOffset);
                widget.GetComponent<TriggerFeedbackWidget>()->Init(world.PackWithWorld(entity));
                auto& powerup = *widget.GetComponent<PowerupFeedbackWidget>();
                powerup.Init(world.Pack(entity), tag);
                powerup.InitializeInterpolators(widget, bar->Object());
                trigger.IsTriggered = false;
            }
        }
    }
}

void FeedbackSpawner::ShowNextPerkVisual(float now) {
    // The gap must be longer than the delay. Three perks queued together at 20.0 s, with none
    // shown shortly before, appear at 20.0 s, just after 20.6 s and just after 21.2 s.
    if (_perkTriggeredEvents.empty() || now - _lastPerkVisualTimestamp <= PerkVisualDelay) {
        return;
    }
    const ScreenRun::FeedbackSetup& setup = _screen->Feedback();
    SceneObject& widget = Spawn(setup.PerkTriggerTemplate, *setup.PerkTriggerTransform, setup.PerkTriggerOffset);
    // With no entity to return it, the widget is given the pool itself.
    widget.GetComponent<PerkTriggerUI>()->Setup(_perkTriggeredEvents.front(), _pool);
    _perkTriggeredEvents.pop_front();
    _lastPerkVisualTimestamp = now;
}

void FeedbackSpawner::CreateBoardPerkVisual(EcsWorld& world) {
    const ScreenRun::FeedbackSetup& setup = _screen->Feedback();
    // The entity exists only to own the widget. BoardPerkFeedbackWidget deletes it when the
    // timeline completes, while BoardPerkWidget starts that timeline, so both need it.
    const Entity entity = world.NewEntity();
    SceneObject& widget = SpawnFor(world, entity, setup.BoardPerkFeedback, setup.PowerupWidgetOffset);
    widget.GetComponent<BoardPerkFeedbackWidget>()->Init(world.PackWithWorld(entity));
    auto& boardPerk = *widget.GetComponent<BoardPerkWidget>();
    boardPerk.Init(world.Pack(entity));
    boardPerk.InitializeInterpolators(widget, *setup.BoardAnchor);
}

void FeedbackSpawner::CreateKeyVisual(EcsWorld& world) {
    const ScreenRun::FeedbackSetup& setup = _screen->Feedback();
    const Entity entity = world.NewEntity();
    SceneObject& widget = SpawnFor(world, entity, setup.KeyFeedback, setup.KeyWidgetOffset);
    widget.GetComponent<KeyFeedbackWidget>()->Init(world.PackWithWorld(entity));
    // Nothing is aimed for a key: KeyPerkWidget only starts its timeline.
    widget.GetComponent<KeyPerkWidget>()->Init(world.Pack(entity));
}

} // namespace kestrel::run
