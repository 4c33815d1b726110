#pragma once

#include "gamedata/Details.h"
#include "gamedata/GamedataGate.h"

namespace kestrel::gamedata {

/// Holds the game data that the game runs on, which only a set that has passed the gate can be. Main thread only.
class IGamedataService {
public:
    virtual ~IGamedataService() = default;

    /// Replaces both at once. Whoever took the collection before keeps the old one.
    virtual void Configure(gamedata::Details details, UsableGamedataSet set) = 0;
    [[nodiscard]] virtual gamedata::Details Details() const = 0;
    [[nodiscard]] virtual std::shared_ptr<gamedata::Collection> Collection() const = 0;
};

class GamedataService final : public IGamedataService {
public:
    GamedataService(gamedata::Details details, UsableGamedataSet set)
        : _details(std::move(details)), _collection(set.Data()) {}

    void Configure(gamedata::Details details, UsableGamedataSet set) override {
        _details = std::move(details);
        _collection = set.Data();
    }
    [[nodiscard]] gamedata::Details Details() const override { return _details; }
    [[nodiscard]] std::shared_ptr<gamedata::Collection> Collection() const override { return _collection; }

private:
    gamedata::Details _details;
    std::shared_ptr<gamedata::Collection> _collection;
};

} // namespace kestrel::gamedata
