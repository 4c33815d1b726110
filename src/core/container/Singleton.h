#pragma once

#include "engine/base/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <typeindex>

namespace kestrel::core {

class IInstanceResetter {
public:
    virtual ~IInstanceResetter() = default;

    /// Forgets the singleton's instance.
    virtual void Reset() = 0;
};

/// Lists singletons by type and by instance, for a tool that resets them all.
struct SingletonManager {
    std::vector<std::type_index> SceneBehaviourSingletons;
    std::vector<std::type_index> RegularSingletons;
    std::vector<IInstanceResetter*> SceneBehaviourInstances;
    std::vector<IInstanceResetter*> RegularInstances;
};

/// The base of an object that exists once in a game and is made on first use.
/// The first use must not race with that of another thread.
template <class T>
class Singleton : public IInstanceResetter {
public:
    /// `Initialize` may itself ask for the instance.
    [[nodiscard]] static T& Instance() {
        Slot& slot = PerGame<Slot>();
        if (!slot.Current) {
            slot.Current = slot.Made.emplace_back(std::make_shared<T>()).get();
            static_cast<Singleton*>(slot.Current)->Initialize();
        }
        return *slot.Current;
    }

    void Reset() override { PerGame<Slot>().Current = nullptr; }

protected:
    virtual void Initialize() = 0;

private:
    struct Slot {
        T* Current = nullptr;
        /// A forgotten instance lives on for whoever still refers to it.
        std::vector<std::shared_ptr<T>> Made;
    };
};

class AppQuitListener : public Component {
public:
    [[nodiscard]] static bool IsQuitting() { return PerGame<State>().IsQuitting; }
    static void SetIsQuitting(bool value) { PerGame<State>().IsQuitting = value; }

private:
    struct State {
        bool IsQuitting = false;
    };
};

/// The base of a component that exists once: while one lives, any other destroys itself as it wakes.
template <class T>
class SingletonSceneBehaviour : public AppQuitListener, public IInstanceResetter {
public:
    /// Empty until one has woken.
    [[nodiscard]] static Ref<T> Instance() { return PerGame<Slot>().Current; }

    void Awake() override {
        if (Instance()) {
            Destroy(this);
            return;
        }
        PerGame<Slot>().Current = static_cast<T*>(this);
        Initialize();
    }

    /// The component itself stays.
    void Reset() override {
        PerGame<Slot>().Current = nullptr;
        SetIsQuitting(false);
    }

protected:
    virtual void Initialize() = 0;

private:
    struct Slot {
        Ref<T> Current;
    };
};

} // namespace kestrel::core
