#include "ui/screens/trials/TrialScreenLinks.h"

#include "gamedata/DataTags.h"
#include "ui/library/UILayouts.h"

namespace kestrel::ui {

void ShowTrialRiderSelection(const TrialRiderSelectionRequest&) {
    UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::TrialRiderSelection);
}

} // namespace kestrel::ui
