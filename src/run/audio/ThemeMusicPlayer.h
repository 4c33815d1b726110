#pragma once

#include "engine/ecs/Ecs.h"
#include "run/audio/AudioComponents.h"
#include "run/flow/GameIntent.h"
#include "run/flow/GameState.h"

namespace kestrel::run {

struct AudioConfig;
struct ThemeStack;

/// The tracks and banks of a stack of themes; of each track, the first that a layer has.
struct ThemeMusic {
    std::uint64_t ThemeKey = 0; ///< 0 for no theme.
    std::vector<std::string> Banks;
    AudioData Background;
    AudioData Trial;
    AudioData InRun;

    [[nodiscard]] static ThemeMusic FromThemeStack(const ThemeStack& stack);
    [[nodiscard]] bool ContainsBank(const std::string& name) const {
        return std::ranges::find(Banks, name) != Banks.end();
    }
};

/// A crossfade in four fades: the old track out, the tunnel's in and out, the new one in.
struct AudioBackgroundChangeComponent {
    std::array<PackedEntity, 4> Tracks; ///< A dead one makes its fade silent.
    float FadeT = 0;                    ///< Seconds left of the current fade.
    float FadeTime = 0;
    int Count = 0;

    [[nodiscard]] bool FadingIn() const { return Count % 2 == 1; }
    [[nodiscard]] float Volume() const {
        const float left = FadeT / std::max(FadeTime, 0.01f);
        return Clamp01(FadingIn() ? 1 - left : left);
    }
};

/// The music half of the AudioSystem: follows the theme under the rider, and the game's state.
class ThemeMusicPlayer : public EcsInjectable {
public:
    /// What decides which track is wanted.
    struct Occasion {
        GameState State{};
        GameMode Mode{};
        bool MusicEnabled = false;
    };

    ThemeMusicPlayer(EcsInjectable* owner, std::shared_ptr<const AudioConfig> config)
        : EcsInjectable(owner), _config(std::move(config)) {}

    /// In a run a new theme is crossfaded to; elsewhere its track starts at once.
    void HandleThemeChange(const Occasion& occasion);
    void AdvanceCrossfades(float delta);
    void PlayActiveThemeBackground(const Occasion& occasion);
    /// Also ends a crossfade, whose tracks would otherwise play on over the next one.
    void StopActiveThemeBackground();
    void ForgetTheme() { _theme = {}; }

private:
    void LoadBanks();
    void UnloadBanks();
    void SetupThemeBackground(const Occasion& occasion);
    [[nodiscard]] PackedEntity CreateTrack(const AudioEventId& sound);
    [[nodiscard]] AudioInstance InstanceOf(PackedEntity track) const;
    void StopTrack(PackedEntity track);

    std::shared_ptr<const AudioConfig> _config;
    ThemeMusic _theme;
    std::vector<std::string> _loadedBanks;
    PackedEntity _activeBgMusicEntity;
    PackedEntity _tunnelBgMusicEntity; ///< Made in advance, and started by a crossfade.
};

} // namespace kestrel::run
