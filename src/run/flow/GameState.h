/*
 * Lists the states of the game and the kinds of run.
 */
#pragma once

#include "engine/base/Enum.h"

namespace kestrel::run {

enum class GameState { None, Home, Run, RunOver, Cleanup, Terminate, HomeToRun, Transition };
// The description knows only the names repeated here, so a new enumerator must be added twice.
BOOST_DESCRIBE_ENUM(GameState, None, Home, Run, RunOver, Cleanup, Terminate, HomeToRun, Transition)

enum class GameMode { None, InfiniteRun, TrialRun, Testlab };
BOOST_DESCRIBE_ENUM(GameMode, None, InfiniteRun, TrialRun, Testlab)

} // namespace kestrel::run
