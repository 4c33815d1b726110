#pragma once

// What takes the place of the online services and of the vendors' SDKs. Nothing here leaves the machine.

namespace kestrel::standins {

struct StandInServices;

/// Starts the services inside the process, on the game's clock and with their state in "services" of the data folder,
/// and sends the game's requests to them. They stop with the game.
StandInServices& StartBuiltinServices();

/// Crash reports, push token, social network, attribution and the platform's sign-in. Call it before start-up.
void InstallStandInSdks();

} // namespace kestrel::standins
