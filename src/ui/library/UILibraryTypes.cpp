/*
 * Hands the UI library's component and asset classes to the type registry in one call, so that
 * content can name them.
 */
#include "ui/library/UILibraryTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "ui/library/BackButton.h"
#include "ui/library/UI3DWorldScale.h"
#include "ui/library/UISafeRect.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UIScreenTable.h"
#include "ui/library/UITouchable.h"

namespace kestrel::ui {

void RegisterUILibraryTypes(TypeRegistry& types) {
    types.Add<UIScreen, UITouchable, UISafeRect, UI3DWorldScale, UIScreenTable, BackButton, ClosedByBack>();
}

} // namespace kestrel::ui
