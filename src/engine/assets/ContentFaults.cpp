#include "engine/assets/ContentFaults.h"

#include "engine/assets/Assets.h"

#include <algorithm>

namespace kestrel::engine {

ContentFault ContentFaults::Report(std::string_view file, std::string_view why) {
    ContentFault fault{std::string(file), {}, std::string(why)};
    if (const Assets* assets = FindPerGame<Assets>()) {
        fault.Origin = assets->Files.OriginOf(file);
    }
    // A reader that meets the fault on every use, such as a lookup each frame, tells it once.
    if (std::ranges::find(_reported, fault) != _reported.end()) {
        return fault;
    }
    _reported.push_back(fault);
    Faulted.Raise(fault);
    return fault;
}

bool ContentFaults::Blame(const std::exception& error) {
    const Assets* assets = FindPerGame<Assets>();
    if (!assets) {
        return false;
    }
    std::string message = error.what();
    std::exception_ptr cause = nullptr;
    if (const auto* own = dynamic_cast<const Exception*>(&error)) {
        cause = own->Cause();
    }
    for (int depth = 0; depth < 16; ++depth) {
        const std::string_view file = std::string_view(message).substr(0, message.find(": "));
        if (file.size() < message.size() && !assets->Files.OriginOf(file).empty()) {
            Report(file, message.substr(file.size() + 2));
            return true;
        }
        if (!cause) {
            return false;
        }
        try {
            std::rethrow_exception(std::exchange(cause, nullptr));
        } catch (const Exception& inner) {
            message = inner.what();
            cause = inner.Cause();
        } catch (const std::exception& inner) {
            message = inner.what();
        } catch (...) {
            return false;
        }
    }
    return false;
}

} // namespace kestrel::engine
