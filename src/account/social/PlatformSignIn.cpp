/*
 * Signs the player in to the platform's game services and hands out credentials for the login
 * backend. RequestCredentials runs ManualLogin first when _credentials is empty, then asks for a
 * server code and stores the result there. The Game Center half only logs an error and fails.
 */
#include "account/social/PlatformSignIn.h"

namespace kestrel::account {

template <class Error>
void GooglePlayGamesAuthentication::Fail(const std::string& message) const {
    _logger.Error(message);
    throw Error(message);
}

Task<> GooglePlayGamesAuthentication::ManualLogin(CancellationToken ct) {
    co_await Yield();
    // A player who is already signed in leaves _credentials as they were; RequestCredentials fills
    // them once this returns.
    if (_sdk->LocalPlayer()) {
        co_return;
    }
    ct.ThrowIfCancellationRequested();
    const SignInStatus status = co_await _sdk->SignIn();
    if (status == SignInStatus::Canceled) {
        Fail<OperationCanceledException>("User has cancelled the login flow.");
    }
    if (status == SignInStatus::InternalError) {
        Fail<NetworkErrorException>("SDK returned NetworkError.");
    }
    if (status != SignInStatus::Success) {
        Fail<GooglePlayAuthException>(Format("Login has failed with error: {0}", status));
    }
    if (const auto player = _sdk->LocalPlayer()) {
        // The token stays empty here until RequestCredentials has a code to put in it.
        _credentials = {player->Id, player->DisplayName};
    }
}

Task<GooglePlayGamesCredentials> GooglePlayGamesAuthentication::RequestCredentials(CancellationToken ct) {
    co_await Yield();
    if (!_credentials) {
        co_await ManualLogin(ct);
    }
    ct.ThrowIfCancellationRequested();
    const std::string code = co_await _sdk->RequestServerCode();
    const auto player = _sdk->LocalPlayer().value_or(IGameServicesSdk::Player());
    _credentials = {player.Id, player.DisplayName, code};
    // A cancellation at this point still fails the call, though _credentials already hold the new
    // code.
    ct.ThrowIfCancellationRequested();
    co_return *_credentials;
}

Task<GameCenterCredentials> GameCenterAuthentication::RequestCredentials(CancellationToken) const {
    const std::string message = "RequestCredentials called but GameCenter is not available";
    _logger.Error(message);
    // Not a coroutine: the error is logged during the call itself, while the exception reaches the
    // caller through the task.
    return TaskFromException<GameCenterCredentials>(GameCenterAuthException(message));
}

void GameCenterAuthentication::Disconnect() const {
    _logger.Error("Disconnect( called but GameCenter is not available");
    throw GameCenterAuthException("Disconnect called but GameCenter is not available");
}

} // namespace kestrel::account
