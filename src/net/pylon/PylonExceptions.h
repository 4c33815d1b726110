#pragma once

#include "engine/base/Exception.h"
#include "engine/base/Namespaces.h"

namespace kestrel::net {

/// The base of all failures of the game-data service's client; by itself, a call made in the wrong state.
KESTREL_EXCEPTION(PylonException, Exception);
/// A source cannot supply what was asked; another may be tried.
KESTREL_EXCEPTION(UnavailableException, PylonException);
KESTREL_EXCEPTION(NotfoundException, UnavailableException);
KESTREL_EXCEPTION(ValidationException, UnavailableException);
/// A downloaded set that the game will not use; the refusal has been logged where it was made.
KESTREL_EXCEPTION(GamedataRefusedException, PylonException);
/// A set that could not be fetched, for a server that failed, stalled or answered wrongly; said in one line where that
/// was found, and asked for again by the next start.
KESTREL_EXCEPTION(GamedataNotArrivedException, PylonException);
/// Not JSON, or a value of the wrong kind.
KESTREL_EXCEPTION(ParsingException, PylonException);

/// What failed and why, for one line: the failure's message, and that of its first cause where it says more (a
/// request's "Failed: GET ..." and the transfer's "No whole answer within ...").
[[nodiscard]] inline std::string FailureReason(const std::exception_ptr& failure) {
    const std::string outer = ExceptionMessage(failure);
    const std::string inner = ExceptionMessage(InnermostCause(failure));
    return inner.empty() || outer.find(inner) != std::string::npos ? outer : outer + ": " + inner;
}

} // namespace kestrel::net
