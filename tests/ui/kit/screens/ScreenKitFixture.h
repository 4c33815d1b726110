#pragma once

#include "ui/library/UIScreen.h"
#include "ui/library/UIScreenTable.h"
#include "ui/widgets/controls/Dropdown.h"
#include "ui/widgets/controls/Tabs.h"
#include "ui/widgets/controls/TextField.h"
#include "ui/widgets/controls/Toast.h"
#include "ui/widgets/lists/DataList.h"

namespace kestrel::ui {

/// Every part of the UI kit on one screen: a list of many rows, tabs, a dropdown, a field for digits, a rider to
/// turn and a toast that tells what was done.
class ScreenKitFixture final : public UIScreen {
public:
    static constexpr DataTag Tag = ScreenTag("KitFixture");

    struct Strings {
        static constexpr std::string_view Row = "ui.screen_kit_fixture.row";
        static constexpr std::string_view RowChosen = "ui.screen_kit_fixture.row_chosen";
        static constexpr std::string_view CodeSent = "ui.screen_kit_fixture.code_sent";
        static constexpr std::string_view ColourChosen = "ui.screen_kit_fixture.colour_chosen";
        static constexpr std::string_view Hello = "ui.screen_kit_fixture.hello";
        static constexpr std::string_view Colours[] = {"ui.screen_kit_fixture.colour_red",
                                                       "ui.screen_kit_fixture.colour_green",
                                                       "ui.screen_kit_fixture.colour_blue"};
    };

    void Awake() override;

    KESTREL_FIELDS_AFTER(UIScreen, _rows, _list, _tabs, _dropdown, _code, _notify, _toast)

private:
    int _rows = 500;
    Ref<DataList> _list;
    Ref<Tabs> _tabs;
    Ref<Dropdown> _dropdown;
    Ref<TextField> _code;
    Ref<Button> _notify;
    Ref<Toast> _toast;
};

} // namespace kestrel::ui
