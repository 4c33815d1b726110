#pragma once

#include "drive/Driver.h"

namespace kestrel::drive {

/// The driver's language: one command in, one JSON object out. The README lists the commands.
class Commands {
public:
    explicit Commands(Driver& driver) : _driver(driver) {}

    /// A bad command gives {"error": "..."}.
    [[nodiscard]] Json Execute(std::string_view line);
    /// After the command quit, or once the game has asked to quit.
    [[nodiscard]] bool HasQuit() const { return _quit || PerGame<Application>().QuitRequested; }

private:
    /// Gives what the command adds to the status.
    Json::Object Perform(const std::string& command, std::string_view rest);

    Driver& _driver;
    bool _quit = false;
};

} // namespace kestrel::drive
