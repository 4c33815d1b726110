#pragma once

#include "ui/library/UILayouts.h"

#include <string>

namespace kestrel::run {

/// What the trials screen is opened on: the trial whose run has just ended, whose ladder it then shows above the list.
struct TrialsScreenContext : ui::UIActivationContext {
    std::string TrialId;
};

} // namespace kestrel::run
