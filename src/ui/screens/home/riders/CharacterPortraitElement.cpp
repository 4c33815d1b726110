/*
 * Draws one rider's cell from a plain info record. `Init` sets the picture and name once and then
 * calls `UpdateWith`, which can be called again alone when level, tokens or selection change. Two
 * flags give three looks: playable, locked but available, and unavailable, which is also faded.
 */
#include "ui/screens/home/riders/CharacterPortraitElement.h"

#include "engine/base/Format.h"
#include "ui/localization/CountFormat.h"
#include "ui/localization/Localization.h"
#include "ui/screens/home/riders/RiderSelectionStrings.h"

namespace kestrel::ui {

std::string TokenProgressText(int amount, int cost) {
    return CountFormat(amount, cost, CountSpacing::Spaced);
}

float TokenProgress(int amount, int cost) {
    // Without the casts, 2500 of 10000 would divide as integers to 0 instead of 0.25. The result
    // is not clamped: 12000 of 10000 gives 1.2.
    return cost == 0 ? 1.0f : static_cast<float>(amount) / static_cast<float>(cost);
}

void CharacterPortraitElement::Init(const CharacterPortraitInfo& info) {
    if (!_breadCrumbWidget) {
        _breadCrumbWidget = Object().GetComponent<BreadCrumbWidget>();
    }
    SetPortraitImage(info.Sprite);
    _name->SetText(info.RiderName);
    UpdateWith(info);
}

void CharacterPortraitElement::SetPortraitImage(const std::shared_ptr<Sprite>& sprite) {
    if (sprite) {
        _image->Sprite = sprite;
    }
}

void CharacterPortraitElement::UpdateWith(const CharacterPortraitInfo& info) {
    const bool playable = !info.Locked && info.Available;
    _multiplier->SetText(Format("x{0}", info.Multiplier));
    _level->SetText(Format(Localization::GetString(RiderSelectionStrings::RiderLevel), info.Level));
    // The old handler goes first, so a cell that becomes unavailable or has no `OnSelected` does
    // not keep it.
    _click = {};
    _slider->Object().SetActive(playable);
    _canvasGroup->Alpha = info.Available ? 1 : _unavailableAlpha;
    if (!info.Available) {
        _name->Tint = _unavailableColor;
        if (_animator) {
            _animator->SetEnabled(false);
        }
        // This disables the lock's image, while its object is still activated at the end; an
        // unavailable rider therefore shows the faded cell without that picture.
        _lock->SetEnabled(false);
    }
    if (playable) {
        _image->Grayscale = false;
        _image->Tint = Color::White;
        _buttonImage->Fill = _unlockColor;
        _buttonImage->Grayscale = false;
        _selected->SetActive(info.Selected);
        _tokenCostText->SetText(info.ReachedMaxLevel ? Localization::GetString(RiderSelectionStrings::RiderMaxLevel)
                                                     : TokenProgressText(info.TokenAmount, info.TokenCost));
        // The value is set without notifying, so the slider's listeners do not take it for the
        // player's input.
        _slider->SetValueWithoutNotify(TokenProgress(info.TokenAmount, info.TokenCost));
        if (_breadCrumbWidget) {
            _breadCrumbWidget->UpdateBreadCrumb();
        }
    } else {
        _image->Grayscale = true;
        _image->Tint = _lockedColor;
        _buttonImage->Fill = _grayscaleColor;
        _buttonImage->Grayscale = true;
        _selected->SetActive(false);
    }
    // A locked rider can still be tapped as long as it is available; only availability and a
    // handler count here.
    if (info.Available && info.OnSelected) {
        _click = _button->Clicked.Subscribe(info.OnSelected);
    }
    _multiplier->Object().SetActive(playable);
    _levelRoot->SetActive(playable);
    _lock->Object().SetActive(!playable);
}

} // namespace kestrel::ui
