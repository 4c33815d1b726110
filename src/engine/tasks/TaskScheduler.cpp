#include "engine/tasks/TaskScheduler.h"

#include "engine/base/Application.h"
#include "engine/base/EngineLog.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Runtime.h"
#include "engine/base/WorkScope.h"

namespace kestrel::engine {

double RealSeconds() {
    if (PerGame<Application>().Deterministic) {
        return PerGame<FrameTime>().UnscaledTotal;
    }
    // Not the frame's time: a wait begun late in a long frame would be short by all of that frame.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TaskScheduler::Inbox::Resume(std::uint64_t serial) {
    std::coroutine_handle<> coroutine;
    {
        const std::lock_guard lock(Mutex);
        if (Closed) {
            return;
        }
        coroutine = Parked.extract(serial).mapped();
    }
    coroutine.resume();
}

void TaskScheduler::Inbox::Post(std::function<void()> action) {
    const std::lock_guard lock(Mutex);
    if (!Closed) {
        Posted.push_back(std::move(action));
    }
}

TaskScheduler::TaskScheduler() {
    _onFrame = PerGame<FrameLoop>().On(FramePhase::Tasks, [this] { RunTurn(); });
    Runtime::Current().AtShutdown(ShutdownStage::Threads, [this] { StopWorker(); });
    Runtime::Current().AtShutdown(ShutdownStage::Tasks, [this] { Shutdown(); });
}

TaskScheduler::~TaskScheduler() {
    Shutdown();
}

void TaskScheduler::RunTurn() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    const bool deterministic = PerGame<Application>().Deterministic;
    for (int round = 1; RunRound() && _turnBudget; ++round) {
        const bool spent = deterministic ? round >= DeterministicRounds
                                         : std::chrono::duration<double>(Clock::now() - began).count() >= *_turnBudget;
        if (spent) {
            break;
        }
    }
}

void TaskScheduler::AllowLongerTurns(std::optional<double> seconds) {
    _turnBudget = seconds;
}

bool TaskScheduler::RunRound() {
    // All three lists are taken first: whatever this round adds to them belongs to the next one.
    const std::vector<Job> finished = TakeFinishedJobs();
    std::vector<std::function<void()>> posted;
    {
        const std::lock_guard lock(_inbox->Mutex);
        posted.swap(_inbox->Posted);
        std::ranges::move(_inbox->NewPolls, std::back_inserter(_polls));
        _inbox->NewPolls.clear();
    }
    for (const Job& job : finished) {
        LogFailure(job.Done);
    }
    for (const auto& action : posted) {
        LogFailure(action);
    }
    bool resumed = !finished.empty() || !posted.empty();
    for (auto& step : _polls) {
        if (step()) {
            step = nullptr;
            resumed = true;
        }
    }
    std::erase(_polls, nullptr);
    return resumed;
}

void TaskScheduler::Shutdown() {
    StopWorker();
    std::unique_lock lock(_inbox->Mutex);
    _inbox->Closed = true;
    // Youngest first, because a coroutine may refer to the locals of the one that started it. Their destructors may
    // call back into the scheduler, hence the unlocking.
    while (!_inbox->Parked.empty()) {
        const auto coroutine = _inbox->Parked.extract(std::prev(_inbox->Parked.end())).mapped();
        lock.unlock();
        coroutine.destroy();
        lock.lock();
    }
    const auto posted = std::exchange(_inbox->Posted, {});
    const auto newPolls = std::exchange(_inbox->NewPolls, {});
    lock.unlock();
    _polls.clear();
    _finishedJobs.clear();
}

void TaskScheduler::Post(std::function<void()> action) {
    _inbox->Post(std::move(action));
}

void TaskScheduler::Poll(std::function<bool()> step) {
    const std::lock_guard lock(_inbox->Mutex);
    if (!_inbox->Closed) {
        _inbox->NewPolls.push_back(std::move(step));
    }
}

