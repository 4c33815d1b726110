#pragma once

#include "engine/canvas/controls/Controls.h"

namespace kestrel::ui {

/// An invisible area of a screen; `Touched` is raised as a finger goes down on it.
class UITouchable final : public TouchArea {};

} // namespace kestrel::ui
