#pragma once

#include "engine/json/JsonCodec.h"
#include "run/flow/GameState.h"
#include "startup/Entrypoint.h"

namespace kestrel::drive {

struct RiderStatus {
    float X = 0, Y = 0, Z = 0;
    float Speed = 0;
    int Score = 0;
    int Coins = 0;
    bool Dying = false;
    bool Riding = false;
    std::vector<std::string> Powerups;
    std::string District;
    std::string Chunk;

    /// Nothing while there is no rider.
    [[nodiscard]] static std::optional<RiderStatus> Of(const run::GameSystems& systems);

    void Describe(auto& field) {
        field("x", X);
        field("y", Y);
        field("z", Z);
        field("speed", Speed);
        field("score", Score);
        field("coins", Coins);
        field("dying", Dying);
        field("riding", Riding);
        field("powerups", Powerups);
        field("district", District);
        field("chunk", Chunk);
    }
};

/// A line that the game logs as an error by design.
struct ExpectedError {
    std::string_view Tag;
    std::string_view Text;
};

/// What every start without the online services logs: with no login there is no user id, so the advert library
/// refuses to start and analytics is not told whose events it sends. The game plays on without adverts.
inline constexpr ExpectedError ErrorsWithoutServices[] = {
    {"ads", "UserId cannot be empty or null"},
    {"ads", "Invalid user data given. Check logs for more info."},
    {"bootstrap", "User from Auth service is invalid, skipping the call to SetBackendID"},
};

[[nodiscard]] bool IsExpectedWithoutServices(std::string_view tag, std::string_view text);
/// The same for a line as standard error shows it.
[[nodiscard]] bool IsExpectedWithoutServices(std::string_view line);

/// What every answer of the driver holds.
struct DriverStatus {
    std::int64_t Frame = 0;
    startup::EntryPointState Entry{};
    run::GameState State{};
    std::vector<std::string> Screens;
    /// The error and exception lines logged so far, as standard error shows them; without the services, less those
    /// that every such start logs.
    std::vector<std::string> Errors;

    void Describe(auto& field) {
        field("frame", Frame);
        field("entry", Entry);
        field("state", State);
        field("screens", Screens);
        field("errors", Errors);
    }
};

/// The class names of the screens that are shown, from back to front.
[[nodiscard]] std::vector<std::string> ShownScreens(const startup::Entrypoint& entry);

} // namespace kestrel::drive
