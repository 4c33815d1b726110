#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace kestrel {

/// Learns from the system when a file of a given name is written in a folder, by another thread or process, so that a
/// test waits for it without looking again and again. Watches from the moment it is made.
class WrittenFile {
public:
    WrittenFile(const std::filesystem::path& folder, std::string name);
    ~WrittenFile();
    WrittenFile(const WrittenFile&) = delete;
    WrittenFile& operator=(const WrittenFile&) = delete;

    /// Whether the file was closed after a write, or moved into its name, within `patience`.
    [[nodiscard]] bool Await(std::chrono::milliseconds patience) const;

private:
    int _watch;
    std::string _name;
};

} // namespace kestrel
