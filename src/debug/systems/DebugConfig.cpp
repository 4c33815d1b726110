/*
 * Checks the spawn list of the debug configuration and throws at the first entry whose name or key
 * breaks the rules.
 */
#include "debug/systems/DebugConfig.h"

#include "engine/base/Exception.h"
#include "engine/base/Strings.h"

#include <fmt/format.h>

#include <set>

namespace kestrel::debug {
namespace {

bool IsReservedKey(std::string_view key) {
    constexpr std::string_view Reserved[] = {"Left", "Right", "Up", "Down", "W", "A", "S", "D", "Space", "F1", "F2"};
    if (std::ranges::find(Reserved, key) != std::end(Reserved)) {
        return true;
    }
    // "Keypad 5" is cut to "5" and is reserved like the plain digit; "Keypad +" leaves "+", which
    // is free.
    const std::string_view digit = key.starts_with("Keypad ") ? key.substr(7) : key;
    return digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9';
}

} // namespace

void DebugConfig::Check() const {
    std::set<std::string_view> names;
    for (const SpawnSetting& spawn : Spawns) {
        // The insert comes last, so it runs only for a usable name, and it fails on a repeated
        // one. The set holds views into `Spawns`, which stays unchanged during the check.
        if (spawn.Name.empty() || spawn.Name == "NONE" || !names.insert(spawn.Name).second) {
            throw ContentException(
                fmt::format("the spawn {} needs a name of its own, other than NONE", Strings::Quote(spawn.Name)));
        }
        if (IsReservedKey(spawn.KeyCode)) {
            throw ContentException(fmt::format("the spawn {} takes the key {}, which the game already uses",
                                               Strings::Quote(spawn.Name), spawn.KeyCode));
        }
    }
}

} // namespace kestrel::debug
