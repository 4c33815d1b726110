#pragma once

// Panels that change what the player owns or what the game shows without playing for it.

#include "core/logging/Log.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "gamedata/records/Boards.h"
#include "run/flow/SharedData.h"

namespace kestrel::core {
class FeatureService;
}
namespace kestrel::economy {
class CharactersDataConfig;
class IRiderService;
class IBoardService;
} // namespace kestrel::economy

namespace kestrel::debug {

/// Unlocks every rider or one chosen rider. Locking them all again keeps the default rider, and a selected rider that
/// is then locked gives way to the default one.
class DebugPanelCharacter final : public IDebugPanel {
public:
    DebugPanelCharacter(std::shared_ptr<const economy::CharactersDataConfig> configs, run::SharedData& shared,
                        economy::IRiderService& riderService);
    void BuildPanel(IDebugMenuBuilder& root) override;

    void SetAllUnlocked(bool unlocked) const;
    /// Nothing until a rider has been chosen.
    void UnlockSelected() const;
    void Choose(std::string nameKey) { _selectedRiderNameKey = std::move(nameKey); }

private:
    std::shared_ptr<const economy::CharactersDataConfig> _configs;
    run::SharedData& _shared;
    economy::IRiderService& _riderService;
    std::optional<std::string> _selectedRiderNameKey;
};

/// Unlocks every board. Locking them again keeps the default board, so that the player always owns one, and a
/// selected board that is then locked gives way to the default one.
class DebugPanelBoard final : public IDebugPanel {
public:
    DebugPanelBoard(BoardCollection boardCollection, economy::IBoardService& boardService, run::SharedData& shared);
    void BuildPanel(IDebugMenuBuilder& root) override;
    void SetAllUnlocked(bool unlocked) const;

private:
    BoardCollection _boardCollection;
    economy::IBoardService& _boardService;
    run::SharedData& _sharedData;
};

/// One switch per feature, which overrides the game data until it is switched back.
class DebugPanelFeatures final : public IDebugPanel {
public:
    explicit DebugPanelFeatures(core::FeatureService& featureService) : _featureService(featureService) {}
    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    core::FeatureService& _featureService;
};

/// The collider overlay's switches. No tab offers it.
class DebugPanelCollision final : public IDebugPanel {
public:
    DebugPanelCollision(Log logger, run::SharedData& shared) : _logger(std::move(logger)), _shared(shared) {}
    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    Log _logger;
    run::SharedData& _shared;
};

} // namespace kestrel::debug
