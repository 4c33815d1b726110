#pragma once

#include "engine/base/Exception.h"
#include "engine/base/Runtime.h"

#include <algorithm>
#include <concepts>
#include <cstring>
#include <functional>
#include <vector>

namespace kestrel::core {

/// Publish and subscribe for records derived from `TBaseEvent`. All buses of one game share their listeners.
/// A handler is an object and one of its methods; the object must unsubscribe before it dies.
///
///     bus.Subscribe(this, &Badge::OnUnlock);   // void OnUnlock(const UnlockEvent&)
///     bus.Raise(UnlockEvent{.Datatag = tag, .Name = name});
template <class TBaseEvent>
class EventBus {
public:
    virtual ~EventBus() = default;

    /// Calls the handlers in order of subscription. An error of one ends the publish and reaches the caller; so does
    /// a handler that changes the listeners of this very event, with an InvalidOperationException.
    template <std::derived_from<TBaseEvent> TEvent>
    void Raise(const TEvent& event) const {
        const auto& listeners = PerGame<Listeners<TEvent>>();
        const unsigned version = listeners.Version;
        for (std::size_t i = 0; i < listeners.Handlers.size(); ++i) {
            // A copy, as the handler may take itself out of the list.
            const auto call = listeners.Handlers[i].Call;
            call(event);
            if (listeners.Version != version) {
                throw InvalidOperationException("The listeners of an event changed while it was being raised");
            }
        }
    }

    /// Does nothing for an absent handler or one that is subscribed already.
    template <class Object, class Owner, class Parameter>
    void Subscribe(Object* object, void (Owner::*method)(Parameter)) const {
        auto& listeners = PerGame<Listeners<std::remove_cvref_t<Parameter>>>();
        Owner* owner = object;
        const Identity identity(owner, method);
        if (owner && method && !listeners.Holds(identity)) {
            listeners.Handlers.push_back({identity, std::bind_front(method, owner)});
            ++listeners.Version;
        }
    }

    /// Safe in a destructor that runs while the game ends.
    template <class Object, class Owner, class Parameter>
    void Unsubscribe(Object* object, void (Owner::*method)(Parameter)) const {
        auto* listeners = FindPerGame<Listeners<std::remove_cvref_t<Parameter>>>();
        const Identity identity(static_cast<Owner*>(object), method);
        if (listeners && listeners->Holds(identity)) {
            std::erase_if(listeners->Handlers, [&](const auto& handler) { return handler.Id == identity; });
            ++listeners->Version;
        }
    }

private:
    struct Identity {
        template <class Method>
        Identity(const void* object, Method method) : Object(object) {
            static_assert(sizeof(Method) <= sizeof(MethodBytes));
            std::memcpy(MethodBytes.data(), &method, sizeof(Method));
        }
        bool operator==(const Identity&) const = default;

        const void* Object;
        std::array<std::byte, 2 * sizeof(void*)> MethodBytes{};
    };

    template <std::derived_from<TBaseEvent> TEvent>
    struct Listeners {
        struct Handler {
            Identity Id;
            std::function<void(const TEvent&)> Call;
        };

        [[nodiscard]] bool Holds(const Identity& identity) const {
            return std::ranges::find(Handlers, identity, &Handler::Id) != Handlers.end();
        }

        std::vector<Handler> Handlers;
        unsigned Version = 0;
    };
};

} // namespace kestrel::core
