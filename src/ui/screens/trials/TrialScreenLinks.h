#pragma once
// The choice of rider that the trials list opens on top of itself, by what it is opened on.

#include <string>

namespace kestrel::ui {

struct TrialRiderSelectionRequest {
    std::string TrialId;
    std::string Name;
    std::string NameIdentifier;
};

/// Shows the choice of rider in home's layout; nothing happens while the layout lacks that screen.
void ShowTrialRiderSelection(const TrialRiderSelectionRequest& request);

} // namespace kestrel::ui
