#include "net/content/StackProof.h"

#include <chrono>

namespace kestrel::net {
namespace {

/// Less than this is too little for any start of the game: the proof is cut short rather than failed.
constexpr auto LeastPatience = std::chrono::seconds(1);

using Clock = std::chrono::steady_clock;

struct Proving {
    const std::function<void(const BundleProof&)>& Proof;
    std::vector<BundleProof::Lying>& Beneath;
    std::vector<BundleCandidate>& Candidates;
    bool Cached;
    bool BesidePlay;
    Clock::time_point Until;
    const CancellationToken& Stop;

    /// Marks the unfaulted candidates from `first` to `last` with the fault.
    void FaultAll(std::size_t first, std::size_t last, const std::exception_ptr& fault) {
        for (std::size_t index = first; index < last; ++index) {
            if (!Candidates[index].Fault) {
                Candidates[index].Fault = fault;
            }
        }
    }

    /// Proves the candidates from `first` to `last` together; where they fail, each half over what passed before it.
    /// `lastOfAll` says that no proof follows this one's, should it pass or its stack be one bundle.
    void Stack(std::size_t first, std::size_t last, bool lastOfAll) {
        BundleProof stack{{}, Beneath, Cached, Stop, {}, BesidePlay};
        for (std::size_t index = first; index < last; ++index) {
            if (!Candidates[index].Fault) {
                stack.Bundles.push_back({Candidates[index].Bundle, &Candidates[index].Unpacked});
            }
        }
        if (stack.Bundles.empty()) {
            return;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(Until - Clock::now());
        const auto own = stack.Bundles.size() == 1 && lastOfAll ? left : left / 2;
        if (own < LeastPatience) {
            FaultAll(first, last,
                     std::make_exception_ptr(ProofCutShortException(
                         "its proof was cut short, as the proofs of its download had taken the time that a start "
                         "waits for them; a later start proves it again")));
            return;
        }
        stack.Patience = TimeSpan::FromMilliseconds(static_cast<double>(own.count()));
        try {
            Proof(stack);
            for (std::size_t index = first; index < last; ++index) {
                if (!Candidates[index].Fault) {
                    Beneath.emplace_back(Candidates[index].Bundle.Hash, Candidates[index].Unpacked.File());
                }
            }
            return;
        } catch (const ContentVerdictException&) {
            // A fault of the content: the bundles that hold it are found by halves.
            if (stack.Bundles.size() == 1) {
                FaultAll(first, last, std::current_exception());
                return;
            }
        } catch (...) {
            // Cut short, given up on as the game quits, or not run at all: the halves would fare no better.
            FaultAll(first, last,
                     Stop.IsCancellationRequested()
                         ? std::make_exception_ptr(ProofCutShortException("its proof was given up on as the game quit"))
                         : std::current_exception());
            return;
        }
        const std::size_t middle = first + (last - first) / 2;
        Stack(first, middle, false);
        Stack(middle, last, lastOfAll);
    }
};

} // namespace

bool LeavesUnproven(const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const ProofCutShortException&) {
        return true;
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ProveTogether(const std::function<void(const BundleProof&)>& proof, std::vector<BundleProof::Lying> beneath,
                   std::vector<BundleCandidate>& candidates, bool cached, TimeSpan patience,
                   const CancellationToken& stop, bool besidePlay) {
    if (!proof) {
        return;
    }
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(patience.TotalSeconds()));
    Proving{proof, beneath, candidates, cached, besidePlay, until, stop}.Stack(0, candidates.size(), true);
}

} // namespace kestrel::net
