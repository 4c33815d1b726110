#include "engine/assets/ContentFaults.h"

#include "engine/assets/Assets.h"

#include <algorithm>

namespace kestrel::engine {

ContentFault ContentFaults::Report(std::string_view file, std::string_view why) {
    ContentFault fault{std::string(file), {}, std::string(why), {}};
    if (const Assets* assets = FindPerGame<Assets>()) {
        fault.Origin = assets->Files.OriginOf(file);
    }
    return Keep(std::move(fault));
}

ContentFault ContentFaults::Lacks(const Asset& asset, std::string_view why) {
    return Lacks(asset.Origin(), asset.SourceFile(), why);
}

ContentFault ContentFaults::Lacks(std::string_view origin, std::string_view file, std::string_view why) {
    if (origin.empty()) {
        // What the package lacks is its own code's to mend, and no update's to take back.
        return {std::string(file), {}, std::string(why), {}};
    }
    return Keep({std::string(file), std::string(origin), std::string(why), {}});
}

bool ContentFaults::Blame(std::initializer_list<const ContentTrail*> trails, std::string_view why) {
    const auto named = std::ranges::find_if(trails, [](const ContentTrail* trail) { return trail && !trail->Empty(); });
    if (named == trails.end()) {
        return false;
    }
    const std::vector<ContentTrail::Step>& used = (*named)->Bundles();
    ContentFault fault{used.front().File, {}, std::string(why), {}};
    if (used.size() == 1) {
        fault.Origin = used.front().Origin;
    } else {
        for (const ContentTrail::Step& step : used) {
            fault.Suspects.push_back(step.Origin);
        }
    }
    Keep(std::move(fault));
    return true;
}

bool ContentFaults::Blame(std::initializer_list<const ContentTrail*> trails, const std::exception& error) {
    return Blame(trails, std::string_view(error.what()));
}

void ContentFaults::Using(const Asset& asset) {
    Using(asset.Origin(), asset.SourceFile());
}

void ContentFaults::Using(std::string_view origin, std::string_view file) {
    // The uses are the main thread's; work elsewhere, such as a string read for a worker's job, is in none of them.
    if (!Runtime::Current().IsMainThread() || origin.empty() || _uses.empty()) {
        return;
    }
    for (ContentTrail* trail : _uses) {
        trail->Note(origin, file);
    }
}

void ContentFaults::Using(const ContentTrail& trail) {
    for (const ContentTrail::Step& step : trail.Bundles()) {
        Using(step.Origin, step.File);
    }
}

ContentFault ContentFaults::Keep(ContentFault fault) {
    // Code that meets the fault on every use, such as a lookup each frame, tells it once.
    if (std::ranges::find(_reported, fault) != _reported.end()) {
        return fault;
    }
    _reported.push_back(fault);
    Faulted.Raise(fault);
    return fault;
}

} // namespace kestrel::engine
