#pragma once

#include "engine/base/TimeSpan.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kestrel::engine {

/// What one piece of work has begun that must end with it when it is given up: the screens that it opened, a wipe
/// that it began, its downloads, its files half written. The scope of the work is current wherever the work's code
/// runs: in the call that the scope was entered around, in every coroutine started from there (a coroutine resumes in
/// the scope it was started in) and in the jobs that it queues for the worker. So it is what opens such a thing that
/// registers it, and no caller can forget to.
///
///     const auto scope = std::make_shared<WorkScope>();
///     Task<> work;
///     {
///         const WorkScope::Entered entered(scope);
///         work = Begin();
///     }
///     ...
///     scope->GiveUp(); // or scope->Keep()
///
/// Waiting for the player is no work: the scope counts the time of its work apart from that of its player's waits.
/// Safe on any thread.
class WorkScope {
public:
    /// What a registration undoes.
    enum class Kind { Screen, Wipe, Download, File, PlayerWait };

    /// One thing begun; destroyed once that thing has ended by itself, so that it is not undone. Move-only.
    class Undo {
    public:
        Undo() = default;
        Undo(Undo&& other) noexcept;
        Undo& operator=(Undo&& other) noexcept;
        ~Undo();

        /// Whether a scope holds it.
        [[nodiscard]] bool Registered() const { return !_scope.expired(); }

    private:
        friend class WorkScope;
        Undo(std::weak_ptr<WorkScope> scope, std::uint64_t id) : _scope(std::move(scope)), _id(id) {}

        std::weak_ptr<WorkScope> _scope;
        std::uint64_t _id = 0;
    };

    /// Makes a scope current on this thread for as long as it lives, null for none, and then the one before again.
    class Entered {
    public:
        explicit Entered(std::shared_ptr<WorkScope> scope);
        ~Entered();
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;

    private:
        std::shared_ptr<WorkScope> _previous;
    };

    /// While it lives, the current scope's work waits for the player, and its work's time stands still. Nothing
    /// without a current scope.
    class PlayerWait {
    public:
        PlayerWait();
        ~PlayerWait();
        PlayerWait(const PlayerWait&) = delete;
        PlayerWait& operator=(const PlayerWait&) = delete;

    private:
        std::shared_ptr<WorkScope> _scope;
    };

    WorkScope();

    /// The scope of the work running on this thread, or null.
    [[nodiscard]] static std::shared_ptr<WorkScope> Current();

    /// Registers what undoes a thing begun with the current scope: `undo` must be harmless once the thing has ended.
    /// Without a current scope, or with one that was kept, nothing is registered. With one that was given up, `undo`
    /// runs at once: the work goes on only until it sees that.
    [[nodiscard]] static Undo OnGivenUp(Kind kind, std::function<void()> undo);

    /// Ends, youngest first, what the work began and has not ended, and anything that it begins later.
    void GiveUp();
    /// The work went well: what it began is the game's from now on, and nothing more is registered. False, and the
    /// scope stays open, when what the work began has failed (see Fail) or the work was given up.
    bool Keep();
    [[nodiscard]] bool GivenUp() const;

    /// The time since the scope was made, less the time in which its work waited for the player.
    [[nodiscard]] TimeSpan WorkTime() const;
    [[nodiscard]] bool WaitsForPlayer() const;

    /// Says that what the work began has failed, though the work itself may have ended: whoever runs the work hears of
    /// it through `Failed`, and the scope can no longer be kept. The first reason counts; nothing once it is closed.
    void Fail(const std::string& why);
    /// The reason given to Fail, or nothing.
    [[nodiscard]] std::string Failure() const;

    /// Told of each thing begun while the scope is open, and of each wait for the player, on the thread that began it.
    /// What it throws is thrown by what began the thing, which is then registered and not begun: a way to plant a fault
    /// there. Set before the work begins.
    std::function<void(Kind)> Begun;
    /// Set before the work begins, by whoever runs it; called on the thread that calls Fail.
    std::function<void(const std::string&)> Failed;

private:
    enum class State { Open, Kept, GivenUp };
    struct Entry {
        std::uint64_t Id;
        std::function<void()> Action;
    };

    void Dismiss(std::uint64_t id);
    void Tell(Kind kind) const;
    void BeginWait();
    void EndWait();

    mutable std::mutex _mutex;
    State _state = State::Open;
    std::vector<Entry> _entries;
    std::uint64_t _lastId = 0;
    std::string _failure;
    double _began;
    double _waitBegan = 0;
    double _waited = 0;
    int _waits = 0;
};

} // namespace kestrel::engine
