#pragma once

#include "engine/json/Json.h"
#include "support/TestFolders.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kestrel::hostile {

/// How a game process ended.
struct Ending {
    int Status = -1;        ///< The exit code; 128 and the signal's number when a signal ended it.
    double QuitSeconds = 0; ///< From `quit` to the end of the process.
    long PeakKiB = 0;       ///< The most memory that it held at once (its peak resident set).
    bool Killed = false;    ///< It outlived every wait and was killed.
};

/// The driver in a process of its own, steered one command at a time: each command waits for its answer.
class GameProcess {
public:
    explicit GameProcess(const std::vector<std::string>& arguments);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// From here on every wait goes by the processor time that the game was given, not the wall: a device that gives
    /// the game little still has its answers, in the game's own time. Such a wait still ends once `GivenTimeWallFactor`
    /// times its patience has passed on the wall, for a game that waits on nothing forever.
    void WaitByGivenTime() { _byGivenTime = true; }
    static constexpr int GivenTimeWallFactor = 20;

    /// The answer, or nothing when the process ended or gave none in time.
    std::optional<Json> Send(const std::string& command, std::chrono::seconds patience = std::chrono::seconds(40));
    /// Sends `quit`, closes the input, and waits for the end; kills the process once `patience` has passed.
    Ending Quit(std::chrono::seconds patience = std::chrono::seconds(10));
    /// Sends the process this signal, as the system, or the game's own fault, would.
    void Signal(int number) const;
    /// What it has logged so far.
    [[nodiscard]] std::string Log() const;

private:
    Ending Reap(std::chrono::seconds patience);
    /// The processor time that the process has been given so far.
    [[nodiscard]] std::chrono::milliseconds GivenTime() const;
    /// Whether a wait begun at `since` with the game's time `givenSince` has outlasted `patience`.
    [[nodiscard]] bool Outlasted(std::chrono::steady_clock::time_point since, std::chrono::milliseconds givenSince,
                                 std::chrono::seconds patience) const;
    /// Notes the process's peak resident set so far.
    void Sample();

    TempFolder _streams;
    pid_t _id = 0;
    int _input = -1;
    int _output = -1;
    std::string _pending;
    std::optional<Ending> _ending;
    long _peakKiB = 0;
    bool _byGivenTime = false;
};

} // namespace kestrel::hostile
