#pragma once
// A start-up as a tree of named steps, written as it reads:
//
//     Sequentially("ROOT", {Item<BuildBootstrapper>("build", container), Concurrently("initialize", {...})})
//
// The names are labels for logs and analytics, and need not be unique.

#include "startup/bootstrap/BootstrapStep.h"

namespace kestrel::startup {

struct BootstrapNode {
    enum class Kind { Item, Sequence, Stage };

    Kind Type = Kind::Sequence;
    std::string ID;
    std::vector<BootstrapNode> Stages;
    std::shared_ptr<IBootstrapExecutable> Step;
    std::uint32_t Contribution = 1; ///< An item's weight in the progress.
    bool WaitForUserInput = false;  ///< Its time is the player's, not the game's.
};

/// Children that run one after another.
[[nodiscard]] inline BootstrapNode Sequentially(std::string id, std::vector<BootstrapNode> children) {
    return {BootstrapNode::Kind::Sequence, std::move(id), std::move(children)};
}

/// Children that run side by side. The first failure cancels the others, and does not wait for them.
[[nodiscard]] inline BootstrapNode Concurrently(std::string id, std::vector<BootstrapNode> children) {
    return {BootstrapNode::Kind::Stage, std::move(id), std::move(children)};
}

template <class Step, class... Arguments>
[[nodiscard]] BootstrapNode Item(std::string id, Arguments&&... arguments) {
    return {
        BootstrapNode::Kind::Item, std::move(id), {}, std::make_shared<Step>(std::forward<Arguments>(arguments)...)};
}

template <class Step, class... Arguments>
[[nodiscard]] BootstrapNode ItemWithInteraction(std::string id, Arguments&&... arguments) {
    BootstrapNode item = Item<Step>(std::move(id), std::forward<Arguments>(arguments)...);
    item.WaitForUserInput = true;
    return item;
}

} // namespace kestrel::startup
