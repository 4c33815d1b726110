#pragma once

// The phone platforms' own sign-in, turned into credentials that the login backend accepts.

#include <boost/describe/enum.hpp>

#include "core/logging/Log.h"
#include "engine/base/Namespaces.h"
#include "engine/tasks/Task.h"

namespace kestrel::account {

KESTREL_EXCEPTION(GooglePlayAuthException, Exception);
KESTREL_EXCEPTION(NetworkErrorException, Exception);
KESTREL_EXCEPTION(GameCenterAuthException, Exception);

enum class SignInStatus { Success, InternalError, Canceled };
BOOST_DESCRIBE_ENUM(SignInStatus, Success, InternalError, Canceled)

/// The platform's game services.
class IGameServicesSdk {
public:
    struct Player {
        std::string Id;
        std::string DisplayName;
    };

    virtual ~IGameServicesSdk() = default;

    /// Nothing while nobody is signed in.
    [[nodiscard]] virtual std::optional<Player> LocalPlayer() const = 0;
    virtual Task<SignInStatus> SignIn() = 0;
    /// A code that the backend can redeem once.
    virtual Task<std::string> RequestServerCode() = 0;
};

/// `PerGame<GameServices>()`, filled in before start-up.
struct GameServices {
    std::shared_ptr<IGameServicesSdk> Sdk;
};

struct GooglePlayGamesCredentials {
    std::string UserID;
    std::string UserName;
    std::string AuthToken; ///< The one-time code; empty until one has been asked for.
};

class GooglePlayGamesAuthentication : public std::enable_shared_from_this<GooglePlayGamesAuthentication> {
public:
    GooglePlayGamesAuthentication(Log logger, std::shared_ptr<IGameServicesSdk> sdk)
        : _logger(std::move(logger)), _sdk(std::move(sdk)) {}

    [[nodiscard]] bool IsAvailable() const { return _sdk != nullptr; }
    [[nodiscard]] bool IsConnected() const { return _credentials.has_value(); }

    /// Shows the platform's prompt unless the player is signed in. A player who backs out cancels the task.
    Task<> ManualLogin(CancellationToken ct);
    /// With a new code at every call.
    Task<GooglePlayGamesCredentials> RequestCredentials(CancellationToken ct);
    /// The platform's own sign-in stays.
    void Disconnect() { _credentials.reset(); }

private:
    template <class Error>
    [[noreturn]] void Fail(const std::string& message) const;

    Log _logger;
    std::shared_ptr<IGameServicesSdk> _sdk;
    std::optional<GooglePlayGamesCredentials> _credentials;
};

struct GameCenterCredentials {
    std::string PlayerId;
    std::string PlayerName;
    std::string PublicKeyUrl;
    std::string Salt;
    std::string Signature;
    std::uint64_t Timestamp = 0;
};

/// The other phone platform's sign-in, which no platform that this game is built for has: every operation fails.
class GameCenterAuthentication {
public:
    explicit GameCenterAuthentication(Log logger) : _logger(std::move(logger)) {}

    [[nodiscard]] bool IsAvailable() const { return false; }
    [[nodiscard]] bool IsConnected() const { return false; }
    Task<GameCenterCredentials> RequestCredentials(CancellationToken ct) const;
    void Disconnect() const;

private:
    Log _logger;
};

} // namespace kestrel::account
