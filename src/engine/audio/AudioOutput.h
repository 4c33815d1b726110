#pragma once

#include "engine/audio/AudioBank.h"
#include "engine/base/Math.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace kestrel::engine {

struct AudioVoiceSettings {
    float Gain = 1;
    float Pitch = 1;
    std::optional<Vec3> Offset; ///< From the listener; none for a sound without a place.
};

/// Makes heard what the AudioEngine decides. Nothing flows back, so the game runs the same with and without one.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;

    /// Throws when the file is missing or is not a WAV file that can be played.
    virtual void Load(const AudioEventId& sound, const std::filesystem::path& file) = 0;
    virtual void Unload(const AudioEventId& sound) = 0;

    virtual void Start(std::uint64_t voice, const AudioEventDescription& sound, const AudioVoiceSettings& settings) = 0;
    virtual void Adjust(std::uint64_t voice, const AudioVoiceSettings& settings) = 0;
    /// With `cut` the voice ends now; without, it has run its length and what the device still holds may play out.
    virtual void Stop(std::uint64_t voice, bool cut) = 0;
    virtual void EndFrame(double seconds) = 0;
};

/// The system's sound device; null when there is none.
[[nodiscard]] std::unique_ptr<IAudioOutput> OpenSoundDevice();

/// Mixes as the device would, but frame by frame into `recording` (stereo), which must outlive the output.
[[nodiscard]] std::unique_ptr<IAudioOutput> OpenSoundRecorder(AudioClip& recording);

} // namespace kestrel::engine
