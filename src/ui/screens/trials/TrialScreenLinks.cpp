#include "ui/screens/trials/TrialScreenLinks.h"

#include "gamedata/DataTags.h"
#include "ui/library/UILayouts.h"

namespace kestrel::ui {

namespace {

UILayoutCommands MainMenu() {
    return UILayouts::Get(DataTags::Layouts::MainMenu);
}

} // namespace

void ShowTrialRiderSelection(const TrialRiderSelectionRequest&) {
    MainMenu().Show(DataTags::Screens::TrialRiderSelection);
}

void ShowTrialLadder(const TrialLadderRequest&) {
    MainMenu().Show(DataTags::Screens::TrialLadder);
}

} // namespace kestrel::ui
