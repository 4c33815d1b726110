/*
 * Loads assets in groups and answers lookups by reference. A dependency group shares one vector of
 * entries between the loader, which fills in handles, and the request handles, which read them, so
 * results show up as they arrive. A scope instead gathers a batch on the side and takes it over
 * only when all of it has succeeded. In both, a handle that is not kept is released at the point
 * of failure.
 */
#include "net/assets/AssetGroups.h"

#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"
#include "engine/base/TypeName.h"

namespace kestrel::net {
namespace {

// The parameters are taken by value because the coroutine outlives the call: its own shared
// pointer keeps the vector alive while it waits.
Task<> LoadEntry(AssetDependencyGroup::Entries entries, std::size_t index, CancellationToken token) {
    const AssetHandle handle = PerGame<Assets>().LoadAsync((*entries)[index].AssetReference.Address);
    try {
        co_await WithCancellation(handle.Done(), token);
        // The end of the wait does not mean success. Rethrowing the stored error sends a failed
        // load through the same release as a cancelled wait.
        if (!handle.Succeeded()) {
            std::rethrow_exception(handle.Error());
        }
    } catch (const std::exception&) {
        // The entry receives its handle only after success, so Dispose could not reach this one;
        // it has to be released here.
        handle.Release();
        throw;
    }
    (*entries)[index].Handle = handle;
}

} // namespace

std::shared_ptr<IAssetGroup> AssetDependencyGroup::SetAssetReferences(const std::vector<AssetRef>& references) {
    *this = {};
    return AddAssetReferences(references);
}

std::shared_ptr<IAssetGroup> AssetDependencyGroup::AddAssetReferences(const std::vector<AssetRef>& references) {
    // Copying first leaves the vector of earlier results and group copies untouched. A load
    // already started also keeps writing to the old vector, so references must be added before
    // loading.
    Assets = std::make_shared<std::vector<Entry>>(*Assets);
    for (const AssetRef& reference : references) {
        Assets->push_back({reference, {}});
    }
    return std::make_shared<AssetRequestHandle>(Assets);
}

void AssetDependencyGroup::Dispose() const {
    for (const Entry& entry : *Assets) {
        entry.Handle.Release();
    }
}

Task<> LoadDependencyGroupAsync(AssetDependencyGroup dependencyGroup, CancellationToken cancellationToken) {
    std::vector<Task<>> loads;
    for (std::size_t index = 0; index < dependencyGroup.Assets->size(); ++index) {
        loads.push_back(LoadEntry(dependencyGroup.Assets, index, cancellationToken));
    }
    try {
        co_await WhenAll(std::move(loads));
    } catch (const std::exception& error) {
        EngineLog::Error({}, error.what());
    }
}

std::shared_ptr<Asset> AssetRequestHandle::Find(const AssetRef& reference) const {
    const auto entry = std::ranges::find(*_assets, reference, &AssetDependencyGroup::Entry::AssetReference);
    if (entry == _assets->end()) {
        // Distinguishes a reference that was never requested, which throws, from one that was
        // requested but has not loaded, which goes on to the handle's result.
        throw KeyNotFoundException("The asset \"" + reference.Address + "\" was not requested");
    }
    return entry->Handle.Result();
}

Task<> AssetScope::Load(std::vector<AssetRef> references) {
    std::vector<AssetHandle> batch;
    // All loads start before the first wait, so they run side by side.
    for (const AssetRef& reference : references) {
        batch.push_back(PerGame<Assets>().LoadAsync(reference.Address));
    }
    // Waits for the whole batch even after a failure, so the outcome of each load is known before
    // anything is released or kept.
    for (const AssetHandle& handle : batch) {
        co_await handle.Done();
    }
    if (const auto failed = std::ranges::find_if_not(batch, &AssetHandle::Succeeded); failed != batch.end()) {
        try {
            std::rethrow_exception(failed->Error());
        } catch (const std::exception& error) {
            _logger.WarningFormat("AssetScope({0}): load failure type={1} message={2}", _label, TypeName(typeid(error)),
                                  error);
            // Releases the loads that succeeded as well. Nothing of this batch is in the scope
            // yet, so earlier batches stay usable.
            std::ranges::for_each(batch, &AssetHandle::Release);
            throw;
        }
    }
    for (const AssetHandle& handle : batch) {
        // A handle is kept for each reference, duplicates included: the same address twice gives
        // two handles to release but one mapping entry, the first.
        _handles.push_back(handle);
        _mapping.try_emplace(handle.Address(), handle.Result());
    }
}

void AssetScope::Drop() {
    std::ranges::for_each(_handles, &AssetHandle::Release);
    _handles.clear();
    _mapping.clear();
}

std::shared_ptr<Asset> AssetScope::Find(const AssetRef& reference) const {
    const auto found = _mapping.find(reference.Address);
    // An unknown address gives null instead of an exception, which lets a chain move on to its
    // next group.
    return found == _mapping.end() ? nullptr : found->second;
}

std::shared_ptr<Asset> AssetGroupChain::Find(const AssetRef& reference) const {
    for (const auto& group : _groups) {
        // The first group with the asset wins, so order sets the priority. An exception from a
        // group's Find is not caught and ends the search.
        if (auto asset = group->Find(reference)) {
            return asset;
        }
    }
    return nullptr;
}

} // namespace kestrel::net
