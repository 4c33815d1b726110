/*
 * Puts a question on the screen and completes a task with the player's answer. Each prompt opens a
 * pending answer, fits the buttons and texts to it and returns the task; a button then hides the
 * screen and gives the answer. ScreenDeleteData adds a box that controls the continue button.
 */
#include "ui/screens/ScreenDialogue.h"

#include "ui/library/UIView.h"
#include "ui/localization/LocalizationHelper.h"

namespace kestrel::ui {
namespace {

// An empty key gives an empty text, which Show then ignores, so the template's own wording stays.
std::string TextOf(std::string_view key) {
    return key.empty() ? std::string() : Localization::GetString(key);
}

void Show(const Ref<Label>& label, std::string_view text) {
    if (label && !text.empty()) {
        label->SetText(text);
        label->RightToLeft = Localization::IsRightToLeftText();
    }
}

} // namespace

void ScreenDialogue::Awake() {
    if (_buttonContinue) {
        _buttonContinue->Clicked.Add([this] { OnContinue(); });
    }
    if (_buttonCancel) {
        _buttonCancel->Clicked.Add([this] { OnCancel(); });
    }
}

void ScreenDialogue::ApplyContext(const UIActivationContext& context) {
    // A context of another type is ignored, and no question is opened.
    if (const auto* dialogue = dynamic_cast<const Context*>(&context)) {
        const std::string_view okKey = dialogue->OkButtonLocalizedKey;
        // Nobody awaits an answer to a question that a layout opens, so the task is let go.
        Prompt(dialogue->DialogueType, dialogue->BodyLocalizedKey, dialogue->TitleLocalizedKey,
               okKey.empty() ? LocalizationHelper::CommonKeys::Continue : okKey)
            .Forget();
    }
}

Task<bool> ScreenDialogue::Prompt(DialogueType type, std::string_view localizeKey, std::string_view titleLocalizeKey,
                                  std::string_view okButtonLocalizeKey) {
    return PromptWithPreLocalizedText(type, TextOf(localizeKey), TextOf(titleLocalizeKey), TextOf(okButtonLocalizeKey));
}

Task<bool> ScreenDialogue::PromptWithPreLocalizedText(DialogueType type, std::string_view bodyText,
                                                      std::string_view titleText, std::string_view okButtonText) {
    const Task<bool> answer = _pending.Ask();
    // Cancel hides the continue button and Ok hides the cancel button; OkCancel hides neither.
    if (type == DialogueType::Cancel && _buttonContinue) {
        _buttonContinue->Object().SetActive(false);
    }
    if (type == DialogueType::Ok && _buttonCancel) {
        _buttonCancel->Object().SetActive(false);
    }
    Show(_text, bodyText);
    Show(_title, titleText);
    Show(_continueButtonText, okButtonText);
    // Outside a layout nothing else is relied on to show the screen, so it activates itself.
    if (Layout.State == UIScreenLayoutState::None) {
        SetActive(true);
    }
    return answer;
}

void ScreenDialogue::Answer(bool answer) {
    // A second click after the answer finds no open question and does nothing.
    if (_pending.IsOpen()) {
        // Hiding after Give could close a new question that the waiter had just asked on this
        // screen.
        Hide();
        _pending.Give(answer);
    }
}

void ScreenDialogue::Hide() {
    if (Layout.State == UIScreenLayoutState::None) {
        UIViews::Get(Views::Popup).Unload(this);
    } else {
        OwnLayout().Hide(Layout.ScreenID);
    }
}

void ScreenDeleteData::OnEnable() {
    _ticks = _toggle->ValueChanged.Subscribe([this](bool ticked) { _buttonContinue->Interactable = ticked; });
    _toggle->SetIsOn(false);
    // Set directly as well, so the button is held back even if the box was already unticked and
    // signals no change.
    _buttonContinue->Interactable = false;
}

} // namespace kestrel::ui
