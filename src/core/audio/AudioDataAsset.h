#pragma once

#include "engine/assets/Asset.h"
#include "engine/audio/AudioBank.h"
#include "gamedata/DataTag.h"

namespace kestrel::core {

struct AudioData {
    AudioEventId Reference;
    DataTag PitchParameter; ///< Any tag makes the sound climb in pitch over a row of pickups.
    std::vector<DataTag> Parameters;
    DataTag StopEvent; ///< The game event that cuts the sound off.
    KESTREL_FIELDS(Reference, PitchParameter, Parameters, StopEvent)
};

/// One playable sound. The cook makes one, at "audio/Name", for every sound of a bank.
struct AudioDataAsset : Asset {
    core::AudioData AudioData;
    KESTREL_FIELDS(AudioData)

    /// The sound that it names is one that the package's banks have, as what plays it finds nothing otherwise.
    void Check() const override;
    /// The event that it names in the banks that are loaded; null, reported as this asset's fault, when there is none.
    [[nodiscard]] const AudioEventDescription* FindEvent() const;
};

} // namespace kestrel::core
