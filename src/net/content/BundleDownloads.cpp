#include "net/content/ContentBundles.h"

#include "core/logging/Logs.h"
#include "engine/base/Files.h"
#include "engine/base/Runtime.h"
#include "engine/base/WorkScope.h"
#include "net/content/BundleStaging.h"
#include "net/content/BundleTransfer.h"
#include "net/content/StackProof.h"
#include "net/http/HostPolicy.h"

// The download queue: the bundles of one download fetched a few at a time, staged, proven together and laid.

namespace kestrel::net {

/// The bundles of one download, handed out a few at a time, and how they ended.
struct ContentBundles::DownloadQueue {
    std::vector<CheckedCatalogEntry> Bundles;
    std::vector<std::shared_ptr<std::atomic<std::int64_t>>> Received;
    /// What arrived of each, staged unproven.
    std::vector<std::optional<UnpackedBundle>> Staged;
    std::size_t Next = 0;
    int Answered = 0;
    int Failed = 0;
    std::string FirstFailure;
    CancellationSource Deadline;
};

DownloadHandle ContentBundles::Download(const std::vector<CheckedCatalogEntry>& bundles, TimeSpan deadline) {
    DownloadHandle handle;
    handle._totalBytes = DownloadSize(bundles);
    auto queue = std::make_shared<DownloadQueue>();
    for (const CheckedCatalogEntry& bundle : bundles) {
        if (!_mounted.contains(bundle.Hash) && !IsRefused(bundle.Hash) && !IsLeftToNextStart(bundle.Hash) &&
            !IsUnproven(bundle.Hash)) {
            queue->Bundles.push_back(bundle);
            queue->Received.push_back(handle._received.emplace_back(std::make_shared<std::atomic<std::int64_t>>(0)));
        }
    }
    queue->Staged.resize(queue->Bundles.size());
    queue->Deadline.CancelAfter(deadline);
    handle._deadline = queue->Deadline;
    handle.Completion = DownloadAll(std::move(queue));
    // Work that is given up stops the downloads that it began.
    auto stop = std::make_shared<WorkScope::Undo>(
        WorkScope::OnGivenUp(WorkScope::Kind::Download, [deadline = handle._deadline] { deadline.Cancel(); }));
    handle.Completion.WhenDone([stop]() mutable { stop.reset(); });
    return handle;
}

Task<> ContentBundles::DownloadAll(std::shared_ptr<DownloadQueue> queue) {
    std::vector<Task<>> workers;
    for (int worker = 0; worker < DownloadsAtOnce && std::cmp_less(worker, queue->Bundles.size()); ++worker) {
        workers.push_back(DownloadEach(queue));
    }
    co_await WhenAll(std::move(workers));
    queue->Deadline.Cancel();
    co_await LayDownloaded(queue);
    const std::size_t unanswered = queue->Bundles.size() - queue->Answered;
    if (queue->Failed > 0) {
        Logs::Addressables().ErrorFormat(
            "{0} of {1} content bundles were not downloaded, and are fetched again by a later start; the first, {2}",
            queue->Failed, queue->Bundles.size(), queue->FirstFailure);
    }
    if (!queue->Bundles.empty() && unanswered == queue->Bundles.size()) {
        throw NoContentServerException("No content server answered");
    }
    // The download's outcome, which every caller hears: a bundle refused, however, is one that did not arrive. Each
    // refusal has told its bundle and why in its own line.
    const auto refused = std::ranges::count_if(
        queue->Bundles, [this](const CheckedCatalogEntry& bundle) { return _refused.contains(bundle.Hash); });
    if (refused > 0) {
        throw RefusedDownloadException(
            fmt::format("{} of {} content bundles of the download were refused, each as its own line says", refused,
                        queue->Bundles.size()));
    }
}

Task<> ContentBundles::DownloadEach(std::shared_ptr<DownloadQueue> queue) {
    while (queue->Next < queue->Bundles.size()) {
        const std::size_t index = queue->Next++;
        const CheckedCatalogEntry& bundle = queue->Bundles[index];
        std::string why;
        bool answered = true;
        if (queue->Deadline.Token().IsCancellationRequested()) {
            why = "the download's deadline had passed";
        } else {
            const Task<std::optional<UnpackedBundle>> download =
                DownloadBundle(bundle, queue->Received[index], queue->Deadline.Token());
            co_await download.Done();
            try {
                queue->Staged[index] = download.Result();
            } catch (const NoContentServerException&) {
                answered = false;
            } catch (const OperationCanceledException&) {
                why = "the download's deadline passed";
            } catch (const std::exception& error) {
                why = ExceptionText(error);
            } catch (...) {
                why = "an exception of no known type";
            }
        }
        queue->Answered += answered ? 1 : 0;
        if (!why.empty() && queue->Failed++ == 0) {
            queue->FirstFailure = bundle.Name() + ": " + why;
        }
    }
}

Task<std::optional<UnpackedBundle>> ContentBundles::DownloadBundle(CheckedCatalogEntry bundle,
                                                                   std::shared_ptr<std::atomic<std::int64_t>> received,
                                                                   CancellationToken token) {
    // A fault of the bundle's answer is the bundle's, which is refused, and its district plays on the package. An
    // answer that never came, or came too slowly, leaves the bundle to a later start.
    const HttpLimits limits = BundleLimits(bundle);
    HttpResponse response;
    bool tooLarge = false;
    try {
        response = co_await Fetch({bundle.Address}, limits, received, token);
    } catch (const RefusedAddressException& refused) {
        Refuse(bundle, refused);
        co_return std::nullopt;
    } catch (const HttpTransportException& error) {
        // A server that answered with what is refused, such as a redirect elsewhere, answered all the same.
        if (error.NoServerAnswered()) {
            throw NoContentServerException(error.what());
        }
        if (!PassedItsLimit(error)) {
            Refuse(bundle, error);
            co_return std::nullopt;
        }
        tooLarge = true;
    }
    if (tooLarge) {
        Refuse(bundle, FormatException(
                           limits.Bytes == bundle.Size
                               ? Format("The bundle is larger than the {0} bytes that the catalog lists", bundle.Size)
                               : Format("The bundle is larger than {0} bytes", limits.Bytes)));
        co_return std::nullopt;
    }
    auto stage = [folder = _bundleFolder, bundle, response = std::move(response)]() mutable {
        const std::string bytes = SuccessfulBody(std::move(response), bundle.Name());
        VerifyHash(bundle, bytes);
        return Stage(bundle, bytes, folder);
    };
    const Task<UnpackedBundle> staged = RunOnWorker(std::move(stage));
    co_await staged.Done();
    try {
        co_return staged.Result();
    } catch (const FormatException& fault) {
        // Its bytes are those listed, or not, and are a bundle, or not, in every start alike.
        Refuse(bundle, ContentVerdictException(fault.what()));
    } catch (const std::exception& fault) {
        Refuse(bundle, fault);
    }
    co_return std::nullopt;
}

Task<> ContentBundles::LayDownloaded(std::shared_ptr<DownloadQueue> queue) {
    auto arrived = std::make_shared<std::vector<BundleCandidate>>();
    for (std::size_t index = 0; index < queue->Bundles.size(); ++index) {
        if (queue->Staged[index]) {
            arrived->push_back({queue->Bundles[index], *std::exchange(queue->Staged[index], std::nullopt), nullptr});
        }
    }
    if (arrived->empty()) {
        co_return;
    }
    // One proof for the download, of the stack as it will lie; a proven bundle then takes its place in the cache. It
    // waits for a start of the game, so it runs on a thread of its own, where it holds up no other work.
    auto proveAndCache = [arrived, cache = _bundleCache, proof = Proof,
                          beneath = Beneath()](const CancellationToken& quitting) mutable {
        ProveTogether(proof, std::move(beneath), *arrived, false, ProofPatience, quitting);
        for (BundleCandidate& candidate : *arrived) {
            // One whose proof was cut short is cached all the same, to be proven beside play.
            if (candidate.Fault && !LeavesUnproven(candidate.Fault)) {
                RemoveStoredFile(candidate.Unpacked.File());
                continue;
            }
            try {
                candidate.Unpacked = Commit(cache, candidate.Unpacked, candidate.Bundle);
            } catch (...) {
                candidate.Fault = candidate.Fault ? candidate.Fault : std::current_exception();
            }
        }
    };
    const Task<> proven = RunOnThreadOfItsOwn(std::move(proveAndCache));
    co_await proven.Done();
    if (proven.Error()) {
        for (BundleCandidate& candidate : *arrived) {
            RemoveStoredFile(candidate.Unpacked.File());
            candidate.Fault = candidate.Fault ? candidate.Fault : proven.Error();
        }
    }
    LeaveToNextStart(*arrived);
    std::vector<BundleLocation> passed;
    for (const BundleCandidate& candidate : *arrived) {
        if (!candidate.Fault && !_mounted.contains(candidate.Bundle.Hash)) {
            passed.push_back(candidate.Bundle);
        }
    }
    if (BeforeMount && !passed.empty()) {
        BeforeMount(passed);
    }
    Lay(*arrived);
    for (const BundleCandidate& candidate : *arrived) {
        if (!candidate.Fault && _mounted.contains(candidate.Bundle.Hash)) {
            PruneReplaced(candidate.Bundle);
        }
    }
}

} // namespace kestrel::net
