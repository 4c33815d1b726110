#pragma once

#include <functional>

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::cook {

/// The whole cook, as its command line asks: turns a folder of sources, with any laid over it, into a package, checks
/// it, and gives the exit code. `registerMore` adds the classes of content that the game does not have, such as a
/// test's own screens.
int CookMain(int argc, char** argv, const std::function<void(engine::TypeRegistry&)>& registerMore = {});

} // namespace kestrel::cook
