/*
 * Builds one constant table of functions for each component class, so that code holding a plain
 * Component can create, read, copy, search and call it. ComponentTypeOf fills the table. For
 * copying and searching, VisitFields casts the component down to its class and passes a small
 * visitor to the class's Describe, which calls it with the listed fields. The visitor chooses what
 * to do from each field's type at compile time, and a search keeps its result in the visitor, to
 * be read after the visit.
 */
#pragma once
// How the scene reads, copies and calls a component class. Part of Component.h; all of it comes from the class's
// lists of fields and methods.

#include "engine/scene/Component.h"
#include "engine/scene/ComponentServices.h"

#include <unordered_map>

namespace kestrel::engine {

/// From each original to its copy.
using CopyMap = std::unordered_map<const Destructible*, Destructible*>;

template <class T>
concept TakesServices = requires { typename T::Dependencies; };

// The functions cast down without a check, so a table may only be used with components of the
// class that it was made for.
struct ComponentType {
    const std::type_info* Class;
    bool HasStart;
    bool HasUpdate;
    bool HasLateUpdate;
    bool NeedsServices;
    /// Without services, a class that takes them gives the pattern that a template holds, which is only copied.
    std::shared_ptr<Component> (*Create)(ComponentServices*);
    void (*Read)(JsonReader&, const Json&, Component&);
    void (*Copy)(Component& from, Component& to, const CopyMap&);
    FieldPointer (*FindField)(Component&, std::string_view path);
    std::string_view (*FieldHolding)(Component&, const Destructible&);
    /// The listed references that refer to nothing and that the class does not name optional: none once the template
    /// has bound them all.
    std::vector<std::string_view> (*Unbound)(Component&);
    /// Without an argument it only says whether the method exists.
    bool (*Call)(Component&, std::string_view method, const Json* argument);
};

namespace detail {

/// What `json` refers to: an object when `accepts` is null, else its first component that is accepted.
Destructible* ResolveReference(JsonReader& reader, const Json& json, bool (*accepts)(Component&),
                               const std::type_info& wanted);

template <class T>
constexpr bool IsRef = false;
template <class T>
constexpr bool IsRef<Ref<T>> = true;

// Moves references from originals to their copies, also inside records, optionals, maps and lists.
// A reference to something that was not copied along has no entry in the map and keeps its target.
struct Repointer {
    const CopyMap& Copies;

    template <class T>
    void operator()(std::string_view, T& value) const {
        Repoint(value);
    }

    template <class T>
    void Repoint(T& value) const {
        if constexpr (IsRef<T>) {
            if (const auto copy = Copies.find(value.Owner()); copy != Copies.end()) {
                // The cast starts from the copy's Destructible, since the reference may be to an
                // interface that is no Destructible itself.
                value = T(dynamic_cast<decltype(value.Get())>(copy->second), copy->second);
            }
        } else if constexpr (DescribedRecord<T>) {
            value.Describe(*this);
        } else if constexpr (requires { value.has_value(); }) {
            if (value) {
                Repoint(*value);
            }
        } else if constexpr (JsonMap<T>) {
            for (auto& entry : value) {
                // Only the values of a map are followed; its keys stay as they are.
                Repoint(entry.second);
            }
        } else if constexpr (requires { *value.data() = *value.data(); }) {
            // Elements that are no classes, such as the characters of a string or a list of
            // floats, can hold no reference and are skipped.
            if constexpr (std::is_class_v<typename T::value_type>) {
                for (auto& item : value) {
                    Repoint(item);
                }
            }
        }
    }
};

/// The same field of two objects of one class lies at the same distance from their starts.
struct FieldCopier {
    // Both are the addresses of the objects' Component parts, and the visited field belongs to To.
    // A field 48 bytes after To is therefore read 48 bytes after From, which holds only if both
    // objects are of the same class.
    const char* From;
    const char* To;
    Repointer Repoint;

    template <class T>
    void operator()(std::string_view, T& value) const {
        value = *reinterpret_cast<const T*>(From + (reinterpret_cast<const char*>(&value) - To));
        // Must follow the assignment, which brings over references that still point at the
        // originals.
        Repoint.Repoint(value);
    }
};

[[nodiscard]] FieldPointer MemberOf(FieldPointer whole, std::string_view member);

// Looks for the field that a dotted path names. Found stays empty when no listed field matches or
// the match is of a type that cannot be animated.
struct FieldFinder {
    std::string_view Path;
    FieldPointer Found;

    template <class T>
    void operator()([[maybe_unused]] std::string_view name, [[maybe_unused]] T& value) {
        if constexpr (boost::mp11::mp_contains<FieldPointer, T*>::value) {
            if (const auto rest = After(name)) {
                Found = MemberOf(FieldPointer(std::in_place_type<T*>, &value), *rest);
            }
        } else if constexpr (DescribedRecord<T>) {
            if (const auto rest = After(name)) {
                // For "Colors.Top" the outer finder matches Colors, and this one looks for "Top"
                // among the fields of that record.
                FieldFinder inner{*rest};
                value.Describe(inner);
                Found = inner.Found;
            }
        }
    }
    /// The rest of the path, if it starts with this field.
    [[nodiscard]] std::optional<std::string_view> After(std::string_view name) const;
};

// Looks only at references that are listed themselves, not at those inside lists or records.
struct HolderFinder {
    const Destructible* Target;
    std::string_view Found;

    template <class T>
    void operator()([[maybe_unused]] std::string_view name, [[maybe_unused]] T& value) {
        if constexpr (IsRef<T>) {
            // The first match wins. A dead reference has a null owner and so never matches a
            // target.
            Found = Found.empty() && value.Owner() == Target ? name : Found;
        }
    }
};

template <class T>
struct UnboundFinder {
    const T& Owner;
    std::vector<std::string_view> Found;

