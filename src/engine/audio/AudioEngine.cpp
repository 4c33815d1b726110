/*
 * Keeps the state of sounds by the frame's clock and passes it on to an output if one is set.
 * Instances point into the descriptions of loaded banks; a handle is a key into the instance map,
 * and its number also names the voice in the output. Setters change the instance alone; the
 * advance of each frame works out gain, pitch and offset afresh, sends them on, ends what has
 * faded or run out, and drops what is both stopped and released.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/FrameLoop.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::engine {
namespace {

// A bus governs by path prefix, so "bus:" acts on all the others.
constexpr std::string_view BusPaths[] = {"bus:", "bus:/sfx", "bus:/sfx/world-sfx", "bus:/sfx-unpause", "bus:/music"};
constexpr float MinPitch = 0.05f;

} // namespace

AudioEngine::AudioEngine() : _frame(PerGame<FrameLoop>().On(FramePhase::Audio, [this] { Advance(); })) {
    for (const std::string_view path : BusPaths) {
        _buses.emplace(path, AudioBus());
    }
}

void AudioEngine::SetOutput(std::unique_ptr<IAudioOutput> output) {
    _output = std::move(output);
    if (!_output) {
        return;
    }
    // The sounds have to be in the new output before the loop below starts voices that use them.
    for (const auto& [name, bank] : _banks) {
        LoadInto(*_output, bank);
    }
    // What plays already is heard from now on, from its start.
    for (const auto& [id, instance] : _instances) {
        if (instance.State != AudioPlaybackState::Stopped) {
            _output->Start(id, *instance.Sound, SettingsOf(instance));
        }
    }
}

void AudioEngine::LoadInto(IAudioOutput& output, const AudioBank& bank) {
    const std::filesystem::path& package = PerGame<Application>().PackageFolder;
    for (const AudioEventDescription& sound : bank.Events) {
        try {
            output.Load(sound.Id, package / sound.File);
        } catch (const std::exception& error) {
            // Thrown anew as a ContentException, so that the message names the file whatever kind
            // of error the output raised.
            throw ContentException(fmt::format("{}: {}", sound.File, error.what()));
        }
    }
}

void AudioEngine::LoadBank(const std::string& name) {
    if (IsBankLoaded(name)) {
        return;
    }
    const std::filesystem::path& package = PerGame<Application>().PackageFolder;
    const std::string index = AudioBank::IndexPath(name);
    auto bank = FromJson<AudioBank>(Json::Parse(ReadFile(package / index)), {}, index);
    if (_output) {
        // Done before the bank is recorded: if a sound fails to load, IsBankLoaded stays false and
        // a later call tries again.
        LoadInto(*_output, bank);
    }
    _banks.emplace(name, std::move(bank));
}

void AudioEngine::UnloadBank(const std::string& name) {
    // extract takes the bank out of the map but keeps it alive until this function returns, so the
    // descriptions that instances point to are still there to compare and to end voices by.
    const auto bank = _banks.extract(name);
    if (bank.empty()) {
        return;
    }
    for (const AudioEventDescription& sound : bank.mapped().Events) {
        for (auto& [id, instance] : _instances) {
            if (instance.Sound == &sound) {
                End(id, instance, true);
            }
        }
        // Goes whether released or not, since its description is about to vanish. Handles to it
        // then find nothing and are ignored.
        std::erase_if(_instances, [&](const auto& entry) { return entry.second.Sound == &sound; });
        if (_output) {
            _output->Unload(sound.Id);
        }
    }
}

bool AudioEngine::PackageHas(const AudioEventId& sound) {
    // IndexPath("") is "sound/.json", whose parent is the folder of all indexes.
    const std::filesystem::path folder =
        PerGame<Application>().PackageFolder / std::filesystem::path(AudioBank::IndexPath("")).parent_path();
    std::error_code error;
    // A missing folder sets `error` instead of throwing, and the answer is then false.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().stem().string();
        if (entry->path().extension() != ".json") {
            continue;
        }
        const std::string index = AudioBank::IndexPath(name);
        const auto bank =
            FromJson<AudioBank>(Json::Parse(ReadFile(PerGame<Application>().PackageFolder / index)), {}, index);
        if (std::ranges::find(bank.Events, sound, &AudioEventDescription::Id) != bank.Events.end()) {
            return true;
        }
    }
    return false;
}

const AudioEventDescription* AudioEngine::FindEvent(const AudioEventId& sound) const {
    // Banks are searched in the order of their names, so the first by name wins if two hold the
    // same sound.
    for (const auto& [name, bank] : _banks) {
        if (const auto found = std::ranges::find(bank.Events, sound, &AudioEventDescription::Id);
            found != bank.Events.end()) {
            return &*found;
        }
    }
    return nullptr;
}

AudioInstance AudioEngine::CreateInstance(const AudioEventId& sound) {
    const AudioEventDescription* description = FindEvent(sound);
    if (description == nullptr) {
        return {};
    }
    // Numbers start at 1, which leaves 0 to the empty handle. Parameters start at 0, where they
    // change nothing.
    _instances[++_lastId] = {.Sound = description, .Parameters = std::vector<float>(description->Parameters.size())};
    return {_lastId};
}

void AudioEngine::Start(AudioInstance handle) {
    Instance* instance = Find(handle);
    if (instance == nullptr) {
        return;
    }
    // Ends the instance's own voice first, so a restart neither counts towards the limit in
    // MakeRoomFor nor starts a voice number that is still in use.
    End(handle.Id, *instance, true);
    MakeRoomFor(*instance->Sound);
    instance->State = AudioPlaybackState::Playing;
    instance->Position = 0;
    instance->Fade = 1;
    const AudioVoiceSettings settings = SettingsOf(*instance);
    if (_output) {
        _output->Start(handle.Id, *instance->Sound, settings);
    }
    // Raised with or without an output, and also for a sound whose bus is muted, with a gain of 0.
    Started.Raise({instance->Sound->Id, settings.Gain, settings.Pitch});
}

void AudioEngine::Stop(AudioInstance handle, AudioStopMode mode) {
    Instance* instance = Find(handle);
    if (instance == nullptr || instance->State == AudioPlaybackState::Stopped) {
        return;
    }
    // A sound without a fade is cut here, which also keeps Advance from dividing by a FadeOut of
    // 0.
    if (mode == AudioStopMode::AllowFadeOut && instance->Sound->FadeOut > 0) {
        instance->State = AudioPlaybackState::Stopping;
    } else {
        End(handle.Id, *instance, true);
    }
}

void AudioEngine::Release(AudioInstance handle) {
    if (Instance* instance = Find(handle)) {
        // Only a mark: Advance removes the instance once it is stopped. One that was never started
        // goes in the next frame.
        instance->Released = true;
    }
}

bool AudioEngine::IsLooping(AudioInstance handle) const {
    const auto found = _instances.find(handle.Id);
    return found != _instances.end() && found->second.Sound->Loop;
}

AudioPlaybackState AudioEngine::State(AudioInstance handle) const {
    const auto found = _instances.find(handle.Id);
    return found != _instances.end() ? found->second.State : AudioPlaybackState::Stopped;
}

void AudioEngine::SetPitch(AudioInstance handle, float ratio) {
    if (Instance* instance = Find(handle)) {
        instance->Pitch = ratio;
    }
}

void AudioEngine::SetVolume(AudioInstance handle, float volume) {
    if (Instance* instance = Find(handle)) {
        instance->Volume = volume;
    }
}

void AudioEngine::SetParameter(AudioInstance handle, std::string_view name, float value) {
    if (Instance* instance = Find(handle)) {
        for (std::size_t index = 0; index < instance->Parameters.size(); ++index) {
            if (instance->Sound->Parameters[index].Name == name) {
                // Kept within 0 to 1; a value that is not finite counts as 0, so it cannot spoil
                // gain and pitch.
                instance->Parameters[index] = std::isfinite(value) ? Clamp01(value) : 0;
            }
        }
    }
}

void AudioEngine::Attach(AudioInstance handle, Locator emitter) {
    if (Instance* instance = Find(handle); instance != nullptr && instance->Sound->Spatial) {
        instance->Emitter = std::move(emitter);
        if (instance->Emitter) {
            // Asked at once, so that a Start before the next Advance already has a place.
            instance->Place = instance->Emitter();
        }
    }
}

AudioBus* AudioEngine::FindBus(std::string_view path) {
    const auto found = _buses.find(path);
    return found != _buses.end() ? &found->second : nullptr;
}

bool AudioEngine::IsBusPath(std::string_view path) {
    return std::ranges::find(BusPaths, path) != std::end(BusPaths);
}

std::vector<AudioEngine::PlayingSound> AudioEngine::Playing() const {
    std::vector<PlayingSound> sounds;
    // The map runs by number, and numbers rise with creation, which makes this order oldest first.
    for (const auto& [id, instance] : _instances) {
        if (instance.State != AudioPlaybackState::Stopped) {
            const AudioVoiceSettings settings = SettingsOf(instance);
            sounds.push_back({instance.Sound->Id, settings.Gain, settings.Pitch});
        }
    }
    return sounds;
}

void AudioEngine::Advance() {
    const float delta = PerGame<FrameTime>().UnscaledDelta;
    for (auto& [id, instance] : _instances) {
        if (instance.State == AudioPlaybackState::Stopped) {
            continue;
        }
        // Once the emitter has nothing to tell, the last known place stays and the sound plays on
        // from there.
        if (const auto place = instance.Emitter ? instance.Emitter() : std::nullopt) {
            instance.Place = place;
        }
        // A fade ends a frame after it reached zero, when the device has ramped down to it.
        const bool faded = instance.Fade <= 0;
        if (instance.State == AudioPlaybackState::Stopping) {
            // With a FadeOut of 0.05 and frames of 0.02 seconds, Fade goes 1, 0.6, 0.2, 0, and the
            // fourth frame ends the sound.
            instance.Fade = std::max(instance.Fade - delta / instance.Sound->FadeOut, 0.0f);
        }
        const AudioVoiceSettings settings = SettingsOf(instance);
        // Counted in seconds of the sound, not of the clock: at pitch 2, a sound of one second is
        // over after half a second.
        instance.Position += delta * settings.Pitch;
        if (faded || (!instance.Sound->Loop && instance.Position >= instance.Sound->Seconds)) {
            // A finished fade is cut; a sound that ran its length is not, so its tail may still
            // play out.
            End(id, instance, faded);
        } else if (_output) {
            _output->Adjust(id, settings);
        }
    }
    // Left until after the loop, which would be broken by erasing the entry it stands on.
    std::erase_if(_instances, [](const auto& entry) {
        return entry.second.Released && entry.second.State == AudioPlaybackState::Stopped;
    });
    if (_output) {
        _output->EndFrame(delta);
    }
}

void AudioEngine::End(std::uint64_t id, Instance& instance, bool cut) {
    // The exchange makes a second End harmless: the output hears of a stop once for each start.
    if (std::exchange(instance.State, AudioPlaybackState::Stopped) != AudioPlaybackState::Stopped && _output) {
        _output->Stop(id, cut);
    }
}

void AudioEngine::MakeRoomFor(const AudioEventDescription& sound) {
    int voices = 0;
    // Walks from the newest instance to the oldest. With MaxVoices 4 and four playing, the first
    // three are kept and the fourth is ended, which leaves one place for the sound about to start.
    // Age goes by creation, not by the last start.
    for (auto entry = _instances.rbegin(); entry != _instances.rend(); ++entry) {
        Instance& instance = entry->second;
        if (instance.Sound == &sound && instance.State != AudioPlaybackState::Stopped && ++voices >= sound.MaxVoices) {
            End(entry->first, instance, true);
        }
    }
}

AudioEngine::Instance* AudioEngine::Find(AudioInstance handle) {
    const auto found = _instances.find(handle.Id);
    return found != _instances.end() ? &found->second : nullptr;
}

AudioVoiceSettings AudioEngine::SettingsOf(const Instance& instance) const {
    AudioVoiceSettings settings{.Gain = instance.Volume * instance.Fade, .Pitch = instance.Pitch};
    const std::string_view route = instance.Sound->Bus;
    for (const auto& [path, bus] : _buses) {
        // The prefix has to end at a whole path segment: "bus:/sfx" governs "bus:/sfx/world-sfx"
        // but not "bus:/sfx-unpause", where a '-' follows.
        if (route.starts_with(path) && (route.size() == path.size() || route[path.size()] == '/')) {
            settings.Gain *= bus.Muted ? 0 : bus.Volume;
        }
    }
    for (std::size_t index = 0; index < instance.Parameters.size(); ++index) {
        const AudioParameterEffect& effect = instance.Sound->Parameters[index];
        // An effect of -0.5 on the volume halves the gain at value 1 and takes off a quarter at
        // 0.5.
        settings.Gain *= 1 + effect.Volume * instance.Parameters[index];
        settings.Pitch *= 1 + effect.Pitch * instance.Parameters[index];
    }
    // Effects below -1 can turn a factor negative, so gain stops at 0. Pitch stops above 0, which
    // keeps Position moving so that an unlooped sound does end.
    settings.Gain = std::max(settings.Gain, 0.0f);
    settings.Pitch = std::max(settings.Pitch, MinPitch);
    // Without both a place and a listener's position, Offset stays empty and the sound counts as
    // unplaced.
    if (const auto listener = instance.Place && _listener ? _listener() : std::nullopt) {
        settings.Offset = *instance.Place - *listener;
    }
    return settings;
}

} // namespace kestrel::engine
