#pragma once

#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "gamedata/GamedataService.h"

namespace kestrel::debug {

/// Which game data the game runs on, and whether its client encrypts.
class DebugPanelGamedata final : public IDebugPanel {
public:
    using Dependencies = Needs<std::shared_ptr<IGamedataService>>;
    explicit DebugPanelGamedata(std::shared_ptr<IGamedataService> gamedataService)
        : _gamedataService(std::move(gamedataService)) {}

    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    std::shared_ptr<IGamedataService> _gamedataService;
};

} // namespace kestrel::debug
