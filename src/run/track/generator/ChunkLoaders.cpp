/*
 * Loads chunks and theme layers on demand and counts their users, so that an asset is loaded once
 * and let go with its last user. Callers acquire first, fetch when the load has succeeded, and
 * release once for each acquire. `ChunkLoader` and `ThemeLoader` both rest on `CountedLoads`; the
 * theme side also includes each fetched layer in `_layers` and releases it there when its last
 * count goes.
 */
#include "run/track/generator/ChunkLoaders.h"

#include "core/random/Djb2.h"
#include "run/track/leveldata/BaseLevelData.h"

namespace kestrel::run {

AssetHandle CountedLoads::Acquire(const AssetRef& reference, const std::type_info& type) {
    Mapping& mapping = _mapping[reference];
    // With two users the count goes 1, 2, and only the first starts a load; releasing goes 1, 0,
    // and only the second lets the handle go and returns true.
    if (mapping.Refs++ == 0) {
        mapping.Handle = PerGame<Assets>().LoadAsync(reference.Address, type);
    }
    return mapping.Handle;
}

const AssetHandle* CountedLoads::Find(const AssetRef& reference) const {
    const auto found = _mapping.find(reference);
    return found == _mapping.end() ? nullptr : &found->second.Handle;
}

bool CountedLoads::Release(const AssetRef& reference) {
    Mapping& mapping = _mapping.at(reference);
    if (--mapping.Refs > 0) {
        return false;
    }
    mapping.Handle.Release();
    _mapping.erase(reference);
    return true;
}

void CountedLoads::ReleaseAll() {
    // The map is emptied before the handles are released, and each is released once whatever its
    // count.
    for (const auto& [reference, mapping] : std::exchange(_mapping, {})) {
        mapping.Handle.Release();
    }
}

AssetHandle ChunkLoader::Acquire(const ChunkReference& reference) {
    return _loads.Acquire(reference, typeid(Template));
}

Ref<BaseLevelData> ChunkLoader::Fetch(const ChunkReference& reference) const {
    const AssetHandle* handle = _loads.Find(reference);
    if (!handle) {
        throw Exception("Trying to grab an unloaded chunk reference: " + reference.Address);
    }
    if (!handle->Succeeded()) {
        throw Exception("Trying to grab chunk that has not completed loading: " + handle->Address());
    }
    return DataOf(*handle->Result<Template>(), handle->Address());
}

Ref<BaseLevelData> ChunkLoader::DataOf(const Template& chunk, std::string_view address) {
    const Ref<BaseLevelData> data = chunk.Root ? chunk.Root->GetComponent<BaseLevelData>() : Ref<BaseLevelData>();
    if (!data) {
        throw Exception(fmt::format("No BaseLevelData found on {} reference; {}",
                                    chunk.Root ? chunk.Root->Name() : std::string("its empty"), address));
    }
    return data;
}

void ChunkLoader::Require(const ChunkReference& reference) {
    // Only the check matters: a chunk that lacks its data throws here. The count is not touched,
    // so no `Release` belongs to this call.
    std::ignore = DataOf(*PerGame<Assets>().Load<Template>(reference.Address), reference.Address);
}

void ChunkLoader::Release(const ChunkReference& reference) {
    if (!_loads.Find(reference)) {
        throw Exception("Trying to release an unloaded chunk reference: " + reference.Address);
    }
    _loads.Release(reference);
}

std::vector<AssetHandle> ThemeLoader::Acquire(const ThemeStackReferences& stack) {
    std::vector<AssetHandle> handles;
    for (const ThemeConfigReference& reference : stack.References) {
        handles.push_back(_loads.Acquire(reference, typeid(ThemeConfig)));
    }
    return handles;
}

ThemeStack ThemeLoader::Fetch(const ThemeStackReferences& stack) {
    ThemeStack loaded{.Tag = stack.Tag};
    for (const ThemeConfigReference& reference : stack.References) {
        const AssetHandle* handle = _loads.Find(reference);
        if (!handle) {
            throw Exception("Trying to grab theme layer with unknown reference: " + reference.Address);
        }
        if (!handle->Succeeded()) {
            throw Exception("Trying to grab theme layer that has not completed loading: " + reference.Address);
        }
        const auto theme = handle->Result<ThemeConfig>();
        _layers->IncludeLayer(theme);
        loaded.Name += (loaded.Configs.empty() ? "" : ",") + theme->AssetName();
        loaded.Configs.push_back(theme);
    }
    // The key follows the layers and their order: `Base` and `Night` hash as `Base,Night`, which
    // is a different text from `Night,Base`.
    loaded.Key = Djb2::Hash(loaded.Name);
    return loaded;
}

void ThemeLoader::Release(const ThemeStackReferences& stack) {
    bool left = false;
    for (const ThemeConfigReference& reference : stack.References) {
        const AssetHandle* handle = _loads.Find(reference);
        if (!handle) {
            throw Exception("Trying to release unknown district reference: " + reference.Address);
        }
        // The theme is taken before the release, which may erase the entry that `handle` points
        // into.
        const auto theme = handle->Result<ThemeConfig>();
        // A layer that another stack still uses stays, since `Release` returns false until the
        // last count is gone.
        if (_loads.Release(reference) && theme) {
            _layers->ReleaseLayer(*theme);
            left = true;
        }
    }
    // A district has been left behind: the pools keep what its visit needed.
    if (left) {
        _layers->TrimPools();
    }
}

} // namespace kestrel::run
