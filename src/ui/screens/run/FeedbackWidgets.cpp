/*
 * Links the feedback widgets to their entities at both ends of a flight. Starting one pushes a
 * timeline event carrying the entity and the director, and the timeline's OnCompleted call then
 * either marks the entity completed or deletes it. The two jobs sit in separate components on the
 * same object, so each must be given the entity.
 */
#include "ui/screens/run/FeedbackWidgets.h"

#include "engine/base/Format.h"
#include "engine/ecs/Ecs.h"
#include "engine/timeline/Tracks.h"
#include "gamedata/DataTags.h"
#include "run/flow/SharedData.h"
#include "run/score/ScoreComponents.h"

namespace kestrel::run {

void TriggerFeedbackWidget::OnCompleted() {
    // The entity may be gone by the time the timeline calls, and then there is nothing to mark.
    if (const auto entity = _entity.Unpack()) {
        if (auto* feedback = _entity.World()->Find<TriggerFeedbackComponent>(*entity)) {
            feedback->IsCompleted = true;
        }
    }
}

void DeletingFeedbackWidget::OnCompleted() {
    if (const auto entity = _entity.Unpack()) {
        _entity.World()->DelEntity(*entity);
    }
}

void TimelineWidget::Check() const {
    // Passes at the first clip event that calls OnCompleted, on any animation track, provided that
    // something on this object answers the call. A missing director or timeline fails as well.
    if (_director && _director->Timeline && Object().Answers("OnCompleted")) {
        for (const AnimationTrack* track : _director->Timeline->TracksOf<AnimationTrack>()) {
            for (const AnimationTrack::Entry& entry : track->Clips) {
                if (std::ranges::count(entry.Clip->Events, "OnCompleted", &AnimationEvent::Call) > 0) {
                    return;
                }
            }
        }
    }
    throw ContentException("its director's timeline must call OnCompleted on a feedback widget beside it");
}

void TimelineWidget::Play(PackedEntity entity, std::vector<OverrideTag> overrideTags) {
    // The director is not played here: it travels in the event with the tag and overrides, for
    // whatever reads the run's timeline events.
    _sharedData->TimelineEvents.Push(
        TimelineEvent{.Entity = entity, .Tag = _tag, .Director = _director, .OverrideTags = std::move(overrideTags)});
}

void TimelineWidget::Aim(SceneObject& begin, SceneObject& end, bool fixStart) {
    for (const Ref<ui::UIInterpolatedPosition>& interpolator : _interpolators) {
        if (fixStart) {
            // Stores the position as a value, so a rider who moves on does not drag the start of
            // the flight along.
            interpolator->SetStaticStartPosition(begin.Position());
        }
        interpolator->begin = begin;
        interpolator->end = end;
    }
}

void ValueFeedbackWidget::Init(PackedEntity entity, float value, bool showVfx) {
    if (_text) {
        _text->SetText(Format("+{0}", value));
    }
    if (_vfx) {
        // Set either way, since a pooled widget may still have the effect on from its last use.
        _vfx->SetActive(showVfx);
    }
    Play(entity);
}

std::vector<std::shared_ptr<engine::Sprite>> PowerupFeedbackWidget::Sprites() const {
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (const TaggedPowerup& row : _powerups) {
        // Rows without a picture are left out, because the spawner dereferences every sprite it
        // gets from here.
        if (row.Sprite) {
            sprites.push_back(row.Sprite);
        }
    }
    return sprites;
}

void PowerupFeedbackWidget::Init(PackedEntity entity, DataTag powerupTag) {
    if (const auto row = std::ranges::find(_powerups, powerupTag, &TaggedPowerup::Tag); row != _powerups.end()) {
        _image->Sprite = row->Sprite;
    }
    // Played even when no row has the tag, since the entity is completed only through the
    // timeline.
    Play(entity, {{DataTags::Animation::InRunUI_TargetPowerupDuration, powerupTag}});
}

} // namespace kestrel::run
