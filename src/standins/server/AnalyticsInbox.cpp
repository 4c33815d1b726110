#include "standins/server/AnalyticsInbox.h"

#include <fstream>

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
    const auto digest = request.Headers.Find("Content-Md5");
    if (digest && digest != Base64::Encode(Digest::Md5(request.Body))) {
        return {400};
    }
    const Json upload = Json::Parse(request.Body);
    std::string lines;
    for (const Json& event : upload["events"].AsArray()) {
        lines += event.Text() + "\n";
    }

    const std::filesystem::path log = _folder / "analytics.log";
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (std::filesystem::file_size(log, error) > MaxLogBytes && !error) {
        std::filesystem::rename(log, _folder / "analytics.old.log", error);
    }
    std::ofstream file(log, std::ios::app | std::ios::binary);
    return {file << lines << std::flush ? 200 : 500};
}

} // namespace kestrel::standins
