#pragma once

#include "gamedata/ContentNames.h"

#include <memory>

namespace kestrel::economy {
struct BoardsConfig;
class CharactersDataConfig;
class DistrictSetConfig;
} // namespace kestrel::economy

namespace kestrel::startup {

/// Reads what game data may name of the content as it lies (the package's files and the bundles laid over them), so
/// that a set is held to the content that it will be shown with: the game as it proves a set, the cook once the
/// package is laid. Main thread: it reads the content's files.
class ShownContentReader {
public:
    /// The configs that name the riders, boards and districts, as the start read them.
    ShownContentReader(std::shared_ptr<const economy::CharactersDataConfig> riders,
                       std::shared_ptr<const economy::BoardsConfig> boards,
                       std::shared_ptr<const economy::DistrictSetConfig> districts)
        : _riders(std::move(riders)), _boards(std::move(boards)), _districts(std::move(districts)) {}

    /// The content as it lies now: read anew once a file has been laid over it or taken off it since the last read.
    [[nodiscard]] std::shared_ptr<const gamedata::ShownContent> Current();

    /// The texts are those of every language that the content offers, read as the game reads them, so that a table
    /// that a bundle laid and that the game would not take counts as the package's.
    [[nodiscard]] static gamedata::ShownContent Read(const economy::CharactersDataConfig& riders,
                                                     const economy::BoardsConfig& boards,
                                                     const economy::DistrictSetConfig& districts);

private:
    std::shared_ptr<const economy::CharactersDataConfig> _riders;
    std::shared_ptr<const economy::BoardsConfig> _boards;
    std::shared_ptr<const economy::DistrictSetConfig> _districts;
    std::shared_ptr<const gamedata::ShownContent> _read;
    std::uint64_t _generation = 0;
};

} // namespace kestrel::startup
