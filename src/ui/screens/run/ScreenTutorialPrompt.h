#pragma once

#include "ui/library/UIScreen.h"

namespace kestrel::run {

/// A line of advice that a tutorial's trigger shows over the track; `ScreenDelayedDespawnSystem` brings and takes it.
class ScreenTutorialPrompt final : public ui::UIScreen {};

} // namespace kestrel::run
