/*
 * Serves the frame's sound requests and keeps buses and music in step with settings, game state,
 * pauses and screens. A sound started here is an entity with an AudioInstanceComponent, and the
 * cut-offs and the final clean-up find it by that component. Run keeps a fixed order: settings,
 * requests, cut-offs, pauses, then clean-up. The two enabled flags hold the settings as last
 * applied to the buses, and a pause is undone from them.
 */
#include "run/audio/AudioSystem.h"

#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"
#include "gamedata/DataTags.h"
#include "profile/settings/PlayerSettings.h"
#include "run/audio/AudioConfig.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "run/triggers/TriggerComponents.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UISystem.h"

namespace kestrel::run {
namespace {

constexpr const char* MasterBank = "Master";
// Sixteen semitones, which is a pitch of about 2.52 times the original.
constexpr int HighestPitchStep = 16;

AudioEngine& Audio() {
    return PerGame<AudioEngine>();
}

void ToggleGroup(std::string_view path, bool on) {
    Audio().FindBus(path)->Muted = !on;
}

void SetGroupVolume(std::string_view path, float volume) {
    Audio().FindBus(path)->Volume = volume;
}

/// A semitone a step.
float GetPitch(int step) {
    // The clamp keeps a step within 0 to 16: 0 leaves the pitch at 1, 12 doubles it, and 20 sounds
    // like 16.
    return std::exp2(static_cast<float>(std::clamp(step, 0, HighestPitchStep)) / 12);
}

} // namespace

void AudioSystem::Init(EcsSystems&) {
    LogFailure([] { Audio().LoadBank(MasterBank); });
    // FollowSettings acts only on a difference from these copies, so the buses must be set here
    // once; otherwise a setting that never changes would never reach them.
    _musicEnabled = _settings.IsMusicEnabled();
    _sfxEnabled = _settings.IsSfxEnabled();
    ToggleGroup(AudioGroup::SFX, _sfxEnabled);
    ToggleGroup(AudioGroup::UNPAUSE_SFX, _sfxEnabled);
    ToggleGroup(AudioGroup::MUSIC, _musicEnabled);
    _music.ForgetTheme();
}

void AudioSystem::Run(EcsSystems& systems) {
    const SharedData& shared = systems.Shared<SharedData>();
    _music.HandleThemeChange(OccasionIn(shared.State.Current));
    FollowSettings(shared.State.Current);
    // Requests come before the cut-offs below, so a sound asked for in the very frame of the death
    // is cut off as well.
    ServeRequests(shared.Time.Delta);
    if (shared.Events.Count<DeathEvent>() > 0) {
        CutOffSoundsOf(DataTags::Audio::StopEvents_RunOver);
    }
    HandleStateChanges(shared);
    HandlePauses(shared);
    MuteWorldBehindScreens();
    _music.AdvanceCrossfades(shared.Time.Delta);
    Recycle();
}

void AudioSystem::Destroy(EcsSystems&) {
    for (const Entity entity : World().Filter<AudioInstanceComponent>()) {
        // The stop must come before the deletion. Deleting alone would let a one-shot play out and
        // a loop fade after the world is gone.
        Audio().Stop(World().Get<AudioInstanceComponent>(entity).Instance, AudioStopMode::Immediate);
        World().DelEntity(entity);
    }
    _music.ForgetTheme();
}

ThemeMusicPlayer::Occasion AudioSystem::OccasionIn(GameState state) const {
    return {state, _gameModes.Intent().Mode, _settings.IsMusicEnabled()};
}

void AudioSystem::FollowSettings(GameState state) {
    if (_musicEnabled != _settings.IsMusicEnabled()) {
        _musicEnabled = !_musicEnabled;
        ToggleGroup(AudioGroup::MUSIC, _musicEnabled);
        // The music is stopped and asked for again, so that the choice of what to play is made
        // anew with the new setting in the occasion.
        _music.StopActiveThemeBackground();
        _music.PlayActiveThemeBackground(OccasionIn(state));
    }
    if (_sfxEnabled != _settings.IsSfxEnabled()) {
        _sfxEnabled = !_sfxEnabled;
        // The bus for unpause sounds is left alone here; HandlePauses sets it from the same flag
        // at each unpause.
        ToggleGroup(AudioGroup::SFX, _sfxEnabled);
    }
}

void AudioSystem::ServeRequests(float delta) {
    for (const Entity entity : World().Filter<TriggeredComponent, AudioComponent>()) {
        Serve(entity);
        // Taking the request away makes a trigger sound once. It also keeps an entity that is both
        // triggered and enabled from being served again by the next loop.
        World().Del<AudioComponent>(entity);
    }
    for (const Entity entity : World().Filter<EnabledComponent, AudioComponent>()) {
        // An unserved request has no instance by which Recycle could find it, so a throwaway
        // entity must be deleted here. The others lose only the enabled mark and can be enabled
        // again.
        if (!Serve(entity) && World().Get<AudioComponent>(entity).DeleteAfterUse) {
            World().DelEntity(entity);
        } else {
            World().Del<EnabledComponent>(entity);
        }
    }
    // Comes after the serving, so an enabled sound that starts in this frame gets its values at
    // once.
    for (const Entity entity : World().Filter<AudioUpdateComponent, AudioInstanceComponent, AudioComponent>()) {
        for (const auto& [name, value] : *World().Get<AudioUpdateComponent>(entity).Parameters) {
            Audio().SetParameter(World().Get<AudioInstanceComponent>(entity).Instance, name, value);
        }
    }
    for (const Entity entity : World().Filter<AudioStopComponent>()) {
        // Popping takes the request off its entity, so it is carried out once, and the copy stays
        // valid while entities are deleted.
        const AudioStopComponent stop = *World().Pop<AudioStopComponent>(entity);
        StopAudioEvent(stop.Guid, stop.Mode);
    }
    for (const Entity entity : World().Filter<PitchComponent>()) {
        PitchComponent& pitch = World().Get<PitchComponent>(entity);
        // Each pickup in the air winds the timer up again. With 0.25 seconds, a pickup 0.2 seconds
        // after the last climbs one step further, while one after 0.3 seconds begins again at step
        // 1.
        pitch.PitchTimer -= delta;
        if (pitch.PitchTimer <= 0) {
            pitch.ScaleSequence = 0;
        }
    }
}

// Tells whether an instance was started. A missing asset, or a sound that does not loop while
// effects are off, gives false.
bool AudioSystem::Serve(Entity entity) {
    const AudioComponent& request = World().Get<AudioComponent>(entity);
    if (!request.AudioAsset) {
        return false;
    }
    // With the sound off a loop still starts, on its muted bus, so that it is there when the sound comes back.
    const AudioEventDescription* sound = request.AudioAsset->FindEvent();
    if (!_sfxEnabled && !(sound && sound->Loop)) {
        return false;
    }
    PlayAudioEvent(request.AudioAsset->AudioData, !request.DeleteAfterUse, entity);
    return true;
}

AudioInstance AudioSystem::PlayAudioEvent(const AudioData& sound, bool reusable, Entity entity) {
    const AudioInstance instance = Audio().CreateInstance(sound.Reference);
    // Replace, not Add, because a reusable entity that is enabled again still carries its previous
    // instance.
    World().Replace(entity, AudioInstanceComponent{sound.StopEvent, sound.Reference, instance, reusable});
    for (const Entity holder : World().Filter<AudioEmitterComponent>()) {
        // The first holder whose emitter still exists gives the position; without one the instance
        // stays unattached.
        if (const Ref<SceneObject> emitter = World().Get<AudioEmitterComponent>(holder).Emitter) {
            // The emitter is tested at each call, so once the object is gone the sound has no
            // position instead of reading a dead object.
            Audio().Attach(instance, [emitter] { return emitter ? std::optional(emitter->Position()) : std::nullopt; });
            break;
        }
    }
    if (sound.PitchParameter != DataTag::None && World().Has<GroundedComponent>(entity)) {
        Audio().SetPitch(instance, ClimbPitch(sound, entity));
    }
    // Position and pitch are set before the start, so the sound has them from its first moment.
    Audio().Start(instance);
    return instance;
}

float AudioSystem::ClimbPitch(const AudioData& sound, Entity entity) {
    PitchComponent* pitch = nullptr;
    for (const Entity holder : World().Filter<PitchComponent>()) {
        // The climb belongs to the sound and not to the entity, so a row of separate pickups
        // shares one climb.
        if (World().Get<PitchComponent>(holder).SoundGUID == sound.Reference) {
            pitch = &World().Get<PitchComponent>(holder);
            break;
        }
    }
    if (pitch == nullptr) {
        pitch = &World().Add(World().NewEntity(), PitchComponent{.SoundGUID = sound.Reference});
    }

    if (World().Get<GroundedComponent>(entity).IsGrounded) {
        // A pickup on the ground sounds at step 0 and leaves the timer as it is; the next one in
        // the air is step 1.
        pitch->ScaleSequence = 0;
    } else {
        pitch->ScaleSequence = std::min(pitch->ScaleSequence + 1, HighestPitchStep);
        pitch->PitchTimer = _config->PickupCoinCurvePitchTimer;
    }
    // A fixed step decides only what is heard. The shared climb above has moved on all the same.
    const auto* fixed = World().Find<PitchSequence>(entity);
    return GetPitch(fixed ? fixed->ScaleSequence : pitch->ScaleSequence);
}

void AudioSystem::StopAudioEvent(const AudioEventId& sound, AudioStopMode mode) {
    for (const Entity entity : World().Filter<AudioInstanceComponent>()) {
        if (const auto& playing = World().Get<AudioInstanceComponent>(entity); playing.Reference == sound) {
            Audio().Stop(playing.Instance, mode);
            World().DelEntity(entity);
        }
    }
}

void AudioSystem::CutOffSoundsOf(DataTag stopEvent) {
    for (const Entity entity : World().Filter<AudioInstanceComponent>()) {
        if (const auto& playing = World().Get<AudioInstanceComponent>(entity); playing.StopEvent == stopEvent) {
            // The reference is copied because StopAudioEvent deletes the entity that playing
            // points into. It stops by sound, so all instances of that sound go.
            StopAudioEvent(AudioEventId(playing.Reference), AudioStopMode::Immediate);
        }
    }
}

void AudioSystem::HandleStateChanges(const SharedData& shared) {
    for (const StateChangeEvent change : shared.Events.All<StateChangeEvent>()) {
        if (change.NextState == GameState::Home) {
            CutOffSoundsOf(DataTags::Audio::StopEvents_SwitchedToMainScreen);
        }
        if (change.NextState == GameState::Home || change.NextState == GameState::HomeToRun) {
            _music.StopActiveThemeBackground();
            // The occasion is built from the state the event leads to, so with several changes in
            // one frame each is judged by its own state.
            _music.PlayActiveThemeBackground(OccasionIn(change.NextState));
        }
    }
}

void AudioSystem::HandlePauses(const SharedData& shared) {
    // Comes before the pause check: if an unpause sound ends in the frame of a new pause, the
    // buses are restored first and the pause then has the last word.
    if (std::erase_if(_unpauseSounds,
                      [](AudioInstance sound) { return Audio().State(sound) == AudioPlaybackState::Stopped; }) > 0) {
        RestoreBusesAfterPause();
    }
    if (shared.Events.Count<GamePausedEvent>() > 0) {
        // An unpause sound that ended later would bring the world back in the middle of this pause.
        for (const AudioInstance sound : std::exchange(_unpauseSounds, {})) {
            Audio().Stop(sound, AudioStopMode::Immediate);
        }
        ToggleGroup(AudioGroup::SFX, false);
        SetGroupVolume(AudioGroup::MUSIC, _config->MusicVolumeOnGamePause);
    }
    // World effects stay muted until the unpause sound has ended; its own bus lets it be heard
    // meanwhile. An entry is added even without a configured sound, because the buses are restored
    // when an entry leaves the list.
    for (int unpauses = shared.Events.Count<GameUnpausedEvent>(); unpauses > 0; --unpauses) {
        ToggleGroup(AudioGroup::UNPAUSE_SFX, _sfxEnabled);
        const auto& sound = _config->UnpauseAudio;
        _unpauseSounds.push_back(sound ? PlayAudioEvent(sound->AudioData, false, World().NewEntity())
                                       : AudioInstance());
    }
    // The end of the run or a withdrawn pause restores the buses at once, without waiting for an
    // unpause sound.
    if (shared.Events.Count<EndRunEvent>() > 0 || shared.Events.Count<GamePauseWithdrawnEvent>() > 0) {
        RestoreBusesAfterPause();
    }
}

void AudioSystem::RestoreBusesAfterPause() {
    // Restores the player's setting and not simply "on", so effects that were switched off stay
    // off.
    ToggleGroup(AudioGroup::SFX, _sfxEnabled);
    SetGroupVolume(AudioGroup::MUSIC, 1);
}

// Worked out anew each frame, so no event for opening or closing a screen is needed. One active
// full-screen screen is enough to mute the world, and null entries are passed over.
void AudioSystem::MuteWorldBehindScreens() {
    bool covered = false;
    for (const Entity entity : World().Filter<ui::UIComponent>()) {
        for (const auto& [tag, screen] : World().Get<ui::UIComponent>(entity).DatatagToScreen) {
            covered = covered || (screen && screen->Active() && screen->IsFullScreen());
        }
    }
    ToggleGroup(AudioGroup::WORLD_SFX, !covered);
}

void AudioSystem::Recycle() {
    for (const Entity entity : World().Filter<AudioInstanceComponent>()) {
        const AudioInstanceComponent& sound = World().Get<AudioInstanceComponent>(entity);
        // Reusable instances stay for as long as their entity does. For the others the whole
        // entity goes, not just the component.
        if (!sound.Reusable && Audio().State(sound.Instance) == AudioPlaybackState::Stopped) {
            World().DelEntity(entity);
        }
    }
}

} // namespace kestrel::run
