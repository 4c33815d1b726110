#pragma once

#include "core/audio/AudioDataAsset.h"
#include "core/events/EventComponent.h"
#include "gamedata/DataTag.h"

// Nothing spawns effects by itself: it pushes an FxEvent onto the `EventComponent<FxEvent>` of the character that is
// to show it, and the FxEventListenerSystem does the rest at the end of the frame.
namespace kestrel::run {

/// One effect of the game: any of a visual, a sound and a camera shake.
class FxEventObject : public Asset {
public:
    DataTag ReferenceTag; ///< The visual, in the character's theme.
    DataTag CameraShakeTag;
    std::shared_ptr<core::AudioDataAsset> AudioDataAsset;
    bool CountCalls = false; ///< It stops only when there have been as many stops as plays.
    KESTREL_FIELDS(ReferenceTag, CameraShakeTag, AudioDataAsset, CountCalls)
};

struct FxEvent {
    std::shared_ptr<FxEventObject> EventObject;
    bool Play = false; ///< Otherwise it is stopped.
};

} // namespace kestrel::run
