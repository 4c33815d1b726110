#pragma once

#include "engine/base/Namespaces.h"
#include "engine/http/HttpMessages.h"
#include "engine/tasks/Task.h"

namespace kestrel::net {

/// The transport failed.
KESTREL_EXCEPTION(NetworkException, Exception);
/// No answer came in time, or the caller cancelled.
KESTREL_EXCEPTION(TimeoutException, NetworkException);
/// The host could not be reached.
KESTREL_EXCEPTION(OfflineException, NetworkException);

/// What every client of a backend sends its requests through.
class IHttpRequester {
public:
    virtual ~IHttpRequester() = default;

    /// A response of any status is a result; the caller judges it. Failures are of the NetworkException family.
    virtual Task<HttpResponse> Request(HttpRequest request, CancellationToken ct) = 0;
};

} // namespace kestrel::net
