/*
 * Runs a program through `env`, with its standard streams tied to files named 0, 1 and 2 in a
 * temporary folder, so its output can be read at any time and no full pipe can block it. Reap
 * stores the exit code once waitpid has collected the child. From then on Signal sends nothing,
 * because the system may have given the id to another process.
 */
#include "support/ChildProcess.h"

#include "engine/base/Exception.h"
#include "engine/base/Files.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                           const std::string& input) {
    std::vector<std::string> words{"env"};
    for (const std::string& change : environment) {
        // Options of env must stand before its assignments, so a bare name goes in right after
        // "env": {"A=1", "B"} gives env --unset=B A=1 and then the command.
        if (change.find('=') == std::string::npos) {
            words.insert(words.begin() + 1, "--unset=" + change);
        } else {
            words.push_back(change);
        }
    }
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> arguments;
    // These pointers lead into `words`, which must not change until the spawn is done.
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);

    WriteFile(_streams.Path() / "0", input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, stream, (_streams.Path() / std::to_string(stream)).c_str(),
                                         stream == STDIN_FILENO ? O_RDONLY : O_WRONLY | O_CREAT, 0600);
    }
    const int error = posix_spawnp(&_id, "env", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw IOException("Cannot start " + command.front());
    }
}

ChildProcess::~ChildProcess() {
    // The child has ended before `_streams` is destroyed and its files are removed.
    Signal(SIGTERM);
    Wait();
}

void ChildProcess::Signal(int number) const {
    if (!_exitCode) {
        kill(_id, number);
    }
}

void ChildProcess::Reap(int options) {
    // With WNOHANG waitpid returns 0 while the child runs, which leaves the code empty.
    if (int status = 0; !_exitCode && waitpid(_id, &status, options) == _id) {
        // An exit with 3 gives 3; an end by SIGTERM, signal 15, gives 143.
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
}

bool ChildProcess::IsRunning() {
    Reap(WNOHANG);
    return !_exitCode;
}

int ChildProcess::Wait() {
    Reap(0);
    return _exitCode.value_or(-1);
}

std::string ChildProcess::Output() const {
    return ReadFile(_streams.Path() / "1");
}

std::string ChildProcess::ErrorOutput() const {
    return ReadFile(_streams.Path() / "2");
}

} // namespace kestrel