    template <class Value>
    void operator()([[maybe_unused]] std::string_view name, [[maybe_unused]] const Value& value) {
        if constexpr (IsRef<Value>) {
            // The address identifies the field: IsOptionalField compares it with those of the
            // fields named in KESTREL_OPTIONAL.
            if (!value && !IsOptional(&value)) {
                Found.push_back(name);
            }
        }
    }
    // For a class without KESTREL_OPTIONAL no reference is optional.
    [[nodiscard]] bool IsOptional([[maybe_unused]] const void* field) const {
        if constexpr (requires { Owner.IsOptionalField(field); }) {
            return Owner.IsOptionalField(field);
        } else {
            return false;
        }
    }
};

template <class T>
struct MethodCaller {
    T& Target;
    std::string_view Name;
    const Json* Argument;
    bool Found = false;

    template <class Result, class Class, class... Parameter>
    void operator()(std::string_view name, Result (Class::*method)(Parameter...)) {
        if (name != Name) {
            return;
        }
        Found = true;
        // A method without parameters also runs only when Argument is not null, though its value
        // is then not read.
        if (Argument) {
            (void)(Target.*method)(ReadArgument<std::remove_cvref_t<Parameter>>()...);
        }
    }

    // Returns a value even for a parameter that is a reference; the temporary lives until the
    // method has returned.
    template <class Value>
    Value ReadArgument() const {
        Value value{};
        JsonReader reader(ContentDialect, std::string(Name));
        // Object() throws DeadReferenceException if the component no longer has an object, so the
        // method is not called then.
        reader.TemplateObject = &Target.Object();
        reader.Locating([&] { reader.Read(*Argument, value); });
        return value;
    }
};

// The visitor is taken and returned by value, so the caller reads its result from what comes back.
// For a class without listed fields it returns as it came.
template <class T, class Visitor>
Visitor VisitFields(Component& component, Visitor visitor) {
    if constexpr (DescribedRecord<T>) {
        static_cast<T&>(component).Describe(visitor);
    }
    return visitor;
}

// An inherited method keeps the class that declares it in its pointer's type: &T::Update is a void
// (Component::*)() until T or a base between them overrides it. Naming the method this way is also
// why overrides must be public.
template <class Method>
constexpr bool Overrides = !std::is_same_v<Method, void (Component::*)()>;

} // namespace detail

template <class T>
struct JsonCodec<Ref<T>> {
    static void Read(JsonReader& reader, const Json& json, Ref<T>& value) {
        bool (*accepts)(Component&) = nullptr;
        if constexpr (!std::is_same_v<T, SceneObject>) {
            // T may be an interface, so a component is accepted by what it can be cast to at run
            // time.
            accepts = [](Component& component) { return dynamic_cast<T*>(&component) != nullptr; };
        }
        Destructible* target = detail::ResolveReference(reader, json, accepts, typeid(T));
        // If nothing was found, both pointers are null and the reference becomes empty.
        value = Ref<T>(dynamic_cast<T*>(target), target);
    }
};

template <class T>
const ComponentType& ComponentTypeOf() {
    static_assert(std::is_base_of_v<Component, T>, "Only assets and components can be named by content");
    static constexpr ComponentType Type{
        .Class = &typeid(T),
        .HasStart = detail::Overrides<decltype(&T::Start)>,
        .HasUpdate = detail::Overrides<decltype(&T::Update)>,
        .HasLateUpdate = detail::Overrides<decltype(&T::LateUpdate)>,
        .NeedsServices = TakesServices<T>,
        .Create = [](ComponentServices* services) -> std::shared_ptr<Component> {
            if constexpr (TakesServices<T>) {
                // Found by its argument's namespace: the container defines how a `Needs` list is met.
                if (services) {
                    return MakeComponent(std::type_identity<T>(), typename T::Dependencies(), *services);
                }
            }
            // This is compiled for every class, so one that takes services needs a default
            // constructor too, which leaves its ServiceRefs empty.
            return std::shared_ptr<Component>(static_cast<Component*>(new T()));
        },
        .Read =
            [](JsonReader& reader, const Json& json, [[maybe_unused]] Component& component) {
                if constexpr (DescribedRecord<T>) {
                    reader.Read(json, static_cast<T&>(component));
                } else {
                    reader.ReadFields(json, {});
                }
            },
        .Copy =
            [](Component& from, Component& to, const CopyMap& copies) {
                // The fields of the copy are visited, and each fetches its value from the
                // original.
                detail::VisitFields<T>(to, detail::FieldCopier{reinterpret_cast<const char*>(&from),
                                                               reinterpret_cast<const char*>(&to),
                                                               {copies}});
            },
        .FindField =
            [](Component& component, std::string_view path) {
                return detail::VisitFields<T>(component, detail::FieldFinder{path}).Found;
            },
        .FieldHolding =
            [](Component& component, const Destructible& target) {
                return detail::VisitFields<T>(component, detail::HolderFinder{&target}).Found;
            },
        .Unbound =
            [](Component& component) {
                return detail::VisitFields<T>(component, detail::UnboundFinder<T>{static_cast<T&>(component), {}})
                    .Found;
            },
        .Call =
            [](Component& component, std::string_view method, const Json* argument) {
                detail::MethodCaller<T> caller{static_cast<T&>(component), method, argument};
                // A class without KESTREL_METHODS has nothing to call, and the answer is false for
                // every name.
                if constexpr (requires { caller.Target.DescribeMethods(caller); }) {
                    caller.Target.DescribeMethods(caller);
                }
                return caller.Found;
            },
    };
    return Type;
}

} // namespace kestrel::engine
