#pragma once

#include <optional>
#include <string>

namespace kestrel::net {

/// What stands in for a secret wherever a text would show it.
inline constexpr const char* SecretMask = "***";

/// One build of the game, as the game-data service knows it.
struct ClientIdentifier {
    static constexpr const char* DefaultVariant = "default";

    std::string Game;
    std::string Version;
    std::string Platform;
    std::string Secret;
    std::string Variant = DefaultVariant;

    [[nodiscard]] bool IsVariant() const { return Variant != DefaultVariant; }
    [[nodiscard]] ClientIdentifier WithVariant(std::string variant) const {
        return {Game, Version, Platform, Secret, std::move(variant)};
    }
    [[nodiscard]] ClientIdentifier WithoutVariant() const { return WithVariant(DefaultVariant); }
    /// Without the secret.
    [[nodiscard]] std::string ToString() const { return Game + "/" + Version + "/" + Platform + " (" + Variant + ")"; }
    bool operator==(const ClientIdentifier&) const = default;
};

/// A set of game data. Its key is the SHA-1 of its manifest or, until it has been resolved, the name of a reference.
struct GamedataIdentifier {
    std::string Game;
    std::string Key;

    [[nodiscard]] static GamedataIdentifier Empty() { return {}; }
    [[nodiscard]] static bool IsNullOrEmpty(const std::optional<GamedataIdentifier>& id) {
        return !id || *id == Empty();
    }
    [[nodiscard]] std::string ToString() const { return Game + "/" + Key; }
    bool operator==(const GamedataIdentifier&) const = default;
};

/// One document of a set.
struct GamedataObjectIdentifier {
    std::string Game;
    std::string Set;
    std::string Name;
    std::string File;
    std::string Hash; ///< The SHA-1 of its bytes.

    [[nodiscard]] std::string ToString() const { return File + "@" + Hash; }
    bool operator==(const GamedataObjectIdentifier&) const = default;
};

} // namespace kestrel::net
