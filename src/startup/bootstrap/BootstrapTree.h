#pragma once
// A start-up as a tree of named steps, written as it reads:
//
//     Sequentially("ROOT", {Item<BuildBootstrapper>("build", container), Concurrently("initialize", {...})})
//
// The names are labels for logs and analytics, and need not be unique.
//
// What a start fetches from outside is optional to it: `Optional(Item<...>(...), deadline)` marks the item, and the
// bootstrapper is the one boundary that such items pass. Whatever becomes of one (a throw of any type, its deadline
// passed, a cancellation of its own) ends that item only, in one line, and the start goes on with what it has.

#include "engine/base/TimeSpan.h"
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
    bool Optional = false;          ///< Its failure ends it alone; see `Optional`.
    TimeSpan Deadline;              ///< An optional item's; it is set aside once that has passed.
    /// What later steps wait for from an optional item: each that is still open when the item is set aside, or when
    /// its deadline has passed after it ended, is completed with false.
    std::vector<TaskCompletionSource<bool>> Signals;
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

/// Marks an item as one whose failure costs the start that item only.
[[nodiscard]] inline BootstrapNode Optional(BootstrapNode item, TimeSpan deadline,
                                            std::vector<TaskCompletionSource<bool>> signals = {}) {
    item.Optional = true;
    item.Deadline = deadline;
    item.Signals = std::move(signals);
    return item;
}

} // namespace kestrel::startup
