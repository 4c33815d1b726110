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
/// Not JSON, or a value of the wrong kind.
KESTREL_EXCEPTION(ParsingException, PylonException);

} // namespace kestrel::net
