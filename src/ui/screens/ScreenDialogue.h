#pragma once

#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "ui/library/UIScreen.h"
#include "ui/screens/PendingAnswer.h"

namespace kestrel::ui {

/// Asks the player one question. In a layout it is shown with a `Context`; elsewhere it is loaded into a view and
/// prompted. Any of its labels and buttons may be missing from the template.
class ScreenDialogue : public UIScreen, public IWithActivationContext {
public:
    /// A button that one prompt hides stays hidden on that screen.
    enum class DialogueType { Ok, Cancel, OkCancel };

    struct Context : UIActivationContext {
        ScreenDialogue::DialogueType DialogueType = DialogueType::Ok;
        std::string TitleLocalizedKey;
        std::string BodyLocalizedKey;
        std::string OkButtonLocalizedKey; ///< "Continue" when empty.
    };

    /// True for continue and false for cancel; cancelled when a later prompt replaces it. An empty text leaves what is
    /// shown.
    Task<bool> Prompt(DialogueType type, std::string_view localizeKey, std::string_view titleLocalizeKey = {},
                      std::string_view okButtonLocalizeKey = {});
    Task<bool> PromptWithPreLocalizedText(DialogueType type, std::string_view bodyText, std::string_view titleText = {},
                                          std::string_view okButtonText = {});
    void OnContinue() { Answer(true); }
    void OnCancel() { Answer(false); }
    /// Through its layout, or by unloading it from the popup view.
    void Hide();

    void ApplyContext(const UIActivationContext& context) override;
    void Awake() override;

    KESTREL_FIELDS_AFTER(UIScreen, _title, _text, _buttonCancel, _buttonContinue, _continueButtonText)
    KESTREL_OPTIONAL(_title, _text, _buttonCancel, _buttonContinue, _continueButtonText)

protected:
    Ref<Button> _buttonContinue;

private:
    void Answer(bool answer);

    Ref<Label> _title;
    Ref<Label> _text;
    Ref<Button> _buttonCancel;
    Ref<Label> _continueButtonText;
    PendingAnswer<bool> _pending;
};

/// A dialogue that cannot be continued until its box is ticked.
class ScreenDeleteData final : public ScreenDialogue {
public:
    void OnEnable() override;
    void OnDisable() override { _ticks.Reset(); }

    KESTREL_FIELDS_AFTER(ScreenDialogue, _toggle)
    /// As a dialogue's, but for the continue button, which the box holds back and so must be there.
    [[nodiscard]] bool IsOptionalField(const void* field) const {
        return field != static_cast<const void*>(&_buttonContinue) && ScreenDialogue::IsOptionalField(field);
    }

private:
    Ref<Toggle> _toggle;
    Subscription _ticks;
};

} // namespace kestrel::ui
