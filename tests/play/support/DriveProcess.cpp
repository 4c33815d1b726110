/*
 * Starts the driver as a child process with its script, and tells by the lines it prints how many
 * commands it has answered.
 */
#include "play/support/DriveProcess.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace kestrel {

ChildProcess StartDriveProcess(const SaveFolder& saves, std::string_view script) {
    return ChildProcess(
        {(BinFolder() / "kestrel-drive").string(), "--data-dir", saves.Path().string(), "--services", "none"}, {},
        std::string(script));
}

bool AwaitAnswers(ChildProcess& game, int count) {
    // Lines are counted first, so a driver that has already ended passes if it printed enough.
    while (std::ranges::count(game.Output(), '\n') < count) {
        if (!game.IsRunning()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace kestrel