std::function<void()> TaskScheduler::Park(std::coroutine_handle<> coroutine, std::uint64_t serial) {
    const std::lock_guard lock(_inbox->Mutex);
    _inbox->Parked.emplace(serial, coroutine);
    // A coroutine that was started elsewhere has no thread on which it may resume inline. It resumes in the scope of
    // the work that it belongs to, whoever ends what it waits for.
    const auto mainThread = Runtime::Current().IsMainThread() ? std::this_thread::get_id() : std::thread::id();
    return [inbox = _inbox, mainThread, serial, scope = WorkScope::Current()] {
        if (std::this_thread::get_id() == mainThread) {
            const WorkScope::Entered entered(scope);
            inbox->Resume(serial);
        } else {
            inbox->Post([self = inbox.get(), serial, scope] {
                const WorkScope::Entered entered(scope);
                self->Resume(serial);
            });
        }
    };
}

void TaskScheduler::QueueWork(std::function<void()> work, std::function<void()> done) {
    // A job is part of the work that queued it, on the worker as at its end.
    if (std::shared_ptr<WorkScope> scope = WorkScope::Current()) {
        work = [scope, work = std::move(work)] {
            const WorkScope::Entered entered(scope);
            work();
        };
        if (done) {
            done = [scope = std::move(scope), done = std::move(done)] {
                const WorkScope::Entered entered(scope);
                done();
            };
        }
    }
    std::unique_lock lock(_workMutex);
    if (_workerStops && Runtime::Current().IsMainThread()) {
        // A save begun while the game ends must still reach the disk.
        lock.unlock();
        LogFailure(work);
        return;
    }
    _queuedJobs.push_back({std::move(work), std::move(done)});
    if (!_workerStops && !_worker.joinable()) {
        _worker = std::thread([this] { WorkerLoop(); });
    }
    _workChanged.notify_all();
}

void TaskScheduler::RunOnThreadOfItsOwn(std::function<void(const CancellationToken&)> work, std::function<void()> done,
                                        OwnThread waited) {
    const std::lock_guard lock(_workMutex);
    if (_workerStops) {
        _quitting.Cancel();
    }
    const std::uint64_t number = ++_ownStarted;
    const auto now = std::chrono::steady_clock::now();
    _ownRunning.emplace(number, waited == OwnThread::Waited ? now + OwnThreadWait : now);
    // Joined by StopWorker, so the scheduler outlives it.
    _ownThreads.emplace_back(
        [this, number, quitting = _quitting.Token(), work = std::move(work), done = std::move(done)]() mutable {
            LogFailure([&] { work(quitting); });
            // Posted first, so that a turn that no longer waits for it finds it.
            _inbox->Post(std::move(done));
            const std::lock_guard ended(_workMutex);
            _ownRunning.erase(number);
            _workChanged.notify_all();
        });
}

void TaskScheduler::WorkerLoop() {
    std::unique_lock lock(_workMutex);
    while (true) {
        _workChanged.wait(lock, [this] { return _workerStops || !_queuedJobs.empty(); });
        if (_queuedJobs.empty()) {
            return;
        }
        Job& job = _queuedJobs.front();
        lock.unlock();
        LogFailure(job.Work);
        lock.lock();
        // Handed back whole, so that what the job captured dies on the main thread.
        _finishedJobs.push_back(std::move(job));
        _queuedJobs.pop_front();
        _workChanged.notify_all();
    }
}

std::vector<TaskScheduler::Job> TaskScheduler::TakeFinishedJobs() {
    std::unique_lock lock(_workMutex);
    if (PerGame<Application>().Deterministic) {
        _workChanged.wait(lock, [this] { return _queuedJobs.empty(); });
        const auto waited = [this] {
            const auto now = std::chrono::steady_clock::now();
            return std::ranges::none_of(_ownRunning, [now](const auto& running) { return running.second > now; });
        };
        while (!waited()) {
            auto latest = std::chrono::steady_clock::time_point::min();
            for (const auto& [number, until] : _ownRunning) {
                latest = std::max(latest, until);
            }
            _workChanged.wait_until(lock, latest, waited);
        }
    }
    return std::exchange(_finishedJobs, {});
}

void TaskScheduler::StopWorker() {
    std::vector<std::thread> own;
    {
        const std::lock_guard lock(_workMutex);
        _workerStops = true;
        own.swap(_ownThreads);
    }
    _quitting.Cancel();
    for (std::thread& thread : own) {
        thread.join();
    }
    _workChanged.notify_all();
    if (_worker.joinable()) {
        _worker.join();
    }
}

} // namespace kestrel::engine
