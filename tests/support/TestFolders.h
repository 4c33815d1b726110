#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrel {

/// The root of the checkout, for fixtures under tests/.
[[nodiscard]] std::filesystem::path SourceFolder();
/// Where the programs and the cooked package are.
[[nodiscard]] std::filesystem::path BinFolder();

/// A new empty folder that goes with this object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    /// Every file below the folder, relative to it, sorted.
    [[nodiscard]] std::vector<std::string> FileNames() const;

private:
    std::filesystem::path _path;
};

} // namespace kestrel
