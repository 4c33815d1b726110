#pragma once

namespace kestrel::startup {

/// Makes every class that content may name known to the current game.
void RegisterContentTypes();

} // namespace kestrel::startup
