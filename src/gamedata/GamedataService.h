#pragma once

#include "gamedata/Collection.h"
#include "gamedata/Details.h"

namespace kestrel::gamedata {

/// Holds the game data that the game runs on. Main thread only.
class IGamedataService {
public:
    virtual ~IGamedataService() = default;

    /// Replaces both at once. Whoever took the collection before keeps the old one.
    virtual void Configure(gamedata::Details details, std::shared_ptr<gamedata::Collection> collection) = 0;
    [[nodiscard]] virtual gamedata::Details Details() const = 0;
    [[nodiscard]] virtual std::shared_ptr<gamedata::Collection> Collection() const = 0;
};

class GamedataService final : public IGamedataService {
public:
    GamedataService(gamedata::Details details, std::shared_ptr<gamedata::Collection> collection)
        : _details(std::move(details)), _collection(std::move(collection)) {}

    void Configure(gamedata::Details details, std::shared_ptr<gamedata::Collection> collection) override {
        _details = std::move(details);
        _collection = std::move(collection);
    }
    [[nodiscard]] gamedata::Details Details() const override { return _details; }
    [[nodiscard]] std::shared_ptr<gamedata::Collection> Collection() const override { return _collection; }

private:
    gamedata::Details _details;
    std::shared_ptr<gamedata::Collection> _collection;
};

} // namespace kestrel::gamedata
