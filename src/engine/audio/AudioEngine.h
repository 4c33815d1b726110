#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/base/Signal.h"

#include <functional>
#include <map>

namespace kestrel::engine {

enum class AudioStopMode { AllowFadeOut, Immediate };
enum class AudioPlaybackState { Stopped, Playing, Stopping };

/// Names one instance of a sound. Every operation ignores a handle that is empty or whose instance is gone.
struct AudioInstance {
    std::uint64_t Id = 0;

    bool operator==(const AudioInstance&) const = default;
};

struct AudioBus {
    bool Muted = false;
    float Volume = 1;
};

/// Banks, instances and buses: `PerGame<AudioEngine>()`.
/// Playback is kept by the frame's real time and not by the device, so sounds start and end in the same frames whether
/// they are heard, muted or played without any output.
class AudioEngine {
public:
    /// Tells where something is, or nothing once it is gone.
    using Locator = std::function<std::optional<Vec3>()>;

    AudioEngine();

    /// Null plays silently. The banks that are loaded already are loaded into it, and what plays already is heard
    /// through it from then on.
    void SetOutput(std::unique_ptr<IAudioOutput> output);
    /// Placed sounds are heard from here, facing along z.
    void SetListener(Locator listener) { _listener = std::move(listener); }

    /// Complete on return. Does nothing for a loaded bank; throws for one that is missing or damaged.
    void LoadBank(const std::string& name);
    /// Ends every instance of the bank's sounds.
    void UnloadBank(const std::string& name);
    [[nodiscard]] bool IsBankLoaded(const std::string& name) const { return _banks.contains(name); }
    /// Null unless a loaded bank has the sound.
    [[nodiscard]] const AudioEventDescription* FindEvent(const AudioEventId& sound) const;
    /// Whether any bank of the package, loaded or not, has the sound: what a sound of downloaded content may name.
    /// Throws ContentException for a bank's index that cannot be read.
    [[nodiscard]] static bool PackageHas(const AudioEventId& sound);

    /// Not yet started. An empty handle when no loaded bank has the sound.
    [[nodiscard]] AudioInstance CreateInstance(const AudioEventId& sound);
    void Start(AudioInstance instance);
    void Stop(AudioInstance instance, AudioStopMode mode);
    /// The instance goes as soon as it has stopped. A loop must be stopped as well.
    void Release(AudioInstance instance);
    [[nodiscard]] bool IsValid(AudioInstance instance) const { return _instances.contains(instance.Id); }
    [[nodiscard]] bool IsLooping(AudioInstance instance) const;
    [[nodiscard]] AudioPlaybackState State(AudioInstance instance) const;

    void SetPitch(AudioInstance instance, float ratio);
    void SetVolume(AudioInstance instance, float volume);
    void SetParameter(AudioInstance instance, std::string_view name, float value);
    /// A spatial sound follows the emitter; others ignore it. An empty locator leaves the sound where it is.
    void Attach(AudioInstance instance, Locator emitter);

    /// A bus also governs those whose paths begin with its own. Null for an unknown path.
    [[nodiscard]] AudioBus* FindBus(std::string_view path);
    /// Whether the mixer has a bus of this path.
    [[nodiscard]] static bool IsBusPath(std::string_view path);

    struct PlayingSound {
        AudioEventId Sound;
        float Gain = 0; ///< After buses and fades.
        float Pitch = 1;
    };
    /// Oldest first.
    [[nodiscard]] std::vector<PlayingSound> Playing() const;
    [[nodiscard]] int InstanceCount() const { return static_cast<int>(_instances.size()); }

    Signal<const PlayingSound&> Started;

private:
    static void LoadInto(IAudioOutput& output, const AudioBank& bank);

    struct Instance {
        const AudioEventDescription* Sound = nullptr;
        AudioPlaybackState State = AudioPlaybackState::Stopped;
        bool Released = false;
        double Position = 0;
        float Fade = 1;
        float Pitch = 1;
        float Volume = 1;
        std::vector<float> Parameters; ///< In the order of the sound's.
        Locator Emitter;
        std::optional<Vec3> Place;
    };

    void Advance();
    void End(std::uint64_t id, Instance& instance, bool cut);
    void MakeRoomFor(const AudioEventDescription& sound);
    [[nodiscard]] Instance* Find(AudioInstance instance);
    [[nodiscard]] AudioVoiceSettings SettingsOf(const Instance& instance) const;

    std::unique_ptr<IAudioOutput> _output;
    std::map<std::string, AudioBank> _banks;
    std::map<std::string, AudioBus, std::less<>> _buses;
    std::map<std::uint64_t, Instance> _instances;
    std::uint64_t _lastId = 0;
    Locator _listener;
    Subscription _frame;
};

} // namespace kestrel::engine
