#pragma once

#include "core/logging/Log.h"
#include "profile/record/Profile.h"

namespace kestrel::profile {

/// Makes a stored record that a damaged or edited file gave safe to play on. Each change is one warning that names
/// the field: a currency that the wallet lists twice reads as the larger amount, a count below zero reads as 0, in the
/// wallet and at the top of the record (runs, level, xp, ...), and a
/// snapshot of an unfinished run that holds amounts no run can gather is dropped, so that it credits nothing.
void MendImpossibleAmounts(Profile& profile, const Log& logger);

} // namespace kestrel::profile
