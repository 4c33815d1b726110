#pragma once

#include "core/storage/Streams.h"

namespace kestrel::core {

/// The read-only files of the package. A missing file is a FileNotFoundException, a missing folder a
/// DirectoryNotFoundException.
class IAssetReader {
public:
    virtual ~IAssetReader() = default;

    [[nodiscard]] virtual bool FileExists(const std::string& path) const = 0;
    [[nodiscard]] virtual ByteStream ReadStream(const std::string& path) const = 0;
    [[nodiscard]] virtual std::string ReadString(const std::string& path) const = 0;
};

/// Reads below one folder of the package. No path leads out of the package.
class AssetReader final : public IAssetReader {
public:
    explicit AssetReader(std::string path) : Root(std::move(path)) {}

    [[nodiscard]] static std::shared_ptr<AssetReader> MakeScoped(std::string path);
    [[nodiscard]] std::shared_ptr<AssetReader> ScopeTo(const std::string& path) const;
    /// A path that begins with "/" starts from the top of the package.
    [[nodiscard]] std::string PathTo(const std::string& path) const;

    [[nodiscard]] bool FileExists(const std::string& path) const override;
    [[nodiscard]] ByteStream ReadStream(const std::string& path) const override;
    [[nodiscard]] std::string ReadString(const std::string& path) const override;

    const std::string Root;
};

} // namespace kestrel::core
