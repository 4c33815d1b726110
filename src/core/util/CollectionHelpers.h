#pragma once

#include <optional>
#include <vector>

namespace kestrel::core {

struct ArrayHelper {
    /// Appends to an array that may be absent.
    template <class T>
    static void Add(std::optional<std::vector<T>>& array, std::type_identity_t<T> element) {
        (array ? *array : array.emplace()).push_back(std::move(element));
    }
};

struct DictionaryHelper {
    /// The value under `key`, which is first added with its default value when missing.
    template <class Map>
    static typename Map::mapped_type& GetOrCreate(Map& dictionary, const typename Map::key_type& key) {
        return dictionary[key];
    }
};

} // namespace kestrel::core
