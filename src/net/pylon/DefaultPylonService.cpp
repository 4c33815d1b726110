/*
 * Picks the game-data set that the game plays on, and moves it from one set to the next.
 * Candidates lists the possible sets in order of precedence, and loading walks that list until one
 * is usable. An update runs through UpdateManifest, which finds the set on offer,
 * StageGamedataUpdate, which fetches and checks it, and ApplyGamedataUpdate, which pins it for
 * later loads. The latest and staged identifiers carry the set between these calls in memory,
 * while the pin, override and experiment are stored by the state manager. Refusals are remembered
 * by key, so a refused set is not checked again.
 */
#include "net/pylon/DefaultPylonService.h"

#include "engine/base/Strings.h"
#include "net/pylon/DefaultStateManager.h"

namespace kestrel::net {
namespace {

// These name the stored records: under another name, an installed game would no longer find its
// experiment, override or pin.
constexpr const char* ExperimentKey = "experiment";
constexpr const char* OverrideKey = "override";
constexpr const char* PinnedKey = "pinned";

} // namespace

// The identifier is kept without a variant, because the experiment's variant is put in whenever a
// manifest is loaded or pulled. The experiment is read through _stateManager, so that member must
// be declared before _experimentTarget. A forced set also starts out as the latest one.
DefaultPylonService::DefaultPylonService(Log logger, const ClientIdentifier& identifier,
                                         std::shared_ptr<IClientManifestManager> manifestManager,
                                         std::shared_ptr<IGamedataManager> gamedataManager,
                                         std::shared_ptr<DefaultStateManager> stateManager, Configuration configuration)
    : _logger(std::move(logger)),
      _identifier(identifier.WithoutVariant()),
      _manifestManager(std::move(manifestManager)),
      _gamedataManager(std::move(gamedataManager)),
      _stateManager(std::move(stateManager)),
      _check(std::move(configuration.Check)),
      _experimentTarget(_stateManager->Read<ClientExperiment>(ExperimentKey, ClientExperiment::Default())),
      _gamedataLatest(configuration.ForcedGamedataReference),
      _gamedataForced(configuration.ForcedGamedataReference) {}

Task<ClientManifest> DefaultPylonService::LoadManifest(CancellationToken token) {
    const std::string variant = _experimentTarget.value_or(ClientExperiment()).Variant;
    ClientManifest manifest = co_await _manifestManager->Load(_identifier.WithVariant(variant), token);
    // Fills the latest set only where none is known, so a forced set, or one that UpdateManifest
    // has found, stays.
    if (GamedataIdentifier::IsNullOrEmpty(_gamedataLatest) && !Strings::IsBlank(manifest.Gamedata)) {
        _gamedataLatest = {_identifier.Game, manifest.Gamedata};
    }
    co_return manifest;
}

// Lists the sets in order of precedence: forced, override, pinned, packaged. The list is not empty
// when it is returned, because a missing packaged key throws, even where an earlier candidate
// exists.
Task<std::vector<DefaultPylonService::CurrentGamedata>> DefaultPylonService::Candidates(CancellationToken token) {
    std::vector<CurrentGamedata> candidates;
    const std::string& game = _identifier.Game;
    if (!GamedataIdentifier::IsNullOrEmpty(_gamedataForced)) {
        candidates.push_back({{game, _gamedataForced->Key}, {}, GamedataOrigin::Forced});
    }
    const auto reference = co_await _stateManager->Read<GamedataReference>(OverrideKey, std::nullopt, token);
    if (reference && !Strings::IsNullOrEmpty(reference->Reference)) {
        candidates.push_back({{game, *reference->Reference}, {}, GamedataOrigin::Override});
    }
    const auto pinned = co_await _stateManager->Read<PinnedGamedata>(PinnedKey, std::nullopt, token);
    // A pin counts only for the client version that wrote it: one written by 1.4 is passed over by
    // 1.5, which then goes on to the set of its own package.
    if (pinned && pinned->Version == _identifier.Version && !pinned->Key.empty()) {
        candidates.push_back(
            {{game, pinned->Key}, pinned->Experiment.value_or(ClientExperiment()), GamedataOrigin::Pinned});
    }
    const std::string key = co_await _gamedataManager->ReadManifestKey(token);
    if (key.empty()) {
        throw UnavailableException("No gamedata key available");
    }
    candidates.push_back({{game, key}, {}, GamedataOrigin::Static});
    co_return candidates;
}

Task<DefaultPylonService::CurrentGamedata> DefaultPylonService::ReadCurrentGamedataKey(CancellationToken token) {
    co_return (co_await Candidates(token)).front();
}

namespace {

// Words that complete the log line about a refused set, after its key.
std::string_view Chosen(GamedataOrigin origin) {
    switch (origin) {
    case GamedataOrigin::Forced:
        return "that the settings force";
    case GamedataOrigin::Override:
        return "that the override names";
    case GamedataOrigin::Pinned:
        return "that the last update pinned";
    default:
        return "of the package";
    }
}

// Takes only failures that derive from std::exception, which is what its callers catch; another
// type would escape from here.
std::string Reason(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    }
}

} // namespace

