#pragma once

#include <string>

namespace kestrel::ui {

/// Names a view. A heavier view is drawn on top.
struct UIViewHandle {
    int ID = 0;
    std::string Name;
    int Weight = 0;

    /// Every call names a new view.
    [[nodiscard]] static UIViewHandle Make(std::string name, int weight);
    [[nodiscard]] std::string ToString() const { return "View(" + Name + ")"; }
};

/// The views for screens that stand outside the layouts, whose layers weigh 100 to 107.
namespace Views {
inline const UIViewHandle Default{1, "default", 0};
inline const UIViewHandle DefaultPlus1{2, "default+1", 1};
inline const UIViewHandle Pause{3, "pause", 101};
inline const UIViewHandle Debug{4, "debug", 1000};
inline const UIViewHandle Popup{5, "popup", 1500};
inline const UIViewHandle Transition{6, "transition", 2000};
/// Above everything, for what the player must read whatever else is up.
inline const UIViewHandle Notice{7, "notice", 3000};
constexpr int FirstFreeID = 8;
} // namespace Views

} // namespace kestrel::ui
