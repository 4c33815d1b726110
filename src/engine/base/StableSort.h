#pragma once

#include "engine/base/Namespaces.h"

#include <algorithm>
#include <functional>

namespace kestrel::engine {

/// Sorts a short list by `key`, keeping the order of equals. It stands in for std::stable_sort, whose libstdc++ 12
/// version does not compile without warnings under clang.
template <class List, class Key>
void StableSort(List& list, Key key) {
    for (auto item = list.begin(); item != list.end(); ++item) {
        std::rotate(std::ranges::upper_bound(list.begin(), item, std::invoke(key, *item), {}, key), item, item + 1);
    }
}

} // namespace kestrel::engine
