#pragma once

#include "engine/assets/ContentFiles.h"

#include <set>

namespace kestrel::cook {

/// One run of the cook, as its steps see it: the sources, the package, and the faults found so far.
///
///     void CookPoems(Cook& cook) {
///         for (const std::string& name : cook.Claim("", ".poem.json")) {
///             cook.Try(name, [&] { cook.Write(AssetPath(name, ".txt"), Rhyme(cook.Sources.Document(name))); });
///         }
///     }
class Cook {
public:
    /// `recipe` identifies the code of the steps; what an earlier run cached under another recipe is made again.
    Cook(const std::filesystem::path& sources, std::filesystem::path package, std::string recipe = {});

    ContentFiles Sources;

    /// The source files with that prefix and suffix that no step has taken yet. What nobody claims is copied as it is.
    std::vector<std::string> Claim(std::string_view prefix, std::string_view suffix);

    /// Writes a file of the package; an unchanged one is left alone.
    void Write(const std::string& path, std::string_view bytes);
    /// For slow work: `make` runs only when `inputs`, the text of all that it depends on, has changed.
    void WriteCached(const std::string& path, std::string_view inputs, const std::function<std::string()>& make);
    [[nodiscard]] const std::filesystem::path& Package() const { return _package; }
    /// Removes from the package what this run did not write.
    void Sweep();

    /// Runs `work`, and records what it throws as a fault of the source file.
    void Try(std::string_view source, const std::function<void()>& work);
    void Fault(std::string_view source, std::string_view message);
    [[nodiscard]] const std::set<std::string>& Faults() const { return _faults; }
    /// Whether a source whose name starts with `prefix` has a fault. A check that reads such a source leaves it to
    /// that fault, so that the first line names the file at fault and nothing repeats it under another name.
    [[nodiscard]] bool HasFaultUnder(std::string_view prefix) const;

private:
    [[nodiscard]] std::filesystem::path CacheIndexPath() const;

    std::filesystem::path _package;
    std::string _recipe;
    std::set<std::string> _claimed;
    std::set<std::string> _written;
    std::set<std::string> _faults;
    std::map<std::string, std::string> _cachedInputs;
};

/// Where the asset made of a source goes: ("a/Coin.model.json", ".glb") gives "content/a/Coin.glb".
[[nodiscard]] std::string AssetPath(std::string_view source, std::string_view suffix);

} // namespace kestrel::cook
