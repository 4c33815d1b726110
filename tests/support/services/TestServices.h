#pragma once

#include "engine/tasks/Task.h"
#include "standins/server/StandInServices.h"
#include "support/TestRuntime.h"

namespace kestrel {

/// A device with a tiny package, and the stand-in services on a real socket. Games on the device come and go while
/// the server stays.
class TestServices {
public:
    using Fault = std::function<void(standins::ServiceResponse&)>;

    static constexpr const char* Secret = "access-code-of-the-test";
    static constexpr DateTime StartTime{DateTime::UnixEpochTicks + 20'000 * TimeSpan::TicksPerDay, DateTimeKind::Utc};

    /// The packaged set has the documents "riders" and "boards".
    TestServices();

    /// Ends the running game, if any, as a kill would, and starts another on the same files.
    TestRuntime& StartGame(bool online = true);
    [[nodiscard]] TestRuntime& Game() { return *_game; }
    [[nodiscard]] std::filesystem::path DataFolder() const { return _root.Path() / "data"; }
    [[nodiscard]] std::filesystem::path Package() const { return _root.Path() / "package"; }
    [[nodiscard]] std::vector<std::string> FilesOutsideDataFolder() const;

    /// Runs the action on the services while they answer no request.
    void Change(const std::function<void(standins::StandInServices&)>& action);
    /// From now on the fault changes every answer to a path that holds `pathPart`, and no other.
    void Spoil(std::string pathPart, Fault fault);
    void Mend() { Spoil({}, nullptr); }
    /// Moves the server's clock, and with it the running game's.
    void AdvanceTime(TimeSpan span);
    /// The requests received since the last call.
    std::vector<standins::ServiceRequest> TakeRequests();
    std::vector<std::string> TakePaths();

    /// Runs one frame. While a request is under way frames follow real time, unless the server is stalling it.
    void Step();
    /// Throws when that takes more than ten minutes of the game's time.
    void StepUntil(const std::function<bool()>& done);
    void StepFor(double seconds);

    template <class T>
    T Await(const Task<T>& task) {
        StepUntil([&] { return task.IsDone(); });
        return task.Result();
    }

    static Fault Status(int status);
    static Fault Body(std::string body);
    static Fault Stall();
    static Fault CutOff();

private:
    void WritePackage() const;

    TempFolder _root;
    std::atomic<std::int64_t> _serverTicks = StartTime.Ticks();
    std::atomic<bool> _stalling = false;
    std::string _spoiledPath;
    Fault _fault;
    std::vector<standins::ServiceRequest> _requests;
    std::optional<standins::StandInServices> _services;
    std::optional<TestRuntime> _game;
};

} // namespace kestrel
