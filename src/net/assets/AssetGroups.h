#pragma once

// Several assets that are loaded together, looked up by their references, and released together.

#include <map>

#include "core/logging/Log.h"
#include "engine/assets/Assets.h"
#include "engine/base/Namespaces.h"

namespace kestrel::net {

class IAssetGroup {
public:
    virtual ~IAssetGroup() = default;

    /// Null when the asset is not loaded or is of another type.
    template <class T = Asset>
    [[nodiscard]] std::shared_ptr<T> GetAsset(const AssetRef& reference) const {
        return std::dynamic_pointer_cast<T>(Find(reference));
    }

    [[nodiscard]] virtual std::shared_ptr<Asset> Find(const AssetRef& reference) const = 0;
};

/// What a screen or a system needs loaded before it can work. Copies share the entries.
class AssetDependencyGroup {
public:
    struct Entry {
        AssetRef AssetReference;
        AssetHandle Handle; ///< Empty until the asset has loaded.
    };
    using Entries = std::shared_ptr<std::vector<Entry>>;

    /// Once, before loading. The result sees the assets as they arrive.
    std::shared_ptr<IAssetGroup> SetAssetReferences(const std::vector<AssetRef>& references);
    /// Earlier results do not see the added references.
    std::shared_ptr<IAssetGroup> AddAssetReferences(const std::vector<AssetRef>& references);
    /// Releases every asset that has loaded. Harmless when repeated.
    void Dispose() const;

    Entries Assets = std::make_shared<std::vector<Entry>>();
};

/// Loads every entry side by side. It never fails: a failure or cancellation goes to the engine's error log, and the
/// lookup of that entry gives nothing.
Task<> LoadDependencyGroupAsync(AssetDependencyGroup dependencyGroup, CancellationToken cancellationToken = {});

class IRequiresAssetLoad {
public:
    virtual ~IRequiresAssetLoad() = default;
    /// Fill the group with SetAssetReferences, and keep what that returns for later lookups.
    virtual void RequestAssets(AssetDependencyGroup& group) = 0;
};

/// Looks into a dependency group. Asking for a reference that is not in it throws KeyNotFoundException.
class AssetRequestHandle : public IAssetGroup {
public:
    explicit AssetRequestHandle(AssetDependencyGroup::Entries assets) : _assets(std::move(assets)) {}

    [[nodiscard]] std::shared_ptr<Asset> Find(const AssetRef& reference) const override;
    [[nodiscard]] std::shared_ptr<Asset> operator[](const AssetRef& reference) const { return Find(reference); }

private:
    AssetDependencyGroup::Entries _assets;
};

/// A long-lived container into which batches are loaded. It must outlive its loads, or be held by a shared_ptr.
class AssetScope : public IAssetGroup, public std::enable_shared_from_this<AssetScope> {
public:
    explicit AssetScope(std::string label, Log logger = {}) : _label(std::move(label)), _logger(std::move(logger)) {}

    /// All or nothing: when one reference fails, so does the task, and the scope stays as it was.
    Task<> Load(std::vector<AssetRef> references);
    /// Releases everything. The scope can be loaded again.
    void Drop();

    [[nodiscard]] std::shared_ptr<Asset> Find(const AssetRef& reference) const override;
    [[nodiscard]] std::string ToString() const { return "AssetScope(" + _label + ")"; }

private:
    std::string _label;
    Log _logger;
    std::vector<AssetHandle> _handles;
    std::map<std::string, std::shared_ptr<Asset>> _mapping;
};

/// Several groups, searched from first to last.
class AssetGroupChain : public IAssetGroup {
public:
    explicit AssetGroupChain(std::vector<std::shared_ptr<IAssetGroup>> groups) : _groups(std::move(groups)) {}

    [[nodiscard]] std::shared_ptr<Asset> Find(const AssetRef& reference) const override;

private:
    std::vector<std::shared_ptr<IAssetGroup>> _groups;
};

struct AssetHelper {
    /// For any kind of reference that tests false when it is empty.
    template <class Reference>
    [[nodiscard]] static Reference ReferenceOrFallback(Reference reference, Reference fallback) {
        return reference ? reference : fallback;
    }
};

} // namespace kestrel::net
