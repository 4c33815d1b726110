#pragma once

#include "engine/timeline/Director.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

/// The cut-scenes that can be asked for by tag.
class TimelineConfig : public Asset {
public:
    struct ThemedTimeline {
        DataTag Tag;
        std::shared_ptr<engine::Timeline> Timeline;
        engine::DirectorUpdateMode DirectorUpdateMode = engine::DirectorUpdateMode::GameTime;
        KESTREL_FIELDS(Tag, Timeline, DirectorUpdateMode)
    };

    /// Made under every director; it carries the signal receiver and the TimelineSystemEventProducer.
    Ref<SceneObject> EventsTemplate;
    std::vector<ThemedTimeline> Timelines;
    KESTREL_FIELDS(EventsTemplate, Timelines)

    /// The first entry with that tag; null when there is none.
    [[nodiscard]] const ThemedTimeline* GetThemedTimeline(DataTag tag) const;
    [[nodiscard]] std::shared_ptr<Timeline> GetTimeline(DataTag tag) const;

    /// The game's states change only through signals, so a timeline without its own would leave the game waiting.
    void Check() const override;
};

} // namespace kestrel::run
