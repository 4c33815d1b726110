#pragma once

#include <condition_variable>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Signal.h"

namespace kestrel::engine {

/// Holds one game's waiting coroutines and gives them a turn at the start of every frame: first the results of the
/// worker, then posted actions, then the timed and conditional waits, each in the order in which they were made.
/// In a deterministic game each turn first waits for the worker, so that its results land on the same frame in every
/// run. Reached as PerGame<TaskScheduler>(). Game code uses the functions of Task.h.
class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();

    void RunTurn();

    /// Lets the worker finish what is queued, then destroys every waiting coroutine, youngest first. Nothing resumes
    /// afterwards.
    void Shutdown();

    void Post(std::function<void()> action);

    /// Calls the step once a turn until it answers true.
    void Poll(std::function<bool()> step);

    void QueueWork(std::function<void()> work, std::function<void()> done);

    /// Takes charge of a suspended coroutine and gives back the call that resumes it, which is safe on any thread
    /// and does nothing once the game has ended.
    [[nodiscard]] std::function<void()> Park(std::coroutine_handle<> coroutine, std::uint64_t serial);

private:
    struct Job {
        std::function<void()> Work;
        std::function<void()> Done;
    };

    /// Outlives the scheduler for as long as another thread may still finish a task.
    struct Inbox {
        std::mutex Mutex;
        bool Closed = false;
        std::map<std::uint64_t, std::coroutine_handle<>> Parked;
        std::vector<std::function<void()>> Posted;
        std::vector<std::function<bool()>> NewPolls;

        void Resume(std::uint64_t serial);
        void Post(std::function<void()> action);
    };

    void WorkerLoop();
    std::vector<Job> TakeFinishedJobs();
    void StopWorker();

    const std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
    std::vector<std::function<bool()>> _polls;

    std::mutex _workMutex;
    std::condition_variable _workChanged;
    std::deque<Job> _queuedJobs; ///< The running job stays at the front until it is finished.
    std::vector<Job> _finishedJobs;
    bool _workerStops = false;
    std::thread _worker;

    Subscription _onFrame;
};

/// The time that real delays and deadlines are measured on. It follows the frames in a deterministic game.
[[nodiscard]] double RealSeconds();

} // namespace kestrel::engine
