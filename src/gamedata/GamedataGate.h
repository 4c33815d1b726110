#pragma once

#include "gamedata/Collection.h"
#include "gamedata/GamedataRules.h"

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

/// The one way in which documents become game data that the game plays on: they are read and held to the rules.
class GamedataGate {
public:
    explicit GamedataGate(GamedataRules::PackageDefinitions package) : _package(std::move(package)) {}

    /// Reads every document and checks the whole set. Throws GamedataRuleException naming the document and field
    /// ("playerLadder.json: playerLadderSteps[0].rewards[0].value: ..."), or what reading throws for a document that
    /// is missing or does not parse. May run on any thread.
    [[nodiscard]] UsableGamedataSet Prove(const GamedataObjects& objects) const;

    /// No documents at all, which grants nothing: what the game holds before the first set is loaded.
    [[nodiscard]] static UsableGamedataSet Nothing();

private:
    GamedataRules::PackageDefinitions _package;
};

} // namespace kestrel::gamedata