Task<LoadedGamedata> DefaultPylonService::LoadGamedataWithMetaInformation(ObjectNames objectNames,
                                                                          CancellationToken token) {
    // The first set in order of precedence that the game can use: one that is refused gives way to the next, and the
    // package, which comes last, has nothing to give way to.
    const std::vector<CurrentGamedata> candidates = co_await Candidates(token);
    bool fellBack = false;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        const CurrentGamedata& current = candidates[index];
        std::optional<LoadedSet> loaded;
        std::optional<gamedata::UsableGamedataSet> usable;
        std::exception_ptr failure;
        try {
            // An imposed set is pulled before it is loaded; other sets are loaded without a pull
            // here.
            if (current.IsImposed()) {
                co_await _gamedataManager->Pull(current.Identifier, token);
            }
            loaded = co_await _gamedataManager->Load(current.Identifier, std::nullopt, token);
            usable = co_await RequireUsable(*loaded, current.Origin, token);
        } catch (const std::exception&) {
            // A cancelled read says nothing about the set.
            token.ThrowIfCancellationRequested();
            // Nothing is left to fall back on, so the caller gets the failure itself.
            if (index + 1 == candidates.size()) {
                throw;
            }
            // Kept for after the handler, because a coroutine cannot co_await inside a catch
            // block.
            failure = std::current_exception();
        }
        if (failure) {
            // The key comes from the loaded set if loading got that far, else from the candidate.
            // The exchange returns the old mark: false the first time, which logs the refusal, and
            // true after that, which keeps it quiet.
            if (const std::string key = loaded ? loaded->Set.Identifier.Key : current.Identifier.Key;
                !std::exchange(_told[key], true)) {
                _logger.Error(
                    fmt::format("The game-data set {} {} is refused, and the game plays on the next set in order: {}",
                                key, Chosen(current.Origin), Reason(failure)));
            }
            // Otherwise the next start would read the same pin and try the set again.
            if (current.Origin == GamedataOrigin::Pinned) {
                co_await ForgetPin(token);
            }
            fellBack = true;
            continue;
        }
        // Without a fallback there is no refused set to tidy up after, so the stored files are
        // left alone.
        if (fellBack) {
            co_await KeepOnly(current, token);
        }
        if (GamedataIdentifier::IsNullOrEmpty(_gamedataLatest)) {
            _gamedataLatest = loaded->Set.Identifier;
        }
        // The objects are narrowed to the names asked for only now, so that the check has seen the
        // whole set.
        co_return LoadedGamedata{current.Experiment, current.Origin, std::move(loaded->Set),
                                 Only(std::move(loaded->Objects), objectNames), std::move(usable)};
    }
    throw UnavailableException("No gamedata key available");
}

