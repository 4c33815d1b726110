/*
 * Answers the game's questions about the network from the listener that it points to. Without one,
 * the answers are those of a game offline: no connection, no server time, and a check that comes
 * back false with no ping sent.
 */
#include "net/connection/NetworkService.h"

#include "net/connection/NetworkConnectionListener.h"

namespace kestrel::net {

bool NetworkService::IsOnline() const {
    return _listener && _listener->IsInternetAvailable();
}

NetworkStatus NetworkService::NetworkStatus() const {
    return _listener ? _listener->CurrentNetworkStatus() : net::NetworkStatus::NoConnection;
}

bool NetworkService::HasServerTime() const {
    return _listener && _listener->HasFetchedServerTime();
}

DateTime NetworkService::ServerTime() const {
    // ServerTimeHelper marks the lack of a time by this same value, so ask HasServerTime before
    // using it.
    return _listener ? _listener->ServerTime() : DateTime::MinValue();
}

Task<bool> NetworkService::CheckConnection(TimeSpan, CancellationToken) {
    return CheckConnection(CancellationToken());
}

Task<bool> NetworkService::CheckConnection(CancellationToken ct) {
    return _listener ? _listener->ScheduleInternetConnectionCheck(std::move(ct)) : TaskFromResult(false);
}

} // namespace kestrel::net
