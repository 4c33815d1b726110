#pragma once

#include "gamedata/DataTag.h"
#include "ui/library/UILayouts.h"

#include <functional>

namespace kestrel::ui {

/// What the board selection screen opens with: the board that the rider rides now, and who hears of the outcome.
struct BoardSelectionActivationContext final : UIActivationContext {
    gamedata::DataTag CurrentEquipedBoard;
    std::function<void(gamedata::DataTag)> OnEquipeBoard; ///< May be empty.
    std::function<void()> OnCloseBoardSelection;          ///< May be empty.
    void CannotShow() const override {
        if (OnCloseBoardSelection) {
            OnCloseBoardSelection();
        }
    }
};

} // namespace kestrel::ui
