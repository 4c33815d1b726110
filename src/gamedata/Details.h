/*
 * Describes which game data is in use, by version, key, experiment and origin. Parts that are not
 * given keep placeholder defaults, so a value can be compared and printed before real data is
 * known.
 */
#pragma once

#include <boost/describe/enum.hpp>

#include <optional>
#include <string>

namespace kestrel::gamedata {

/// The experiment and variant that a set of game data was chosen for.
struct ClientExperiment {
    std::string Experiment = "default";
    std::string Variant = "default";

    [[nodiscard]] static ClientExperiment Default() { return {}; }
    [[nodiscard]] std::string ToString() const { return Experiment + "/" + Variant; }
    bool operator==(const ClientExperiment&) const = default;

    void Describe(auto& field) {
        field("experiment", Experiment);
        field("variant", Variant);
    }
};

enum class GamedataOrigin { Static, Pinned, Override, Forced };
// Repeats the enumerators for reflection, so a new one must be added to both lists.
BOOST_DESCRIBE_ENUM(GamedataOrigin, Static, Pinned, Override, Forced)

/// Names the game data that the game runs on.
struct Details {
    Details() = default;
    // A missing experiment becomes "default/default" and then compares equal to an explicit
    // default.
    Details(std::string version, std::string key, std::optional<ClientExperiment> experiment, GamedataOrigin origin)
        : Version(std::move(version)),
          Key(std::move(key)),
          Experiment(experiment.value_or(ClientExperiment::Default())),
          Origin(origin) {}

    [[nodiscard]] static Details Default() { return {}; }
    // Origin counts as well: the same version and key from another origin are different.
    bool operator==(const Details&) const = default;

    std::string Version = "unknown";
    std::string Key = "unknown";
    ClientExperiment Experiment;
    GamedataOrigin Origin = GamedataOrigin::Static;
};

} // namespace kestrel::gamedata
