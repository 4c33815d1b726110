#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/graphics/Sprite.h"
#include "run/boards/BoardController.h"
#include "run/boards/BoardTrailsController.h"

namespace kestrel::run {

/// What one board looks like; loaded for the run in which it is ridden.
struct BoardReferencesConfig : Asset {
    Ref<BoardController> Board;
    Ref<SceneObject> BoardOnBack;
    Ref<BoardTrailsController> TrailsController;
    std::shared_ptr<AnimatorOverrideController> OverrideController; ///< The rider's clips for this board.
    Ref<SceneObject> BoardInMenu;
    std::shared_ptr<Sprite> BoardSprite;
    KESTREL_FIELDS(Board, BoardOnBack, TrailsController, OverrideController, BoardInMenu, BoardSprite)
};

} // namespace kestrel::run
