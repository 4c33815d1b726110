#pragma once

namespace kestrel::startup {

/// From now on the clicks of the canvas's controls are heard, as far as their bank is loaded and their bus is open.
void PlayControlSounds();

} // namespace kestrel::startup
