#pragma once

#include "engine/base/Namespaces.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrel::engine {

/// The steps in which a game ends. After the last one the per-game objects die, the youngest first.
enum class ShutdownStage {
    Threads, ///< Background threads are told to stop and are joined.
    Tasks,   ///< Suspended coroutines are destroyed without being resumed.
    Game,    ///< The game lets go of its systems and services.
    Scene,   ///< Every scene object is destroyed.
};

/// The life of one game. It owns whatever would otherwise be a global, so that a second game in the same process
/// starts from nothing. One exists at a time; the thread that makes it is the main thread.
///
/// A game of one thread may live beside it, for work that must not touch the process's game, such as proving
/// downloaded content as the cook would: on the thread that makes it, and there alone, it is the current game.
class Runtime {
public:
    struct ThisThreadOnly {};

    Runtime();
    explicit Runtime(ThisThreadOnly);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Throws InvalidOperationException outside a game.
    [[nodiscard]] static Runtime& Current() {
        return _thisThread ? *_thisThread : _current ? *_current : ThrowAbsent();
    }
    [[nodiscard]] static bool Exists() { return _thisThread != nullptr || _current != nullptr; }

    [[nodiscard]] bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }
    /// Within a stage, the action that was added last runs first.
    void AtShutdown(ShutdownStage stage, std::function<void()> action);

    template <class T>
    [[nodiscard]] T* Find() const {
        return static_cast<T*>(_slots[SlotOf<T>()].load(std::memory_order_acquire));
    }

    template <class T>
    T& Get() {
        T* found = Find<T>();
        return found ? *found
                     : *static_cast<T*>(Make(
                           SlotOf<T>(), []() -> void* { return new T(); },
                           [](void* object) { delete static_cast<T*>(object); }));
    }

private:
    struct Owned {
        std::size_t Slot;
        std::unique_ptr<void, void (*)(void*)> Object;
    };

    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NextSlot();
        return slot;
    }
    static std::size_t NextSlot();
    [[noreturn]] static Runtime& ThrowAbsent();
    void* Make(std::size_t slot, void* (*create)(), void (*destroy)(void*));

    static inline Runtime* _current = nullptr;
    static inline thread_local Runtime* _thisThread = nullptr;
    static constexpr std::size_t MaxSlots = 512;

    std::array<std::atomic<void*>, MaxSlots> _slots{};
    std::vector<Owned> _owned;
    std::vector<std::pair<ShutdownStage, std::function<void()>>> _shutdownActions;
    std::recursive_mutex _mutex;
    std::thread::id _mainThread = std::this_thread::get_id();
    std::atomic<bool> _shuttingDown = false;
    bool _threadOnly = false;
};

/// The current game's one T, made on first use. A T that uses another in its destructor asks for it in its
/// constructor, so that the other outlives it.
template <class T>
T& PerGame() {
    return Runtime::Current().Get<T>();
}

/// The current game's T if there is one; for destructors that may run while the game ends.
template <class T>
[[nodiscard]] T* FindPerGame() {
    return Runtime::Exists() ? Runtime::Current().Find<T>() : nullptr;
}

} // namespace kestrel::engine