// Without a list of names the objects come back whole; an empty list keeps none. The result
// follows the order of the names, a name that the set lacks is skipped, and a name given twice
// yields its object twice.
GamedataObjects DefaultPylonService::Only(GamedataObjects objects, const ObjectNames& names) {
    if (!names) {
        return objects;
    }
    std::vector<GamedataObject> kept;
    for (const std::string& name : *names) {
        if (const GamedataObject* object = objects[name]) {
            kept.push_back(*object);
        }
    }
    return GamedataObjects(std::move(kept));
}

Task<std::optional<gamedata::UsableGamedataSet>>
DefaultPylonService::RequireUsable(const LoadedSet& loaded, GamedataOrigin origin, CancellationToken token) {
    const std::string& key = loaded.Set.Identifier.Key;
    // A set refused earlier fails here with the stored reason, without a second check. The first
    // refusal throws the original exception, later ones a GamedataRefusedException.
    if (const auto refused = _refused.find(key); refused != _refused.end()) {
        throw GamedataRefusedException(refused->second);
    }
    try {
        if (loaded.Set.Manifest.Game != _identifier.Game) {
            throw PylonException(fmt::format("manifest.json: game: {} is not this game, {}",
                                             Strings::Quote(loaded.Set.Manifest.Game),
                                             Strings::Quote(_identifier.Game)));
        }
        // The proof is made here and run on a worker. The lambda holds its own proof and objects,
        // so it does not lean on the caller's reference.
        if (_check) {
            co_return co_await RunOnWorker(
                [prove = _check(origin), objects = loaded.Objects] { return prove(objects); }, token);
        }
    } catch (const std::exception&) {
        // Must come before the refusal is recorded, or a cancelled check would count against the
        // set for the rest of the run.
        token.ThrowIfCancellationRequested();
        // The same bytes are refused for the same reason all through the run.
        _refused.emplace(key, Reason(std::current_exception()));
        throw;
    }
    // With no check configured, a set of the right game passes, and there is no checked form of it
    // to hand on.
    co_return std::nullopt;
}

// Deletes the pin together with the stored game data. Only an IOException is swallowed; a
// cancellation or another fault reaches the caller.
Task<> DefaultPylonService::ForgetPin(CancellationToken token) {
    try {
        co_await WhenAll(_stateManager->Delete(PinnedKey, token), _gamedataManager->Clear(token));
    } catch (const IOException& error) {
        // The pin is already forgotten for this run, and the game can start without tidying up.
        _logger.Exception(error);
    }
}

// Removes the pin only if it still names this key, so that a pin written since then survives. The
// key is taken by value because it is compared after the coroutine may have suspended. Unlike in
// ForgetPin, a failure to delete goes to the caller.
Task<> DefaultPylonService::Unpin(std::string key, CancellationToken token) {
    const auto pinned = co_await _stateManager->Read<PinnedGamedata>(PinnedKey, std::nullopt, token);
    if (!pinned || pinned->Key != key) {
        co_return;
    }
    co_await WhenAll(_stateManager->Delete(PinnedKey, token), _gamedataManager->Clear(token));
}

// Deletes the stored files of sets other than the given one. A failure is logged and not thrown,
// so the caller's load or update goes on; a cancellation still gets through.
Task<> DefaultPylonService::KeepOnly(CurrentGamedata kept, CancellationToken token) {
    try {
        // The packaged set is read from the package: a stored copy of its documents is a leftover too.
        co_await (kept.Origin == GamedataOrigin::Static ? _gamedataManager->Clear(token)
                                                        : _gamedataManager->Prune(kept.Identifier, token));
    } catch (const std::exception& error) {
        // What is left is only space: the next update or pin replaces it.
        token.ThrowIfCancellationRequested();
        _logger.WarningFormat("The files of a set that is not used could not be deleted: {0}", error);
    }
}

