#pragma once
// The screens that the trials list opens on top of itself, by what each is opened on. Their own classes read these.

#include "engine/base/Math.h"
#include "engine/canvas/graphics/Sprite.h"

#include <memory>
#include <string>

namespace kestrel::ui {

struct TrialRiderSelectionRequest {
    std::string TrialId;
    std::string Name;
    std::string NameIdentifier;
};

struct TrialLadderRequest {
    std::string TrialId;
    std::string Name;
    int Score = 0;
    int PreviousScore = 0;
    Color BackgroundColor = Color::White;
    Color GradientColor = Color::White;
    std::shared_ptr<Sprite> BannerSprite;
    std::shared_ptr<Sprite> BackgroundSprite;
};

/// Each shows its screen in home's layout; nothing happens while the layout lacks that screen.
void ShowTrialRiderSelection(const TrialRiderSelectionRequest& request);
void ShowTrialLadder(const TrialLadderRequest& request);

} // namespace kestrel::ui
