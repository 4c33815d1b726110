/*
 * Keeps one theme track playing and moves to another when the theme of the active chunk changes.
 * Tracks are ECS entities held by packed handles, so a stopped track turns into a dead handle that
 * later calls pass over. A theme change loads the new banks first, then either swaps the tracks at
 * once or adds a crossfade entity, which AdvanceCrossfades carries on frame by frame. Banks that
 * the current theme no longer needs are unloaded when a crossfade ends.
 */
#include "run/audio/ThemeMusicPlayer.h"

#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"
#include "run/audio/AudioConfig.h"
#include "run/track/generator/GeneratorHelper.h"
#include "run/track/themes/ThemeConfig.h"

namespace kestrel::run {

// An earlier layer wins each track, while the banks of all layers are gathered, repeats included.
// An empty stack gets key 0 whatever its own key says, and PlayActiveThemeBackground takes that as
// nothing to play.
ThemeMusic ThemeMusic::FromThemeStack(const ThemeStack& stack) {
    const auto keepFirst = [](AudioData& track, const std::shared_ptr<AudioDataAsset>& offered) {
        if (offered && track.Reference.empty()) {
            track = offered->AudioData;
        }
    };
    ThemeMusic music{.ThemeKey = stack.Configs.empty() ? 0 : stack.Key};
    for (const auto& layer : stack.Configs) {
        music.Banks.insert(music.Banks.end(), layer->GetBanks().begin(), layer->GetBanks().end());
        keepFirst(music.Background, layer->BgMusic());
        keepFirst(music.Trial, layer->TrialMusic());
        keepFirst(music.InRun, layer->InRunMusic());
    }
    return music;
}

void ThemeMusicPlayer::HandleThemeChange(const Occasion& occasion) {
    // A crossfade deletes the tunnel track once it has faded out, so the dead handle is replaced
    // here before the next crossfade needs it.
    if (!_tunnelBgMusicEntity.Unpack(World()) && _config->TunnelBackgroundAudio) {
        _tunnelBgMusicEntity = CreateTrack(_config->TunnelBackgroundAudio->AudioData.Reference);
    }
    const auto chunk = GeneratorHelper(World()).TryGetActiveChunk();
    if (!chunk || chunk->Loaded.Theme.Key == _theme.ThemeKey) {
        return;
    }
    _theme = ThemeMusic::FromThemeStack(chunk->Loaded.Theme);
    LoadBanks();

    if (occasion.State != GameState::Run) {
        StopActiveThemeBackground();
        PlayActiveThemeBackground(occasion);
        return;
    }
    // Emptying the member keeps SetupThemeBackground from stopping the old track, which still has
    // to fade out. If no new track is made, the member stays empty and the last fade is silent.
    const PackedEntity previous = std::exchange(_activeBgMusicEntity, {});
    SetupThemeBackground(occasion);
    const float fadeTime = _config->MusicVolumeFadeTimeOnThemeChange;
    // The tunnel's track stands twice because fades 0 and 2 go out and fades 1 and 3 come in.
    World().Add(World().NewEntity(),
                AudioBackgroundChangeComponent{
                    {previous, _tunnelBgMusicEntity, _tunnelBgMusicEntity, _activeBgMusicEntity}, fadeTime, fadeTime});
}

void ThemeMusicPlayer::AdvanceCrossfades(float delta) {
    AudioEngine& audio = PerGame<AudioEngine>();
    for (const Entity entity : World().Filter<AudioBackgroundChangeComponent>()) {
        AudioBackgroundChangeComponent& fade = World().Get<AudioBackgroundChangeComponent>(entity);
        // With a FadeTime of 2 and 0.5 seconds left, a track fading out is at volume 0.25 and one
        // fading in at 0.75.
        fade.FadeT -= delta;
        audio.SetVolume(InstanceOf(fade.Tracks[fade.Count]), fade.Volume());
        if (fade.FadeT > 0) {
            continue;
        }
        if (fade.Count + 1 == std::ssize(fade.Tracks)) {
            UnloadBanks();
            World().DelEntity(entity);
            continue;
        }
        if (!fade.FadingIn()) {
            StopTrack(fade.Tracks[fade.Count]);
        }
        ++fade.Count;
        fade.FadeT = fade.FadeTime;
        const AudioInstance next = InstanceOf(fade.Tracks[fade.Count]);
        // The volume is set before the start, so an incoming track begins at 0. The tunnel's fade
        // out begins at 1 and needs no start, as the track is already playing.
        audio.SetVolume(next, fade.Volume());
        if (fade.FadingIn()) {
            audio.Start(next);
        }
    }
}

void ThemeMusicPlayer::PlayActiveThemeBackground(const Occasion& occasion) {
    if (_theme.ThemeKey != 0) {
        SetupThemeBackground(occasion);
        PerGame<AudioEngine>().Start(InstanceOf(_activeBgMusicEntity));
    }
}

void ThemeMusicPlayer::StopActiveThemeBackground() {
    StopTrack(_activeBgMusicEntity);
    for (const Entity entity : World().Filter<AudioBackgroundChangeComponent>()) {
        // The tunnel's second entry, and the active track stopped above, are dead by the time they
        // come up, and StopTrack ignores them.
        for (const PackedEntity track : World().Get<AudioBackgroundChangeComponent>(entity).Tracks) {
            StopTrack(track);
        }
        World().DelEntity(entity);
    }
}

void ThemeMusicPlayer::LoadBanks() {
    for (const std::string& bank : _theme.Banks) {
        if (std::ranges::find(_loadedBanks, bank) == _loadedBanks.end()) {
            // The bank is listed before it is loaded, so one that fails to load is not tried again
            // while it stays in the list.
            _loadedBanks.push_back(bank);
            LogFailure([&] { PerGame<AudioEngine>().LoadBank(bank); });
        }
    }
}

void ThemeMusicPlayer::UnloadBanks() {
    std::erase_if(_loadedBanks, [this](const std::string& bank) {
        const bool unused = !_theme.ContainsBank(bank);
        if (unused) {
            PerGame<AudioEngine>().UnloadBank(bank);
        }
        return unused;
    });
}

// Creates the track without starting it, so that a crossfade can start it later. With music off or
// no track in the theme, the active track is left as it was.
void ThemeMusicPlayer::SetupThemeBackground(const Occasion& occasion) {
    const bool running = occasion.State == GameState::Run || occasion.State == GameState::HomeToRun;
    const AudioData& runTrack = occasion.Mode == GameMode::TrialRun ? _theme.Trial : _theme.InRun;
    const AudioEventId& track = (running ? runTrack : _theme.Background).Reference;
    if (occasion.MusicEnabled && !track.empty()) {
        StopTrack(_activeBgMusicEntity);
        _activeBgMusicEntity = CreateTrack(track);
    }
}

PackedEntity ThemeMusicPlayer::CreateTrack(const AudioEventId& sound) {
    const Entity entity = World().NewEntity();
    World().Add(entity, AudioInstanceComponent{.Reference = sound,
                                               .Instance = PerGame<AudioEngine>().CreateInstance(sound),
                                               .Reusable = true});
    return World().Pack(entity);
}

AudioInstance ThemeMusicPlayer::InstanceOf(PackedEntity track) const {
    return World().GetOrFallback<AudioInstanceComponent>(track.Unpack(World()).value_or(NoEntity)).Instance;
}

void ThemeMusicPlayer::StopTrack(PackedEntity track) {
    if (const auto entity = track.Unpack(World())) {
        // The instance is looked up through the entity, so it must be stopped before the entity is
        // deleted.
        PerGame<AudioEngine>().Stop(InstanceOf(track), AudioStopMode::AllowFadeOut);
        World().DelEntity(*entity);
    }
}

} // namespace kestrel::run
