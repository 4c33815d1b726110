#pragma once

#include "core/container/DiContainer.h"
#include "engine/ecs/Ecs.h"
#include "run/audio/ThemeMusicPlayer.h"

namespace kestrel::profile {
class PlayerSettings;
} // namespace kestrel::profile

namespace kestrel::run {

class IGameModeService;
struct SharedData;

/// The paths of the mixer's buses.
namespace AudioGroup {
inline constexpr std::string_view SFX = "bus:/sfx";
inline constexpr std::string_view UNPAUSE_SFX = "bus:/sfx-unpause";
inline constexpr std::string_view MUSIC = "bus:/music";
inline constexpr std::string_view WORLD_SFX = "bus:/sfx/world-sfx";
} // namespace AudioGroup

/// All sound goes through here: it serves the frame's requests (AudioDataAssetExtensions.h), plays the theme's music,
/// and keeps the buses in line with the settings, the pause and the screens. It runs late in every frame.
class AudioSystem final : public IEcsInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    using Dependencies = Needs<std::shared_ptr<AudioConfig>, profile::PlayerSettings&, IGameModeService&>;
    AudioSystem(std::shared_ptr<const AudioConfig> config, profile::PlayerSettings& settings,
                IGameModeService& gameModes)
        : _config(std::move(config)), _settings(settings), _gameModes(gameModes) {}

    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

private:
    [[nodiscard]] ThemeMusicPlayer::Occasion OccasionIn(GameState state) const;
    void FollowSettings(GameState state);
    void ServeRequests(float delta);
    /// False when the request was dropped.
    bool Serve(Entity entity);
    AudioInstance PlayAudioEvent(const AudioData& sound, bool reusable, Entity entity);
    [[nodiscard]] float ClimbPitch(const AudioData& sound, Entity entity);
    void StopAudioEvent(const AudioEventId& sound, AudioStopMode mode);
    void CutOffSoundsOf(DataTag stopEvent);
    void HandleStateChanges(const SharedData& shared);
    void HandlePauses(const SharedData& shared);
    void RestoreBusesAfterPause();
    void MuteWorldBehindScreens();
    void Recycle();

    std::shared_ptr<const AudioConfig> _config;
    profile::PlayerSettings& _settings;
    IGameModeService& _gameModes;
    ThemeMusicPlayer _music{this, _config};
    bool _musicEnabled = false;
    bool _sfxEnabled = false;
    std::vector<AudioInstance> _unpauseSounds; ///< The world is heard again when one ends.
};

} // namespace kestrel::run
