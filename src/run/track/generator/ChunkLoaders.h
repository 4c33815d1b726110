#pragma once

#include "engine/assets/Assets.h"
#include "run/track/scheduling/IScheduler.h"
#include "run/track/themes/ThemeLayers.h"

namespace kestrel::run {

/// Loads by address, each kept for as long as somebody holds it. A failed load is kept like any other.
class CountedLoads {
public:
    AssetHandle Acquire(const AssetRef& reference, const std::type_info& type);
    /// Null when nobody holds it.
    [[nodiscard]] const AssetHandle* Find(const AssetRef& reference) const;
    /// True when that was the last holder. The reference must be held.
    bool Release(const AssetRef& reference);
    void ReleaseAll();

private:
    struct Mapping {
        int Refs = 0;
        AssetHandle Handle;
    };
    std::map<AssetRef, Mapping> _mapping;
};

/// The chunk templates of one generator. Fetching or releasing what was not acquired throws.
class ChunkLoader {
public:
    AssetHandle Acquire(const ChunkReference& reference);
    [[nodiscard]] Ref<BaseLevelData> Fetch(const ChunkReference& reference) const;
    void Release(const ChunkReference& reference);
    /// What makes a template at `address` a chunk: the level data of its root. Throws when it has none.
    [[nodiscard]] static Ref<BaseLevelData> DataOf(const Template& chunk, std::string_view address);
    /// Loads the chunk as a run loads it, and throws what would spoil the run at it.
    static void Require(const ChunkReference& reference);
    void Dispose() { _loads.ReleaseAll(); }

private:
    CountedLoads _loads;
};

/// The theme layers of one generator. A layer, with its pools and skyline, lasts while a chunk holds it.
/// Fetching or releasing what was not acquired throws.
class ThemeLoader {
public:
    explicit ThemeLoader(std::shared_ptr<ThemeLayers> layers) : _layers(std::move(layers)) {}

    /// One load for each layer.
    std::vector<AssetHandle> Acquire(const ThemeStackReferences& stack);
    ThemeStack Fetch(const ThemeStackReferences& stack);
    void Release(const ThemeStackReferences& stack);
    void Dispose() { _loads.ReleaseAll(); }

private:
    std::shared_ptr<ThemeLayers> _layers;
    CountedLoads _loads;
};

} // namespace kestrel::run
