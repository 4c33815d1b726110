/*
 * Starts the game as a child process, talks to it in lines over two pipes, and works out how it
 * ended. The constructor wires the child's streams, `Send` writes a command and reads one line of
 * JSON back, and `Quit` or the destructor ends in `Reap`, which collects the process. `_ending` is
 * set there once and marks the process id as spent: the other methods check it before they write
 * or signal. Both waiting loops call `Sample` for the memory peak and `Outlasted` for the limit.
 */
#include "play/hostile/GameProcess.h"

#include "engine/base/Exception.h"
#include "engine/base/Files.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestrel::hostile {

GameProcess::GameProcess(const std::vector<std::string>& arguments) {
    int toGame[2];
    int fromGame[2];
    // Close-on-exec keeps the game from inheriting the test's own pipe ends. If it held the
    // writing end of its input, closing `_input` would never read as end of file there.
    if (pipe2(toGame, O_CLOEXEC) != 0 || pipe2(fromGame, O_CLOEXEC) != 0) {
        throw IOException("Cannot make the pipes to the game");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toGame[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromGame[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (_streams.Path() / "log").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // `arguments` must hold at least the program's path, which is used without a search of PATH.
    const int error = posix_spawn(&_id, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here too, or a read of `_output` would never meet the end of the
    // stream once the game is gone.
    close(toGame[0]);
    close(fromGame[1]);
    _input = toGame[1];
    _output = fromGame[0];
    // No destructor runs for a constructor that throws, so the pipes are closed by hand.
    if (error != 0) {
        close(_input);
        close(_output);
        throw IOException("Cannot start " + arguments.front());
    }
    // A game that has ended must not end the test with a broken pipe.
    std::signal(SIGPIPE, SIG_IGN);
}

GameProcess::~GameProcess() {
    if (!_ending) {
        kill(_id, SIGKILL);
        // A killed process is given no more processor time, so this wait goes by the wall.
        _byGivenTime = false;
        Reap(std::chrono::seconds(30));
    }
    if (_input >= 0) {
        close(_input);
    }
    close(_output);
}

std::optional<Json> GameProcess::Send(const std::string& command, std::chrono::seconds patience) {
    if (_ending || _input < 0) {
        return std::nullopt;
    }
    const std::string line = command + "\n";
    if (write(_input, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        return std::nullopt;
    }
    const auto since = std::chrono::steady_clock::now();
    const std::chrono::milliseconds givenSince = _byGivenTime ? GivenTime() : std::chrono::milliseconds::zero();
    while (true) {
        // Bytes after the newline stay in `_pending` for the next call.
        if (const std::size_t end = _pending.find('\n'); end != std::string::npos) {
            const std::string answer = _pending.substr(0, end);
            _pending.erase(0, end + 1);
            try {
                return Json::Parse(answer);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
        if (Outlasted(since, givenSince, patience)) {
            return std::nullopt;
        }
        Sample();
        pollfd ready{.fd = _output, .events = POLLIN};
        // The short poll lets a silent game still be sampled and timed out, about every 20 ms.
        if (poll(&ready, 1, 20) <= 0) {
            continue;
        }
        char buffer[65536];
        const ssize_t received = read(_output, buffer, sizeof buffer);
        if (received <= 0) {
            return std::nullopt;
        }
        _pending.append(buffer, static_cast<std::size_t>(received));
    }
}

Ending GameProcess::Quit(std::chrono::seconds patience) {
    if (_ending) {
        return *_ending;
    }
    const std::string line = "quit\n";
    [[maybe_unused]] const ssize_t written = write(_input, line.data(), line.size());
    close(_input);
    _input = -1;
    return Reap(patience);
}

std::chrono::milliseconds GameProcess::GivenTime() const {
    // The fields after the name, which is in brackets and may hold anything: the state is the first of them, and the
    // time given in user and in system mode are the twelfth and the thirteenth, in clock ticks.
    const std::string stat = [&] {
        std::ifstream file(fmt::format("/proc/{}/stat", _id));
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    // The last bracket is sought, since the name may hold one itself.
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos) {
        return std::chrono::milliseconds::zero();
    }
    std::istringstream fields(stat.substr(name + 1));
    std::string field;
    long long ticks = 0;
    for (int index = 1; index <= 13 && fields >> field; ++index) {
        if (index >= 12) {
            ticks += std::atoll(field.c_str());
        }
    }
    // With 100 ticks a second, 250 ticks make 2500 ms.
    return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

bool GameProcess::Outlasted(std::chrono::steady_clock::time_point since, std::chrono::milliseconds givenSince,
                            std::chrono::seconds patience) const {
    const auto passed = std::chrono::steady_clock::now() - since;
    if (!_byGivenTime) {
        return passed > patience;
    }
    // With a patience of 40 s, the wait ends past 40 s of given time or past 800 s on the wall.
    return GivenTime() - givenSince > patience || passed > patience * GivenTimeWallFactor;
}

Ending GameProcess::Reap(std::chrono::seconds patience) {
    const auto since = std::chrono::steady_clock::now();
    const std::chrono::milliseconds givenSince = _byGivenTime ? GivenTime() : std::chrono::milliseconds::zero();
    Ending ending;
    int status = 0;
    while (true) {
        // The answers still coming must not fill the pipe and hold the game up.
        char buffer[65536];
        while (true) {
            pollfd ready{.fd = _output, .events = POLLIN};
            if (poll(&ready, 1, 0) <= 0 || read(_output, buffer, sizeof buffer) <= 0) {
                break;
            }
        }
        // Sampled before `waitpid`, because the process's entry under /proc goes once it is
        // collected.
        Sample();
        const pid_t done = waitpid(_id, &status, WNOHANG);
        if (done == _id) {
            break;
        }
        if (Outlasted(since, givenSince, patience)) {
            kill(_id, SIGKILL);
            ending.Killed = true;
            // This wait blocks, so the killed process is collected and its status filled in before
            // it is read below.
            waitpid(_id, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ending.QuitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    // An exit code of 3 stays 3; an end by SIGKILL, signal 9, gives 137.
    ending.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ending.PeakKiB = _peakKiB;
    _ending = ending;
    return ending;
}

void GameProcess::Sample() {
    std::ifstream status(fmt::format("/proc/{}/status", _id));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            // The kernel keeps this high-water mark, so a peak between two samples shows in the
            // next. An ended process has no such line, and the last value stands.
            _peakKiB = std::max(_peakKiB, std::atol(line.c_str() + 6));
        }
    }
}

void GameProcess::Signal(int number) const {
    // Once collected, the id may belong to another process.
    if (!_ending) {
        kill(_id, number);
    }
}

std::string GameProcess::Log() const {
    return ReadFile(_streams.Path() / "log");
}

} // namespace kestrel::hostile
