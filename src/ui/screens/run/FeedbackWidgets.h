#pragma once

#include "core/container/DiContainer.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/ecs/Entity.h"
#include "engine/timeline/Director.h"
#include "run/timeline/TimelineEvents.h"
#include "ui/widgets/counts/Interpolators.h"

// The pooled widgets that fly from the rider to the counters. Each stands for an entity, plays a timeline of its own,
// and is told by that timeline when it has landed.

namespace kestrel::run {

/// Marks its entity completed, upon which the score system credits and deletes it.
class TriggerFeedbackWidget final : public Component {
public:
    void Init(PackedEntityWithWorld entity) { _entity = std::move(entity); }
    void OnCompleted();
    KESTREL_METHODS(&TriggerFeedbackWidget::OnCompleted)

private:
    PackedEntityWithWorld _entity;
};

/// Deletes its entity, which gives the widget back to its pool.
class DeletingFeedbackWidget : public Component {
public:
    void Init(PackedEntityWithWorld entity) { _entity = std::move(entity); }
    void OnCompleted();
    KESTREL_METHODS(&DeletingFeedbackWidget::OnCompleted)

private:
    PackedEntityWithWorld _entity;
};

class KeyFeedbackWidget final : public DeletingFeedbackWidget {};
class BoardPerkFeedbackWidget final : public DeletingFeedbackWidget {};

class TimelineWidget : public Component {
public:
    using Dependencies = Needs<SharedData&>;
    explicit TimelineWidget(SharedData& sharedData) : _sharedData(sharedData) {}
    /// The pattern in a template, which is only copied.
    TimelineWidget() = default;

    /// Until its timeline has called "OnCompleted", a widget holds back its points and every widget behind it.
    void Check() const override;
    KESTREL_FIELDS(_director, _tag, _interpolators)

protected:
    void Play(PackedEntity entity, std::vector<OverrideTag> overrideTags = {});
    /// With `fixStart`, the flight starts where `begin` is now, wherever it goes afterwards.
    void Aim(SceneObject& begin, SceneObject& end, bool fixStart);

private:
    Ref<Director> _director;
    DataTag _tag;
    std::vector<Ref<ui::UIInterpolatedPosition>> _interpolators;
    ServiceRef<SharedData> _sharedData;
};

/// Points, or a raise of the multiplier.
class ValueFeedbackWidget final : public TimelineWidget {
public:
    using TimelineWidget::TimelineWidget;
    void Init(PackedEntity entity, float value, bool showVfx);
    void InitializeInterpolators(SceneObject& begin, SceneObject& end) { Aim(begin, end, true); }
    KESTREL_FIELDS_AFTER(TimelineWidget, _text, _vfx)
    KESTREL_OPTIONAL(_vfx)

private:
    Ref<Label> _text;
    Ref<SceneObject> _vfx;
};

class PowerupFeedbackWidget final : public TimelineWidget {
public:
    using TimelineWidget::TimelineWidget;
    struct TaggedPowerup {
        DataTag Tag;
        std::shared_ptr<engine::Sprite> Sprite;
        KESTREL_FIELDS(Tag, Sprite)
    };

    void Init(PackedEntity entity, DataTag powerupTag);
    /// Those of every power-up that it can show.
    [[nodiscard]] std::vector<std::shared_ptr<engine::Sprite>> Sprites() const;
    void InitializeInterpolators(SceneObject& begin, SceneObject& end) { Aim(begin, end, true); }
    KESTREL_FIELDS_AFTER(TimelineWidget, _powerups, _image)

private:
    std::vector<TaggedPowerup> _powerups;
    Ref<Image> _image;
};

class KeyPerkWidget final : public TimelineWidget {
public:
    using TimelineWidget::TimelineWidget;
    void Init(PackedEntity entity) { Play(entity); }
};

/// An extra board, flying to the board's meter.
class BoardPerkWidget final : public TimelineWidget {
public:
    using TimelineWidget::TimelineWidget;
    void Init(PackedEntity entity) { Play(entity); }
    void InitializeInterpolators(SceneObject& begin, SceneObject& end) { Aim(begin, end, false); }
};

} // namespace kestrel::run
