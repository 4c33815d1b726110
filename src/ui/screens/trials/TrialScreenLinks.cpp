#include "ui/screens/trials/TrialScreenLinks.h"

#include "gamedata/DataTags.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/ladders/trials/ScreenTrialLadder.h"

namespace kestrel::ui {

namespace {

UILayoutCommands MainMenu() {
    return UILayouts::Get(DataTags::Layouts::MainMenu);
}

} // namespace

void ShowTrialRiderSelection(const TrialRiderSelectionRequest&) {
    MainMenu().Show(DataTags::Screens::TrialRiderSelection);
}

void ShowTrialLadder(const TrialLadderRequest& request) {
    auto context = std::make_shared<ScreenTrialLadder::Context>();
    context->TrialId = request.TrialId;
    context->Name = request.Name;
    context->Score = request.Score;
    context->PreviousScore = request.PreviousScore;
    context->BackgroundColor = request.BackgroundColor;
    context->GradientColor = request.GradientColor;
    context->BannerSprite = request.BannerSprite;
    context->BackgroundSprite = request.BackgroundSprite;
    MainMenu().Show(ScreenTrialLadder::Tag, std::move(context));
}

} // namespace kestrel::ui