Task<> DefaultPylonService::KeepOnlyCurrent(CancellationToken token) {
    // The set that a later load picks: the first that has not been refused in this run.
    for (const CurrentGamedata& candidate : co_await Candidates(token)) {
        // The packaged set is accepted even if refused, as it is the last resort, so the loop ends
        // in a KeepOnly at the latest there.
        if (candidate.Origin == GamedataOrigin::Static || !_refused.contains(candidate.Identifier.Key)) {
            co_await KeepOnly(candidate, token);
            co_return;
        }
    }
}

Task<ManifestUpdate> DefaultPylonService::UpdateManifest(CancellationToken token) {
    const std::string variant = _experimentTarget.value_or(ClientExperiment()).Variant;
    const Task<ClientManifest> pull = _manifestManager->Pull(_identifier.WithVariant(variant), token);
    // Both tasks are created before either is awaited, so that the manifest and the current key
    // can be fetched side by side.
    const Task<CurrentGamedata> read = ReadCurrentGamedataKey(token);
    co_await WhenAll(pull, read);

    ClientManifest manifest = pull.Result();
    const CurrentGamedata current = read.Result();
    std::optional<GamedataIdentifier> offered;
    if (!manifest.Gamedata.empty()) {
        offered = {_identifier.Game, manifest.Gamedata};
    }
    // An imposed set outranks what the manifest offers, so staging then works on the imposed one.
    _gamedataLatest = current.IsImposed() ? current.Identifier : offered;
    // With "a" as the current set, an offer of "a" gives false and an offer of "b" gives true; an
    // imposed set gives true whatever is offered.
    co_return ManifestUpdate{std::move(manifest), current.IsImposed() || offered != current.Identifier};
}

// Fetches and checks the latest set without switching to it: the pin is left as it was until
// ApplyGamedataUpdate. Failures reach the caller as one of two types, refused or not arrived.
Task<GamedataSet> DefaultPylonService::StageGamedataUpdate(CancellationToken token) {
    if (GamedataIdentifier::IsNullOrEmpty(_gamedataLatest)) {
        throw PylonException("No pending gamedata update");
    }
    if (_gamedataLatest == _gamedataStaged) {
        throw PylonException("Update is already staged");
    }
    // A set that fails to arrive, or arrives and is refused, leaves none of its files behind.
    std::optional<GamedataSet> pulled;
    std::exception_ptr failure;
    try {
        // Assigned before the check, so that a value in pulled tells the code below that the set
        // arrived and that a later step failed. The check runs with the origin Pinned, which is
        // what the set becomes once applied.
        pulled = co_await _gamedataManager->Pull(*_gamedataLatest, token);
        // Right digests do not make right data, and applying deletes the last good set.
        co_await RequireUsable(co_await _gamedataManager->Load(pulled->Identifier, std::nullopt, token),
                               GamedataOrigin::Pinned, token);
    } catch (const std::exception&) {
        // A cancelled download says nothing about the set, and its files may still be written.
        token.ThrowIfCancellationRequested();
        failure = std::current_exception();
    }
    if (!failure) {
        MarkStaged(*pulled);
        co_return std::move(*pulled);
    }
    // A set whose manifest lists what the game does not read is refused before its documents are fetched.
    const auto refusedUnread = [&] {
        try {
            std::rethrow_exception(failure);
        } catch (const GamedataRefusedException&) {
            return true;
        } catch (...) {
            return false;
        }
    };
    // Either the set arrived and failed to load or pass, or the pull itself refused it. What
    // remains is a set that did not arrive, which is not marked as told, so a later refusal of it
    // can still be logged.
    if (pulled || refusedUnread()) {
        // The whole set is turned away, in one line that says which document and field are at fault.
        const std::string key = pulled ? pulled->Identifier.Key : _gamedataLatest->Key;
        const std::string reason = Reason(failure);
        // Keeps a later load of the same set from logging the refusal again.
        _told[key] = true;
        _logger.Error(fmt::format("The game-data update {} is refused, and the game plays on the data that it had: {}",
                                  key, reason));
        failure = std::make_exception_ptr(GamedataRefusedException(reason));
    } else {
        // What the server failed to send is one fault, and one line; the next start asks for the set again.
        const std::string reason = FailureReason(failure);
        _logger.Warning(
            fmt::format("The game-data update {} did not arrive, and the game plays on the data that it had: {}",
                        _gamedataLatest->Key, reason));
        failure = std::make_exception_ptr(GamedataNotArrivedException(reason, failure));
    }
    // Runs before the rethrow, so the leftovers are dealt with by the time the caller hears of the
    // failure.
    co_await KeepOnlyCurrent(token);
    std::rethrow_exception(failure);
}

