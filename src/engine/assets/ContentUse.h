#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

class Asset;
class ContentFaults;

/// The content that one piece of the game's code holds or reads, known by where each asset of it came from: what a
/// fault of that code is blamed on, whatever its message says. Only what bundles supplied is kept, each bundle once,
/// with the first of its files that the code used; what the package supplied is no update's and blames no one.
class ContentTrail {
public:
    struct Step {
        std::string Origin; ///< The bundle, as its files were mounted.
        std::string File;

        bool operator==(const Step&) const = default;
    };

    void Note(const Asset& asset);
    void Note(std::string_view origin, std::string_view file);
    void Add(const ContentTrail& other);

    /// In the order first used.
    [[nodiscard]] const std::vector<Step>& Bundles() const { return _bundles; }
    [[nodiscard]] bool Empty() const { return _bundles.empty(); }

private:
    std::vector<Step> _bundles;
};

/// While it lives, every asset that the game's content gives out (loaded, found already loaded, or written in place
/// within a file) and every one that code says it is using (`ContentFaults::Using`) joins `trail`, and the trails of
/// the uses around it. Whoever runs code that a fault may escape runs it within one, and blames what escapes on the
/// trail (`ContentFaults::Blame`). Uses nest, and live on the main thread of one game.
class ContentUse {
public:
    explicit ContentUse(ContentTrail& trail);
    ~ContentUse();
    ContentUse(const ContentUse&) = delete;
    ContentUse& operator=(const ContentUse&) = delete;

private:
    ContentFaults* _faults;
    ContentTrail* _trail;
};

} // namespace kestrel::engine
