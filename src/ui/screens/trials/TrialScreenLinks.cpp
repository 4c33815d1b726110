/*
 * Turns a request from the trials list into a freshly made screen context and shows the matching
 * screen, by its tag, through home's layout.
 */
#include "ui/screens/trials/TrialScreenLinks.h"

#include "gamedata/DataTags.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/ladders/trials/ScreenTrialLadder.h"
#include "ui/screens/trials/ScreenTrialRiderSelection.h"

namespace kestrel::ui {

namespace {

UILayoutCommands MainMenu() {
    return UILayouts::Get(DataTags::Layouts::MainMenu);
}

} // namespace

void ShowTrialRiderSelection(const TrialRiderSelectionRequest& request) {
    auto context = std::make_shared<ScreenTrialRiderSelection::ScreenContext>();
    // Copied field by field, so a field added to the request must be added here too.
    context->TrialId = request.TrialId;
    context->Name = request.Name;
    context->NameIdentifier = request.NameIdentifier;
    MainMenu().Show(ScreenTrialRiderSelection::Tag, std::move(context));
}

void ShowTrialLadder(const TrialLadderRequest& request) {
    auto context = std::make_shared<ScreenTrialLadder::Context>();
    // The context derives from the request: this fills that base part in one assignment.
    static_cast<TrialLadderRequest&>(*context) = request;
    MainMenu().Show(ScreenTrialLadder::Tag, std::move(context));
}

} // namespace kestrel::ui