// Remembers the set and its experiment in memory only; ApplyGamedataUpdate writes them to the pin.
void DefaultPylonService::MarkStaged(const GamedataSet& set) {
    _gamedataStaged = set.Identifier;
    _experimentStaged = _experimentTarget.value_or(ClientExperiment());
    // The set may be made for another variant than the one asked for. With a target of "b" and a
    // manifest for "a", the experiment is recorded with the default variant, so the pin does not
    // claim that "b" is being played.
    if (_experimentStaged->Variant != set.Manifest.Variant()) {
        _experimentStaged->Variant = ClientIdentifier::DefaultVariant;
    }
}

// Makes the staged set the pinned one. A forced set or an override still comes before it at the
// next load.
Task<> DefaultPylonService::ApplyGamedataUpdate(CancellationToken token) {
    if (GamedataIdentifier::IsNullOrEmpty(_gamedataStaged)) {
        throw PylonException("No staged gamedata update");
    }
    const GamedataIdentifier staged = *_gamedataStaged;
    // The pin is written before the old files are pruned: if the write fails, the previous set is
    // still whole and the update stays staged for another try.
    co_await _stateManager->Write<PinnedGamedata>(
        PinnedKey, PinnedGamedata{_identifier.Version, staged.Key, _experimentStaged}, token);
    try {
        // The new pin already holds at this point, so a failed prune costs only space and does not
        // undo the update.
        co_await _gamedataManager->Prune(staged, token);
    } catch (const std::exception& error) {
        _logger.WarningFormat("failed pruning gamedata while apply update for: {0}", staged);
        _logger.Exception(error);
    }
    _experimentStaged.reset();
    _gamedataStaged.reset();
}

// The new target holds in memory as soon as this is called, before the write has finished, so the
// next manifest load or update uses its variant even if the write fails.
Task<> DefaultPylonService::SetExperiment(ClientExperiment experiment, CancellationToken token) {
    _experimentTarget = std::move(experiment);
    return _stateManager->Write(ExperimentKey, _experimentTarget, std::move(token));
}

// Changes only the stored record, which Candidates reads afresh at the next load or update. The
// latest set in memory stays until UpdateManifest sets it again.
Task<> DefaultPylonService::SetOverride(std::optional<GamedataReference> reference, CancellationToken token) {
    return _stateManager->Write(OverrideKey, reference, std::move(token));
}

// Empties the three stores first and resets the memory after, so a failed clear leaves the fields
// as they were. The refusals noted in this run are kept, so a refused set stays refused after a
// clear.
Task<> DefaultPylonService::Clear(ClearPolicy policy, CancellationToken token) {
    co_await WhenAll(_manifestManager->Clear(token), _gamedataManager->Clear(token), _stateManager->Clear(token));
    _experimentTarget = ClientExperiment::Default();
    _experimentStaged.reset();
    _gamedataStaged.reset();
    // The default policy keeps the set that the settings force; another policy drops it until the
    // service is built anew.
    if (policy != ClearPolicy::Default) {
        _gamedataForced.reset();
    }
    // Back to the state after construction: the forced set if it was kept, else none, which lets
    // the next LoadManifest fill it in.
    _gamedataLatest = _gamedataForced;
}

} // namespace kestrel::net
