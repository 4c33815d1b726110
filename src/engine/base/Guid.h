#pragma once

#include <string>

namespace kestrel::engine {

/// A new random (version 4) identifier such as "3f2504e0-4f89-41d3-9a0c-0305e82c3301", from the system's entropy.
/// May be called from any thread.
[[nodiscard]] std::string NewGuidText();

} // namespace kestrel::engine
