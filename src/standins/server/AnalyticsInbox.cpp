/*
 * Takes uploads of analytics events over one POST route and appends them to a log in the state
 * folder. Each upload is checked and turned into text before the disk is touched, then the folder
 * and the log's place are made fit for writing, and a full log is moved aside. The answer is 200
 * only once the lines have been flushed.
 */
#include "standins/server/AnalyticsInbox.h"

#include <fstream>

#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/crypto/ByteText.h"
#include "engine/crypto/Digest.h"
#include "engine/json/Json.h"

namespace kestrel::standins {
namespace {

constexpr std::uintmax_t MaxLogBytes = 1 << 20;

} // namespace

void AnalyticsInbox::AddRoutes(StandInServer& server) {
    server.Route("POST", "/v1.0/analytics/send", [this](const ServiceRequest& request) { return Receive(request); });
}

ServiceResponse AnalyticsInbox::Receive(const ServiceRequest& request) const {
    // The header is optional; where it is sent, it must be the Base64 text of the body's MD5
    // digest.
    const auto digest = request.Headers.Find("Content-Md5");
    if (digest && digest != Base64::Encode(Digest::Md5(request.Body))) {
        return {400};
    }
    // What throws here leaves the log as it was, and the server turns it into an error status.
    const Json upload = Json::Parse(request.Body);
    std::string lines;
    for (const Json& event : upload["events"].AsArray()) {
        lines += event.Text() + "\n";
    }

    const std::filesystem::path log = _folder / "analytics.log";
    std::error_code error;
    try {
        if (const std::optional<std::filesystem::path> aside = MakeStoredFolder(_folder)) {
            EngineLog::Warning("services", fmt::format("The built-in services' folder is no folder; it is kept as {}",
                                                       aside->filename().string()));
        }
    } catch (const std::exception& failure) {
        EngineLog::Warning("services", fmt::format("The built-in services' analytics.log: {}", failure.what()));
        return {500};
    }
    // Only a regular file is appended to: a FIFO or a device in its place would hold the server for good.
    if (const auto status = std::filesystem::symlink_status(log, error);
        !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        try {
            const std::optional<std::filesystem::path> aside = SetAsideStoredObject(log);
            EngineLog::Warning("services",
                               fmt::format("The built-in services' analytics.log is no file; it is kept as {}",
                                           aside ? aside->filename().string() : std::string("it was")));
        } catch (const std::exception& failure) {
            EngineLog::Warning("services",
                               fmt::format("The built-in services' analytics.log is no file: {}", failure.what()));
            return {500};
        }
    }
    // The size of a missing log comes back as the largest possible number, along with an error, so
    // the size alone would look like a full log. The check comes before the append, so one upload
    // may carry the log past the limit.
    if (std::filesystem::file_size(log, error) > MaxLogBytes && !error) {
        // Should this fail, the lines still go to the full log.
        std::filesystem::rename(log, _folder / "analytics.old.log", error);
    }
    std::ofstream file(log, std::ios::app | std::ios::binary);
    return {file << lines << std::flush ? 200 : 500};
}

} // namespace kestrel::standins
