/*
 * Fills the kit's widgets with localized strings and answers clicks, choices and submitted codes
 * with a toast.
 */
#include "ui/kit/screens/ScreenKitFixture.h"

#include "engine/base/Format.h"
#include "ui/localization/Localization.h"

namespace kestrel::ui {

void ScreenKitFixture::Awake() {
    _list->Bind = [](SceneObject& row, int item) {
        // Items count from 0 and people from 1, so item 0 reads as row 1.
        row.GetComponentInChildren<Label>()->SetText(Format(Localization::GetString(Strings::Row), item + 1));
    };
    _list->SetCount(_rows);
    _list->ItemClicked.Add(
        [this](int item) { _toast->Show(Format(Localization::GetString(Strings::RowChosen), item + 1)); });

    std::vector<std::string> colours;
    for (const std::string_view key : Strings::Colours) {
        colours.push_back(Localization::GetString(key));
    }
    _dropdown->SetItems(colours);
    _dropdown->Select(0);
    // Added after Select(0), so that the first choice, made here, shows no toast through this
    // handler.
    _dropdown->Changed.Add([this](int item) {
        _toast->Show(Format(Localization::GetString(Strings::ColourChosen), _dropdown->Items()[item]));
    });

    _code->Submitted.Add([this](const std::string& code) {
        // An empty code shows no toast.
        if (!code.empty()) {
            _toast->Show(Format(Localization::GetString(Strings::CodeSent), code));
        }
    });
    _notify->Clicked.Add([this] { _toast->Show(Localization::GetString(Strings::Hello)); });
}

} // namespace kestrel::ui
