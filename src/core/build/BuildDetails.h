#pragma once

#include "core/logging/Log.h"

namespace kestrel::core {

class IAssetReader;

/// Which build this is. A key that the file lacks stays empty; the defaults stand in only for a whole file.
struct BuildDetails {
    std::optional<std::string> Version;
    std::optional<std::string> Number;
    std::optional<std::string> Branch;
    std::optional<std::string> Identifier; ///< Content tags are listed by it.
    std::optional<std::string> BuildEnvironment;
    std::optional<std::string> ClientEnvironment;

    /// The application's version, and "-" for the rest.
    [[nodiscard]] static BuildDetails Default();

    void Describe(auto& field) {
        field("version", Version);
        field("number", Number);
        field("branch", Branch);
        field("identifier", Identifier);
        field("buildEnvironment", BuildEnvironment);
        field("clientEnvironment", ClientEnvironment);
    }
};

/// Reads build/details.json of the package. It never fails: a missing or broken file gives the fallback.
struct BuildDetailsReader {
    [[nodiscard]] static BuildDetails Read(const Log& logger, const BuildDetails& fallback = BuildDetails::Default());
    [[nodiscard]] static BuildDetails Read(const Log& logger, const IAssetReader& reader, const BuildDetails& fallback);
};

} // namespace kestrel::core
