/*
 * Stores key and value pairs in one vector, so iteration follows insertion and each lookup scans
 * from the front. Lookups, `operator[]` and `erase` compare keys with `==` alone; no hash or
 * ordering is needed. Pointers and references to values last only until an insertion or an erasure
 * moves the entries.
 */
#pragma once

#include "engine/base/Exception.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kestrel::engine {

/// A small map that keeps the order of first insertion. Lookups are linear; inserting moves the values.
template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;

    OrderedMap() = default;
    // Entries are taken as given: with a duplicate key both stay, and `Find` sees the first.
    OrderedMap(std::initializer_list<value_type> entries) : _entries(entries) {}

    template <class K>
    [[nodiscard]] const Value* Find(const K& key) const {
        for (const value_type& entry : _entries) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    template <class K>
    [[nodiscard]] Value* Find(const K& key) {
        return const_cast<Value*>(std::as_const(*this).Find(key));
    }
    template <class K>
    [[nodiscard]] bool contains(const K& key) const {
        return Find(key) != nullptr;
    }

    // A missing key is added with a default value, so use `Find` to look without inserting.
    Value& operator[](const Key& key) {
        Value* found = Find(key);
        return found ? *found : Append(key, Value());
    }
    /// For a key that is known to be new.
    Value& Append(Key key, Value value) { return _entries.emplace_back(std::move(key), std::move(value)).second; }
    template <class K>
    bool erase(const K& key) {
        return std::erase_if(_entries, [&](const value_type& entry) { return entry.first == key; }) > 0;
    }
    void clear() { _entries.clear(); }

    [[nodiscard]] std::size_t size() const { return _entries.size(); }
    [[nodiscard]] bool empty() const { return _entries.empty(); }
    // Mutable iteration exposes the keys too; changing one must not make it equal to another.
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    // Order counts: the same entries inserted in a different order compare unequal.
    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

private:
    std::vector<value_type> _entries;
};

} // namespace kestrel::engine
