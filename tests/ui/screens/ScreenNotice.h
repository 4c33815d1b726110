#pragma once

#include "engine/canvas/graphics/Label.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UIScreenTable.h"
#include "ui/localization/Localization.h"

namespace kestrel::ui {

/// The screen of the tests' content: it shows one text of its own.
class ScreenNotice final : public UIScreen {
public:
    static constexpr DataTag Tag = ScreenTag("Notice");

    struct Strings {
        static constexpr std::string_view Message = "ui.screen_notice.message";
    };

    void OnEnable() override { _message->SetText(Localization::GetString(Strings::Message)); }

    KESTREL_FIELDS_AFTER(UIScreen, _message)

private:
    Ref<Label> _message;
};

} // namespace kestrel::ui
