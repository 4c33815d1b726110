#pragma once

#include "core/audio/AudioDataAsset.h"

namespace kestrel::run {

struct AudioConfig : Asset {
    float PickupCoinCurvePitchTimer = 0.25f; ///< Seconds without a pickup after which the pitch starts again.
    float MusicVolumeOnGamePause = 0.5f;
    float MusicVolumeFadeTimeOnThemeChange = 1.5f; ///< Of each of a crossfade's four fades.
    std::shared_ptr<AudioDataAsset> TarpJumpAudio;
    std::shared_ptr<AudioDataAsset> StompGenericAudio;
    std::shared_ptr<AudioDataAsset> StompAudio;
    std::shared_ptr<AudioDataAsset> UnpauseAudio;
    std::shared_ptr<AudioDataAsset> TunnelBackgroundAudio;
    KESTREL_FIELDS(PickupCoinCurvePitchTimer, MusicVolumeOnGamePause, MusicVolumeFadeTimeOnThemeChange, TarpJumpAudio,
                   StompGenericAudio, StompAudio, UnpauseAudio, TunnelBackgroundAudio)
};

} // namespace kestrel::run
