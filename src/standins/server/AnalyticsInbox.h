#pragma once

#include <filesystem>

#include "standins/server/StandInServer.h"

namespace kestrel::standins {

/// Accepts analytics uploads and writes each event as one line of "analytics.log". A full file becomes
/// "analytics.old.log", in place of the one before.
class AnalyticsInbox {
public:
    explicit AnalyticsInbox(std::filesystem::path folder) : _folder(std::move(folder)) {}

    void AddRoutes(StandInServer& server);

private:
    [[nodiscard]] ServiceResponse Receive(const ServiceRequest& request) const;

    std::filesystem::path _folder;
};

} // namespace kestrel::standins
