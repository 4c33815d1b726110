#pragma once

#include "core/storage/AssetReader.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::engine {
class Json;
}

namespace kestrel::core {

/// A source of settings files, each named "<id>.json".
class ISettingsReader {
public:
    /// Reads one file. `stored` names a file that the device keeps for itself, which is read leniently: what cannot be
    /// read of it is left as the sources below gave it, and the lines that say so are returned. Empty for a file that
    /// is read strictly.
    using Deserializer = std::function<std::vector<std::string>(const Json& json, std::string_view stored)>;

    virtual ~ISettingsReader() = default;

    [[nodiscard]] virtual bool HasContainer(std::string_view id) const = 0;
    /// Hands the file to `deserialize`. False, with a warning, after a failure that this kind of source tolerates.
    virtual bool ReadSafe(std::string_view id, const Deserializer& deserialize) const = 0;
};

class ISettingsReadWriter {
public:
    virtual ~ISettingsReadWriter() = default;

    virtual void Write(std::string_view id, const Json& settings) = 0;
};

/// A folder of the device. Any file that cannot be read is skipped with a warning; in one that can, a member that
/// cannot be read is one warning that names the file and the member, and the other members are kept.
class SettingsReaderFiles : public ISettingsReader {
public:
    explicit SettingsReaderFiles(std::filesystem::path path) : _path(std::move(path)) {}

    [[nodiscard]] bool HasContainer(std::string_view id) const override;
    bool ReadSafe(std::string_view id, const Deserializer& deserialize) const override;

protected:
    std::filesystem::path _path;
};

class SettingsWriterFiles final : public SettingsReaderFiles, public ISettingsReadWriter {
public:
    using SettingsReaderFiles::SettingsReaderFiles;

    /// On the folder "settings" of the player's data.
    [[nodiscard]] static std::shared_ptr<SettingsWriterFiles> Personal();

    void Write(std::string_view id, const Json& settings) override;
};

/// A folder of the package. A malformed file is a fault of the build, so that failure is passed on.
class SettingsReaderPackaged final : public ISettingsReader {
public:
    explicit SettingsReaderPackaged(std::shared_ptr<IAssetReader> reader) : _reader(std::move(reader)) {}

    [[nodiscard]] bool HasContainer(std::string_view id) const override;
    bool ReadSafe(std::string_view id, const Deserializer& deserialize) const override;

private:
    std::shared_ptr<IAssetReader> _reader;
};

} // namespace kestrel::core
