#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

namespace kestrel::debug {

/// One choice of a dropdown or a radio list. Handlers receive and return its `ID`.
struct DebugItem {
    std::string ID;
    std::string Label;
    /// The choice that is selected when the items are set.
    bool Selected = false;

    DebugItem() = default;
    DebugItem(std::string id, std::string label, bool selected = false)
        : ID(std::move(id)), Label(std::move(label)), Selected(selected) {}
};

/// What a text input field lets in.
enum class FieldContentType { Any = 0, Alphanumeric = 1, Integer = 2, Decimal = 3 };

/// The hook that a button calls when it is clicked. Until something is bound, a click does nothing.
class ClickHandler {
public:
    std::function<Task<>(CancellationToken)> Handler = [](const CancellationToken&) { return CompletedTask(); };

    /// Work that may wait; the button stays out of use until it ends.
    template <class Function>
        requires std::is_invocable_r_v<Task<>, Function, CancellationToken>
    ClickHandler& Bind(Function func) {
        Handler = std::move(func);
        return *this;
    }

    /// A plain action. What it throws fails the click's task.
    template <class Function>
        requires(std::is_invocable_v<Function> && !std::is_invocable_v<Function, CancellationToken>)
    ClickHandler& Bind(Function func) {
        Handler = [func = std::move(func)](const CancellationToken&) mutable {
            func();
            return CompletedTask();
        };
        return *this;
    }
};

/// Look-ups in a list of choices; -1 when nothing matches.
struct DebugMenuItemsExtensions {
    /// The first item whose `Selected` is set.
    [[nodiscard]] static int IndexOfSelected(const std::vector<DebugItem>& items);
    /// The first item with exactly this `ID`.
    [[nodiscard]] static int IndexOfID(const std::vector<DebugItem>& items, std::string_view id);
};

} // namespace kestrel::debug
