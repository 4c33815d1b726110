/*
 * Destroys the scene objects a rider's board component refers to, skipping empty references; a
 * controller takes its whole object with it.
 */
#include "run/boards/BoardComponents.h"

#include "engine/scene/SceneObject.h"
#include "run/boards/BoardController.h"
#include "run/boards/BoardTrailsController.h"

namespace kestrel::run {

void BoardReferencesComponent::AutoReset() {
    if (BoardController) {
        Destroy(BoardController->Object());
    }
    if (BoardTrailsController) {
        Destroy(BoardTrailsController->Object());
    }
    if (BoardOnBackInstance) {
        Destroy(BoardOnBackInstance);
    }
}

} // namespace kestrel::run
