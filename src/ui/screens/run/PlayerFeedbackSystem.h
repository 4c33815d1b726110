#pragma once

#include "run/flow/SharedData.h"

namespace kestrel::economy {
struct BoardsConfig;
}

namespace kestrel::run {

/// Reminds a new player to ride a board that has been full for a while.
class PlayerFeedbackSystem final : public IEcsRunSystem {
public:
    explicit PlayerFeedbackSystem(std::shared_ptr<economy::BoardsConfig> boardConfig)
        : _boardConfig(std::move(boardConfig)) {}

    void Run(EcsSystems&) override;

private:
    EcsShared<SharedData> _shared{this};
    std::shared_ptr<economy::BoardsConfig> _boardConfig;
};

} // namespace kestrel::run
