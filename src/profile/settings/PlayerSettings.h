#pragma once

#include "engine/base/Enum.h"

namespace kestrel::profile {

enum class QualityRecommendation { NotChecked, Default, Performance };
BOOST_DESCRIBE_ENUM(QualityRecommendation, NotChecked, Default, Performance)

/// The choices that belong to the device, not to the player. A key that the file lacks reads as off.
struct GameSettings {
    bool IsMusicEnabled = false;
    bool IsSfxEnabled = false;
    profile::QualityRecommendation QualityRecommendation{};

    [[nodiscard]] static constexpr GameSettings Default() { return {true, true}; }

    void Describe(auto& field) {
        field("music", IsMusicEnabled);
        field("sfx", IsSfxEnabled);
        field("qualityRecommendation", QualityRecommendation);
    }
};

/// The live settings. Every setter marks them dirty, whether the value changes or not.
class PlayerSettings {
public:
    explicit PlayerSettings(GameSettings settings = GameSettings::Default()) : _settings(settings) {}

    bool IsDirty = false;

    [[nodiscard]] bool IsMusicEnabled() const { return _settings.IsMusicEnabled; }
    [[nodiscard]] bool IsSfxEnabled() const { return _settings.IsSfxEnabled; }
    [[nodiscard]] profile::QualityRecommendation QualityRecommendation() const {
        return _settings.QualityRecommendation;
    }
    void SetIsMusicEnabled(bool enabled) { Change().IsMusicEnabled = enabled; }
    void SetIsSfxEnabled(bool enabled) { Change().IsSfxEnabled = enabled; }
    void SetQualityRecommendation(profile::QualityRecommendation value) { Change().QualityRecommendation = value; }

    [[nodiscard]] GameSettings AsGameSettings() const { return _settings; }
    void Replace(GameSettings settings) { _settings = settings; }

private:
    GameSettings& Change() {
        IsDirty = true;
        return _settings;
    }

    GameSettings _settings;
};

} // namespace kestrel::profile
