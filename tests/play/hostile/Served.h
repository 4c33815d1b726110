#pragma once

#include "play/hostile/Hostile.h"
#include "standins/server/StandInServices.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace kestrel::hostile {

/// How the server offers a bundle: in which district, and with what done to its answer.
struct Offering {
    std::string District = "district_brooklyn";
    /// Changes each answer that gives the bundle's bytes, when given.
    std::function<void(standins::ServiceResponse&)> Answer;
};

/// The stand-in services of a case, with a clean start of the seeded veteran played on them first, which the case's
/// starts are held to, and a seeded veteran of the case's own in `Saves`. Counts the fetches of each bundle it offers.
class Served {
public:
    Served();
    ~Served() = default;
    Served(const Served&) = delete;
    Served& operator=(const Served&) = delete;

    /// Lists a bundle of these files in the catalogue.
    net::BundleLocation Offer(const std::string& name, const net::BundleArchive::Files& files, Offering how = {});
    /// Lists these bytes as a bundle, whatever they hold.
    net::BundleLocation OfferRaw(const std::string& name, const std::string& bytes, Offering how = {});
    /// Lists these bundles, by name, in the catalogue.
    void Offer(const std::vector<std::pair<std::string, net::BundleArchive::Files>>& bundles);
    /// Offers a set of game data as the package's with these documents replaced or added, under another version:
    /// gives its key.
    std::string OfferGamedata(const std::string& version, const standins::ContentService::Documents& changes = {});
    /// How many times the bundle was asked for.
    [[nodiscard]] int Fetches(const net::BundleLocation& offered) const;
    /// Sees every request after the offered bundles' answers are made, as the server's own interceptor would: the
    /// fetches go on being counted.
    void Intercept(standins::StandInServer::Interceptor interceptor);

    /// The driver's arguments for a start on `Saves`, online and offline.
    [[nodiscard]] std::vector<std::string> Online() const { return DriveArguments(Saves, Address); }
    [[nodiscard]] std::vector<std::string> Offline() const { return DriveArguments(Saves, "none"); }
    /// Whether `Saves` hold the bundle in their cache.
    [[nodiscard]] bool Cached(const std::string& hash) const;

    TempFolder State;
    standins::StandInServices Services;
    std::string Address;
    SaveFolder Saves;
    Start Clean;
    double CleanSeconds = 0; ///< From the clean start's launch to its end.

private:
    struct Offered {
        std::string Key;
        std::function<void(standins::ServiceResponse&)> Answer;
        std::atomic<int> Fetches{0};
    };
    net::BundleLocation Counted(net::BundleLocation location, Offering how);

    struct Shared {
        std::mutex Guard;
        std::vector<std::unique_ptr<Offered>> Bundles;
        standins::StandInServer::Interceptor Beyond;
    };
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
};

} // namespace kestrel::hostile
