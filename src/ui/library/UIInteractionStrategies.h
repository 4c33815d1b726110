#pragma once

#include <boost/describe.hpp>
#include <memory>

namespace kestrel::ui {

enum class StepType {
    None = 0,
    UnloadAll = 1,
    HideAll = 2,
    ShowMainMenu = 100,
    ShowShop = 200,
    ShowRiderLadder = 300,
    ShowRiderSelection = 400,
    ShowNavBar = 500,
};
BOOST_DESCRIBE_ENUM(StepType, None, UnloadAll, HideAll, ShowMainMenu, ShowShop, ShowRiderLadder, ShowRiderSelection,
                    ShowNavBar)

/// One step by which an automated scenario drives the layouts.
class IUiInteractionStrategy {
public:
    virtual ~IUiInteractionStrategy() = default;

    virtual void InitializeStrategy() const {}
    virtual void Execute() const {}
    virtual void TerminateStrategy() const {}
};

namespace UIInteractionStrategyHelper {
/// Null, and an error, for an unknown step.
[[nodiscard]] std::unique_ptr<IUiInteractionStrategy> GetInteractWithUIStrategy(StepType key);
} // namespace UIInteractionStrategyHelper

} // namespace kestrel::ui
