#include "support/services/TestServices.h"

#include "engine/base/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/Files.h"
#include "engine/base/FrameLoop.h"
#include "engine/crypto/Digest.h"
#include "engine/http/HttpClient.h"
#include "engine/json/JsonCodec.h"

namespace kestrel {

using standins::ServiceRequest;
using standins::ServiceResponse;

TestServices::TestServices() {
    // The package must be on disk before the services are given its path.
    WritePackage();
    _services.emplace(DataFolder() / "services", Package(),
                      [this] { return DateTime(_serverTicks, DateTimeKind::Utc); });
    _services->Server.Intercept([this](const ServiceRequest& request, ServiceResponse& response) {
        _requests.push_back(request);
        // The fault is tested first because an empty `_spoiledPath`, as Mend leaves it, is found
        // in every path.
        if (_fault && request.Path.find(_spoiledPath) != std::string::npos) {
            _fault(response);
            // Once set, this holds through later answers without a delay, until Spoil is called or
            // a Step finds no request in flight.
            _stalling = _stalling || response.Delay > TimeSpan::Zero();
        }
    });
}

void TestServices::WritePackage() const {
    net::GamedataManifest manifest{.Game = "kestrel", .Version = "packaged"};
    for (const std::string name : {"riders", "boards"}) {
        const std::string bytes = Json("packaged " + name).Text();
        WriteFile(Package() / "pylon/gamedata" / (name + ".json"), bytes);
        // The digest is taken from the very bytes written above, so the manifest matches its file.
        manifest.Objects[name] = {name + ".json", Digest::Sha1Hex(bytes)};
    }
    WriteFile(Package() / "pylon/gamedata/manifest.json", ToJson(manifest).Text());
    const net::ClientManifest client{"kestrel", Secret, "1.0.0", "android", net::ManifestLifecycle::production};
    WriteFile(Package() / "pylon/client/manifest.json", ToJson(client).Text());
    WriteFile(Package() / "catalog.json", ReadFile(SourceFolder() / "content/package/catalog.json"));
}

TestRuntime& TestServices::StartGame(bool online) {
    _game.emplace(DataFolder());
    // The new TestRuntime has just pointed this at the built package, so it must be set after the
    // game is made.
    PerGame<Application>().PackageFolder = Package();
    // A later game starts at the server's present time, with earlier AdvanceTime calls included.
    Clock::Current().FollowFrames(DateTime(_serverTicks, DateTimeKind::Utc));
    if (online) {
        PerGame<HttpClient>().RedirectServices(_services->Server.Address());
    }
    return *_game;
}

std::vector<std::string> TestServices::FilesOutsideDataFolder() const {
    std::vector<std::string> names = _root.FileNames();
    std::erase_if(names, [](const std::string& name) { return name.starts_with("data/"); });
    return names;
}

void TestServices::Change(const std::function<void(standins::StandInServices&)>& action) {
    _services->Server.Synchronized([&] { action(*_services); });
}

void TestServices::Spoil(std::string pathPart, Fault fault) {
    Change([&](auto&) {
        _spoiledPath = std::move(pathPart);
        _fault = std::move(fault);
        _stalling = false;
    });
}

void TestServices::AdvanceTime(TimeSpan span) {
    _serverTicks += span.Ticks();
    Clock::Current().Advance(span);
}

std::vector<ServiceRequest> TestServices::TakeRequests() {
    std::vector<ServiceRequest> requests;
    // The swap empties the record in the same step, so a request is handed out once, either here
    // or through TakePaths.
    Change([&](auto&) { requests.swap(_requests); });
    return requests;
}

std::vector<std::string> TestServices::TakePaths() {
    std::vector<std::string> paths;
    std::ranges::transform(TakeRequests(), std::back_inserter(paths), &ServiceRequest::Path);
    return paths;
}

void TestServices::Step() {
    if (PerGame<HttpClient>().RequestsInFlight() == 0) {
        _stalling = false;
    } else if (!_stalling) {
        // The answer comes in real time. Frames of 1/60 s run without a pause would use up the
        // game's timeouts before the server could reply, so a 1 ms frame goes with a 1 ms sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _game->Step(1, 0.001);
        return;
    }
    // With nothing in flight, or a stalled answer, full frames run without sleeping, so a long
    // timeout passes quickly: 600 s take 36,000 frames.
    _game->Step();
}

void TestServices::StepUntil(const std::function<bool()>& done) {
    // The limit counts the game's time, so a slow machine does not trip it.
    const double limit = PerGame<FrameTime>().UnscaledTotal + 600;
    while (!done()) {
        if (PerGame<FrameTime>().UnscaledTotal > limit) {
            throw InvalidOperationException("What the test waits for never happened");
        }
        Step();
    }
}

void TestServices::StepFor(double seconds) {
    Await(Delay(TimeSpan::FromSeconds(seconds)));
}

TestServices::Fault TestServices::Status(int status) {
    // This replaces the whole response, while Stall and CutOff change one field and leave the
    // rest.
    return [status](ServiceResponse& response) { response = {status}; };
}

TestServices::Fault TestServices::Body(std::string body) {
    return [body](ServiceResponse& response) { response = {200, body}; };
}

TestServices::Fault TestServices::Stall() {
    // An hour is longer than the limit of StepUntil, so a game that never gives up on the request
    // makes the wait throw.
    return [](ServiceResponse& response) { response.Delay = TimeSpan::FromHours(1); };
}

TestServices::Fault TestServices::CutOff() {
    return [](ServiceResponse& response) { response.CutOff = true; };
}

} // namespace kestrel
