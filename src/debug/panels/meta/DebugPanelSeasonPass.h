#pragma once

#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "economy/season/SeasonPassService.h"
#include "gamedata/GamedataService.h"

namespace kestrel::debug {

/// The current season and its points, which can be set, and the start dates of the scheduled seasons, which can be
/// moved in the loaded game data (in memory only). What it shows is read when it is built.
class DebugPanelSeasonPass final : public IDebugPanel {
public:
    using Dependencies = Needs<std::shared_ptr<economy::ISeasonPassService>, std::shared_ptr<IGamedataService>>;
    DebugPanelSeasonPass(std::shared_ptr<economy::ISeasonPassService> seasonPassService,
                         std::shared_ptr<IGamedataService> gamedataService)
        : _seasonPassService(std::move(seasonPassService)), _gamedataService(std::move(gamedataService)) {}

    void BuildPanel(IDebugMenuBuilder& root) override;
    /// Stores the entered points in the current season and writes the profile; nothing without a season.
    [[nodiscard]] IDebugMenuBuilder::With<IDebugInputField<int>> UpdateCollectedSeasonPoints();

private:
    std::shared_ptr<economy::ISeasonPassService> _seasonPassService;
    std::shared_ptr<IGamedataService> _gamedataService;
};

} // namespace kestrel::debug
