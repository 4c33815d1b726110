#pragma once

#include "gamedata/Collection.h"
#include "gamedata/Details.h"
#include "gamedata/GamedataRules.h"

#include <functional>

namespace kestrel::gamedata {

class GamedataGate;

/// A set of game data that has passed every rule of `GamedataRules`, whichever way it came: the package, a pinned
/// update, an override or a set that the settings force. Only the gate makes one, so whatever plays on game data and
/// takes this type can never be handed a set that skipped the rules.
class UsableGamedataSet {
public:
    /// Never changed once it is proven.
    [[nodiscard]] const std::shared_ptr<Collection>& Data() const { return _collection; }

private:
    friend class GamedataGate;
    explicit UsableGamedataSet(std::shared_ptr<Collection> collection) : _collection(std::move(collection)) {}

    std::shared_ptr<Collection> _collection;
};

/// The one way in which documents become game data that the game plays on: they are read and held to the rules, and
/// to the content that they will be shown with, as it lies when they are proven.
class GamedataGate {
public:
    /// Gives the content as it lies now; on the main thread.
    using ContentSource = std::function<std::shared_ptr<const ShownContent>()>;
    /// A proof of documents, against the content that lay when it was made. May run on any thread.
    using Proof = std::function<UsableGamedataSet(const GamedataObjects&)>;

    /// Without `content`, what the documents name of the content goes unlooked-up.
    explicit GamedataGate(ContentSource content) : _content(std::move(content)) {}

    /// The proof of a set that came by `origin`, against the content as it lies now. Main thread: the proof itself may
    /// then run anywhere. It reads every document and checks the whole set; it throws GamedataRuleException naming the
    /// document and field ("playerLadder.json: playerLadderSteps[0].rewards[0].value: ..."), or what reading throws
    /// for a document that is missing or does not parse. The package's own set was held to the package's content as
    /// it was cooked, so it is held to the rules and the districts that the track is built of alone: a bundle laid
    /// over the package that lacks a text, picture, rider or board that the package's set names is the bundle's fault,
    /// which play finds in the bundle, and the set that every start falls back on comes up.
    [[nodiscard]] Proof ProofNow(GamedataOrigin origin) const;
    /// `ProofNow(origin)(objects)`.
    [[nodiscard]] UsableGamedataSet Prove(const GamedataObjects& objects,
                                          GamedataOrigin origin = GamedataOrigin::Pinned) const {
        return ProofNow(origin)(objects);
    }

    /// No documents at all, which grants nothing: what the game holds before the first set is loaded.
    [[nodiscard]] static UsableGamedataSet Nothing();

private:
    ContentSource _content;
};

} // namespace kestrel::gamedata
