/*
 * Builds a patch's weighted list on the first request and hands out that same list afterwards.
 */
#include "run/pickups/BuriedComponents.h"

#include "engine/base/ClockSeed.h"

namespace kestrel::run {

WeightedLoopedList<std::vector<BuriedElement>>& BuriedPatch::WeightedList() {
    if (!_list) {
        _list.emplace(_elements, std::make_shared<DeterministicRandomizer>(ClockSeed::Read()));
    }
    return *_list;
}

} // namespace kestrel::run
