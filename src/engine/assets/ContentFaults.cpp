#include "engine/assets/ContentFaults.h"

#include "engine/assets/Assets.h"

namespace kestrel::engine {

ContentFault ContentFaults::Report(std::string_view file, std::string_view why) {
    ContentFault fault{std::string(file), {}, std::string(why)};
    if (const Assets* assets = FindPerGame<Assets>()) {
        fault.Origin = assets->Files.OriginOf(file);
    }
    _reported.push_back(fault);
    Faulted.Raise(fault);
    return fault;
}

} // namespace kestrel::engine
