#include "engine/assets/ContentUse.h"

#include "engine/assets/Asset.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/Runtime.h"

#include <algorithm>

namespace kestrel::engine {

void ContentTrail::Note(const Asset& asset) {
    Note(asset.Origin(), asset.SourceFile());
}

void ContentTrail::Note(std::string_view origin, std::string_view file) {
    // A few bundles at most, so a scan is cheaper than any index.
    if (origin.empty() || std::ranges::find(_bundles, origin, &Step::Origin) != _bundles.end()) {
        return;
    }
    _bundles.push_back({std::string(origin), std::string(file)});
}

void ContentTrail::Add(const ContentTrail& other) {
    for (const Step& step : other._bundles) {
        Note(step.Origin, step.File);
    }
}

ContentUse::ContentUse(ContentTrail& trail)
    : _faults(Runtime::Exists() ? &PerGame<ContentFaults>() : nullptr), _trail(&trail) {
    if (_faults) {
        _faults->_uses.push_back(_trail);
    }
}

ContentUse::~ContentUse() {
    if (_faults) {
        // Uses end in the reverse of their order, but a coroutine's may outlast a frame: the one that ends goes.
        if (const auto open = std::ranges::find(_faults->_uses.rbegin(), _faults->_uses.rend(), _trail);
            open != _faults->_uses.rend()) {
            _faults->_uses.erase(std::next(open).base());
        }
    }
}

} // namespace kestrel::engine
