#pragma once

#include "play/support/Play.h"
#include "support/ChildProcess.h"

namespace kestrel {

/// The driver in a process of its own, offline on `saves` and reading `script`: for tests that kill the game.
[[nodiscard]] ChildProcess StartDriveProcess(const SaveFolder& saves, std::string_view script);
/// Waits until the driver has given `count` answers; false when it ended before.
[[nodiscard]] bool AwaitAnswers(ChildProcess& game, int count);

} // namespace kestrel
