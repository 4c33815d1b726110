#include "play/hostile/Served.h"

namespace kestrel::hostile {

// Services takes its path from State and Address is read from Services, so the header must go on
// declaring these three in that order.
Served::Served()
    : Services(State.Path(), BinFolder() / "package", WallClock), Address(Services.Server.Address().ToString()) {
    {
        const SaveFolder clean;
        SeedVeteran(clean);
        std::tie(Clean, CleanSeconds) = TimedStart(DriveArguments(clean, Address));
    }
    SeedVeteran(Saves);
    // The handler shares ownership of the state because _shared is destroyed before Services,
    // whose server still holds the handler.
    Services.Server.Intercept(
        [shared = _shared](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
            standins::StandInServer::Interceptor beyond;
            {
                const std::scoped_lock lock(shared->Guard);
                for (const auto& offered : shared->Bundles) {
                    if (request.Path.ends_with(offered->Key)) {
                        ++offered->Fetches;
                        if (offered->Answer) {
                            offered->Answer(response);
                        }
                    }
                }
                // Copied out so that it runs without the lock: it may call Fetches, while an
                // Answer, run under this non-recursive mutex, must not.
                beyond = shared->Beyond;
            }
            if (beyond) {
                beyond(request, response);
            }
        });
}

net::BundleLocation Served::Counted(net::BundleLocation location, Offering how) {
    const std::scoped_lock lock(_shared->Guard);
    // Held by pointer, since its atomic counter makes Offered immovable and a growing vector moves
    // its elements.
    auto offered = std::make_unique<Offered>();
    offered->Key = location.Key;
    offered->Answer = std::move(how.Answer);
    _shared->Bundles.push_back(std::move(offered));
    return location;
}

net::BundleLocation Served::Offer(const std::string& name, const net::BundleArchive::Files& files, Offering how) {
    net::BundleLocation location;
    Services.Server.Synchronized([&] { location = Services.Content.OfferBundle(name, how.District, files); });
    return Counted(std::move(location), std::move(how));
}

net::BundleLocation Served::OfferRaw(const std::string& name, const std::string& bytes, Offering how) {
    net::BundleLocation location;
    Services.Server.Synchronized([&] { location = Services.Content.OfferRawBundle(name, how.District, bytes); });
    return Counted(std::move(location), std::move(how));
}

void Served::Offer(const std::vector<std::pair<std::string, net::BundleArchive::Files>>& bundles) {
    for (const auto& [name, files] : bundles) {
        Offer(name, files);
    }
}

std::string Served::OfferGamedata(const std::string& version, const standins::ContentService::Documents& changes) {
    std::string key;
    Services.Server.Synchronized([&] { key = Services.Content.OfferGamedata(version, changes); });
    return key;
}

int Served::Fetches(const net::BundleLocation& offered) const {
    const std::scoped_lock lock(_shared->Guard);
    int fetches = 0;
    for (const auto& counted : _shared->Bundles) {
        fetches += counted->Key == offered.Key ? counted->Fetches.load() : 0;
    }
    return fetches;
}

// Replaces any interceptor set before; an empty one turns this step off.
void Served::Intercept(standins::StandInServer::Interceptor interceptor) {
    const std::scoped_lock lock(_shared->Guard);
    _shared->Beyond = std::move(interceptor);
}

bool Served::Cached(const std::string& hash) const {
    return std::filesystem::exists(Saves.Path() / "cache/bundles" / hash);
}

} // namespace kestrel::hostile
