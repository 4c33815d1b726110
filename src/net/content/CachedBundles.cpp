#include "net/content/ContentBundles.h"

#include "core/logging/Logs.h"
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/Runtime.h"
#include "net/content/BundleStaging.h"
#include "net/content/BundleTransfer.h"
#include "net/content/StackProof.h"

#include <cstring>

// The cached bundles: mounted over the content once proven, and refused.

namespace kestrel::net {

namespace {

/// The cached bundle was damaged on this device: a server that lists it gives it again.
KESTREL_EXCEPTION(DamagedCacheException, Exception);

} // namespace

void ContentBundles::RemoveWhatIsNoBundle() const {
    // A bundle is cached under its hash and nothing else: any other file in the folder is what a start cut short, or
    // an earlier build, left while it staged one.
    const auto isHash = [](const std::string& name) {
        return name.size() == 40 &&
               std::ranges::all_of(name, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    };
    std::error_code error;
    for (std::filesystem::directory_iterator entry(_bundleFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (isHash(name) || IsSetAsideName(name) || entry->is_directory(error)) {
            continue;
        }
        if (RemoveStoredFile(entry->path())) {
            Logs::Addressables().InfoFormat("Removed cache/bundles/{0}, which is no bundle of the cache", name);
        } else {
            Logs::Addressables().WarningFormat(
                "Unable to remove cache/bundles/{0}, which is no bundle of the cache: {1}", name, std::strerror(errno));
        }
    }
}

void ContentBundles::MountCached(const std::vector<CheckedCatalogEntry>& bundles) {
    std::vector<CheckedCatalogEntry> cached;
    std::set<std::string> seen;
    for (const CheckedCatalogEntry& bundle : bundles) {
        if (!_mounted.contains(bundle.Hash) && !IsRefused(bundle.Hash) && !_leftToNextStart.contains(bundle.Hash) &&
            !_unproven.contains(bundle.Hash) && _bundleCache.Exists(bundle.Hash) && seen.insert(bundle.Hash).second) {
            cached.push_back(bundle);
        }
    }
    if (BeforeMount && !cached.empty()) {
        BeforeMount({cached.begin(), cached.end()});
    }
    std::vector<BundleCandidate> found;
    for (const CheckedCatalogEntry& bundle : cached) {
        try {
            found.push_back({bundle, OpenCached(bundle), nullptr});
        } catch (const DamagedCacheException& error) {
            Logs::Addressables().WarningFormat("The cached bundle {0} is unusable: {1}", bundle.Name(), error);
        } catch (const std::exception& fault) {
            Refuse(bundle, fault);
        }
    }
    // Proven again, for they may have been cached by a build that proved less, or proved against another package, or
    // under another stack.
    ProveTogether(Proof, Beneath(), found, true, ProofPatience);
    LeaveToNextStart(found);
    Lay(found);
}

bool ContentBundles::LeaveToNextStart(std::vector<BundleCandidate>& candidates) {
    // What the game keeps stays as it was made, so laying files over it would set the new stack beside the old. The
    // rest, the strings among it, follows the content as it lies.
    const Assets& assets = PerGame<Assets>();
    std::string read;
    for (const BundleCandidate& candidate : candidates) {
        if (candidate.Fault || _mounted.contains(candidate.Bundle.Hash)) {
            continue;
        }
        for (const UnpackedBundle::Entry& entry : candidate.Unpacked.Entries()) {
            if (read.empty() && assets.Kept(entry.Name)) {
                read = entry.Name;
            }
        }
    }
    if (read.empty()) {
        return false;
    }
    std::string names;
    std::vector<BundleLocation> left;
    std::erase_if(candidates, [&](const BundleCandidate& candidate) {
        if (candidate.Fault || _mounted.contains(candidate.Bundle.Hash)) {
            return false;
        }
        names += (names.empty() ? "" : ", ") + candidate.Bundle.Name();
        _leftToNextStart.insert(candidate.Bundle.Hash);
        left.push_back(candidate.Bundle);
        return true;
    });
    // Proven and cached, they replace the versions in use, which this game reads from the files that it holds open.
    for (const BundleLocation& bundle : left) {
        PruneReplaced(bundle);
    }
    Logs::Addressables().WarningFormat(
        "Left the content bundles {0} to the next start, which lays them before it reads anything: this one has read "
        "{1} already",
        names, read);
    return true;
}

void ContentBundles::Lay(const std::vector<BundleCandidate>& proven) {
    for (const BundleCandidate& candidate : proven) {
        if (candidate.Fault) {
            try {
                std::rethrow_exception(candidate.Fault);
            } catch (const std::exception& error) {
                if (!LeavesUnproven(candidate.Fault)) {
                    Refuse(candidate.Bundle, error);
                    continue;
                }
                // Neither proven nor at fault: it stays in the cache, and is proven beside play.
                _unproven.emplace(candidate.Bundle.Hash, candidate.Bundle);
                Logs::Addressables().WarningFormat(
                    "Left out the content bundle {0} in this start, unproven, to be proven beside play: {1}",
                    candidate.Bundle.Name(), error);
            } catch (...) {
                Refuse(candidate.Bundle, candidate.Fault);
            }
            continue;
        }
        try {
            Mount(candidate.Bundle, candidate.Unpacked);
        } catch (const std::exception& fault) {
            Refuse(candidate.Bundle, fault);
        }
    }
}

void ContentBundles::ProveBesidePlay() {
    if (!Proof || std::exchange(_provingBesidePlay, true)) {
        return;
    }
    // In the catalogue's order, as the next start lays them.
    auto candidates = std::make_shared<std::vector<BundleCandidate>>();
    for (const CheckedCatalogEntry& bundle : _catalog.Bundles) {
        if (!IsUnproven(bundle.Hash) ||
            std::ranges::any_of(*candidates, [&](const BundleCandidate& c) { return c.Bundle.Hash == bundle.Hash; })) {
            continue;
        }
        try {
            candidates->push_back({bundle, OpenCached(bundle), nullptr});
        } catch (const std::exception& error) {
            Logs::Addressables().WarningFormat("The cached bundle {0} is unusable: {1}", bundle.Name(), error);
        }
    }
    if (!candidates->empty()) {
        SettleBesidePlay(std::move(candidates)).Forget();
    }
}

Task<> ContentBundles::SettleBesidePlay(std::shared_ptr<std::vector<BundleCandidate>> candidates) {
    auto prove = [candidates, proof = Proof, beneath = Beneath()](const CancellationToken& quitting) mutable {
        ProveTogether(proof, std::move(beneath), *candidates, true, BesidePlayPatience, quitting, true);
    };
    const Task<> proven = RunOnThreadOfItsOwn(std::move(prove), OwnThread::BesidePlay);
    co_await proven.Done();
    for (const BundleCandidate& candidate : *candidates) {
        const std::string& hash = candidate.Bundle.Hash;
        if (!_unproven.contains(hash)) {
            continue;
        }
        const std::exception_ptr fault = candidate.Fault ? candidate.Fault : proven.Error();
        if (!fault) {
            // Its proof is recorded: the next start lays it without proving it again.
            _unproven.erase(hash);
            _leftToNextStart.insert(hash);
            Logs::Addressables().InfoFormat("Proved the content bundle {0} beside play: the next start lays it",
                                            candidate.Bundle.Name());
        } else if (LeavesUnproven(fault)) {
            Logs::Addressables().WarningFormat(
                "The proof of the content bundle {0} beside play was cut short, and a later start proves it again: {1}",
                candidate.Bundle.Name(), ExceptionText(fault));
        } else {
            Refuse(candidate.Bundle, fault);
        }
    }
}

UnpackedBundle ContentBundles::OpenCached(const BundleLocation& bundle) {
    const std::filesystem::path file = _bundleFolder / bundle.Hash;
    std::string start(2, '\0');
    try {
        if (const auto in = OpenStoredFile(file, StoredFileBound::Cache).TakeStream(); !in->read(start.data(), 2)) {
            start.clear();
        }
    } catch (const std::exception& error) {
        throw DamagedCacheException(error.what());
    }
    if (!UnpackedBundle::IsPacked(start)) {
        try {
            return UnpackedBundle::Open(file, bundle.UnpackedBound());
        } catch (const std::exception& error) {
            throw DamagedCacheException(error.what());
        }
    }
    // Cached as it came, by an earlier build: unpacked once, into its place.
    std::string packed;
    try {
        packed = ReadStoredFile(file, StoredFileBound::Cache).TakeBytes();
        VerifyHash(bundle, packed);
    } catch (const std::exception& error) {
        throw DamagedCacheException(error.what());
    }
    return Commit(_bundleCache, Stage(bundle, packed, _bundleFolder), bundle);
}

void ContentBundles::Mount(const BundleLocation& bundle, const UnpackedBundle& unpacked) {
    if (!_mounted.contains(bundle.Hash)) {
        // A fault that a reader meets in one of its files names the bundle by its hash.
        unpacked.MountInto(PerGame<Assets>().Files, bundle.Hash);
        _mounted.emplace(bundle.Hash, bundle);
        _mountOrder.push_back(bundle.Hash);
    }
}

std::vector<BundleProof::Lying> ContentBundles::Beneath() const {
    std::vector<BundleProof::Lying> lying;
    for (const std::string& hash : _mountOrder) {
        if (std::error_code missing; std::filesystem::is_regular_file(_bundleFolder / hash, missing)) {
            lying.emplace_back(hash, _bundleFolder / hash);
        }
    }
    return lying;
}

void ContentBundles::Unmounted(const std::string& hash) {
    _mounted.erase(hash);
    std::erase(_mountOrder, hash);
}

void ContentBundles::PruneReplaced(const BundleLocation& bundle) {
    for (auto mounted = _mounted.begin(); mounted != _mounted.end();) {
        const bool replaced = mounted->second.Name() == bundle.Name() && mounted->first != bundle.Hash &&
                              std::ranges::none_of(_catalog.Bundles, [&](const CheckedCatalogEntry& listed) {
                                  return listed.Hash == mounted->first;
                              });
        if (replaced && KeepsReplaced && KeepsReplaced(mounted->first)) {
            _keptReplaced[mounted->first] = bundle.Hash;
        } else if (replaced && _bundleCache.Exists(mounted->first)) {
            _bundleCache.Delete(mounted->first);
        }
        ++mounted;
    }
}

void ContentBundles::DropReplaced(const std::function<bool(const std::string&)>& trusted) {
    for (auto kept = _keptReplaced.begin(); kept != _keptReplaced.end();) {
        if (!trusted(kept->second)) {
            ++kept;
            continue;
        }
        if (_bundleCache.Exists(kept->first)) {
            _bundleCache.Delete(kept->first);
        }
        kept = _keptReplaced.erase(kept);
    }
}

void ContentBundles::Refuse(const BundleLocation& bundle, const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& error) {
        Refuse(bundle, error);
    } catch (...) {
        Refuse(bundle, Exception("an exception of no known type"));
    }
}

void ContentBundles::Refuse(const BundleLocation& bundle, const std::exception& fault) {
    _refused.insert(bundle.Hash);
    _unproven.erase(bundle.Hash);
    if (const auto* verdict = dynamic_cast<const ContentVerdictException*>(&fault)) {
        // Recorded before the file goes, so that a start that ends between the two still knows it.
        _refusals.Remember(bundle.Hash, bundle.Name(), *verdict);
    }
    if (_bundleCache.Exists(bundle.Hash)) {
        _bundleCache.Delete(bundle.Hash);
    }
    Logs::Addressables().ErrorFormat("Refused the content bundle {0}: {1}", bundle.Name(), fault);
}

} // namespace kestrel::net
