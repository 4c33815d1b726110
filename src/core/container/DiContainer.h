#pragma once

#include "engine/base/Exception.h"
#include "engine/scene/ComponentServices.h"

#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The dependency container: one shared instance per bound type, built on first use. A container without a binding asks
// its parent. Main thread only.
//
//   class LevelService : public ILevelService {
//   public:
//       using Dependencies = Needs<IProfileService&, std::shared_ptr<LevelConfig>>;   // the constructor's parameters
//       LevelService(IProfileService& profile, std::shared_ptr<LevelConfig> config);
//   };
//
//   container.Register<ILevelService>().To<LevelService>().AsSingle();
//   container.Register<IWallet>().To<Wallet, IProfileService&>().AsSingle();           // or list the parameters here
//   container.RegisterFromInstance<LevelConfig>(config);
//   container.Get<ILevelService>().AddExperience(5);
//
// A parameter may be `T&`, `T*`, `std::shared_ptr<T>` or, for a copy, `T`; each asks for the binding of T. Instances
// live as long as their container, which releases them last to first. Everything that the container builds takes its
// services through its constructor, systems and services as much as the components of a screen (`ContainerServices`
// below); nothing is filled in afterwards.

namespace kestrel::core {

class DiContainer;

class BindingAlreadyExistsException : public engine::Exception {
public:
    using Exception::Exception;
};

/// A type without a binding, or bindings that need each other.
class InvalidBindingException : public engine::Exception {
public:
    using Exception::Exception;
};

/// The parameter types of a constructor, in order.
template <class... Parameters>
struct Needs {};

/// An object offered to a resolution before any binding. It matches its own type and each of its public bases.
class ExtraArgument {
public:
    template <class T>
    ExtraArgument(std::shared_ptr<T> object) : _object(std::move(object)), _throwPointer(&ThrowPointer<T>) {}
    /// Not owned: the object must outlive whatever receives it.
    template <class T>
    ExtraArgument(T* object) : ExtraArgument(std::shared_ptr<T>(std::shared_ptr<void>(), object)) {}
    /// A copy of a value record.
    template <class T>
    static ExtraArgument Of(T value) {
        return std::make_shared<T>(std::move(value));
    }

    using Thrower = void (*)(void*);
    using Upcast = void* (*)(Thrower, void*);

    [[nodiscard]] std::shared_ptr<void> As(Upcast upcast) const;

    // A catch clause is the one place where the language converts a pointer of an erased type to its bases.
    template <class T>
    static void* CatchPointer(Thrower thrower, void* object) {
        try {
            thrower(object);
        } catch (T* base) {
            return base;
        } catch (void*) {
        }
        return nullptr;
    }

private:
    template <class T>
    static void ThrowPointer(void* object) {
        throw static_cast<T*>(object);
    }

    std::shared_ptr<void> _object;
    Thrower _throwPointer;
};

using ExtraArguments = std::vector<ExtraArgument>;

enum class BindingStrategy : uint8_t { Single, Transient, Cached };

struct BindingInfo {
    std::type_index BindingType;
    /// Builds the object from the container that holds the binding; used when no instance was given.
    std::shared_ptr<void> (*Build)(DiContainer&) = nullptr;
    std::shared_ptr<void> Instance;
    BindingStrategy Strategy = BindingStrategy::Single;
};

class [[nodiscard]] BindingStrategyBuilder {
public:
    BindingStrategyBuilder(DiContainer& container, BindingInfo binding)
        : _container(container), _binding(std::move(binding)) {}

    void AsSingle();
    /// Not supported: both throw.
    void AsTransient();
    void AsCached();

private:
    DiContainer& _container;
    BindingInfo _binding;
};

template <class T>
class ObjectTypeBuilder;

class DiContainer : public std::enable_shared_from_this<DiContainer> {
public:
    DiContainer() = default;
    /// Keeps `parent` alive if a `shared_ptr` owns it.
    explicit DiContainer(DiContainer* parent);
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;
    ~DiContainer();

    [[nodiscard]] std::shared_ptr<DiContainer> CreateSubContainer();
    [[nodiscard]] DiContainer* GetParentContainer() const { return _parentContainer; }

    template <class T>
    [[nodiscard]] ObjectTypeBuilder<T> Register() {
        return ObjectTypeBuilder<T>(*this);
    }
    /// `instance` is a `shared_ptr`, a pointer to something that outlives the container, or a value to copy.
    template <class T, class Instance>
    void RegisterFromInstance(Instance instance) {
        Register<T>().FromInstance(std::move(instance)).AsSingle();
    }
    /// Throws BindingAlreadyExistsException when this container (not a parent) already binds the type.
    void CompleteBinding(BindingInfo binding);

    /// Throws InvalidBindingException. `DiContainer` resolves to this container, through a pointer that does not own
    /// it.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Resolve(const ExtraArguments& arguments = {}) {
        return std::static_pointer_cast<T>(Resolve(typeid(T), &ExtraArgument::CatchPointer<T>, arguments));
    }
    template <class T>
    [[nodiscard]] T& Get() {
        return *Resolve<T>();
    }

    /// Builds a T that is bound nowhere. `Parameters` stand in for the type's own `Dependencies`.
    template <class T, class... Parameters>
    [[nodiscard]] std::shared_ptr<T> Instantiate(const ExtraArguments& arguments = {});

private:
    std::shared_ptr<void> Resolve(std::type_index type, ExtraArgument::Upcast upcast, const ExtraArguments& arguments);
    std::shared_ptr<void> InstanceOf(BindingInfo& binding);

    DiContainer* _parentContainer = nullptr;
    std::shared_ptr<DiContainer> _parentOwner;
    std::unordered_map<std::type_index, BindingInfo> _bindings;
    std::vector<BindingInfo*> _creationOrder;
    std::vector<std::type_index> _building;
};

/// Resolves a constructor's parameters from one container and one list of extra arguments.
class Injector {
public:
    Injector(DiContainer& container, const ExtraArguments& arguments) : _container(container), _arguments(arguments) {}

    /// The value for a parameter of type P.
    template <class P>
    decltype(auto) Take() {
        using Plain = std::remove_cvref_t<P>;
        if constexpr (requires { typename Plain::weak_type; }) {
            return Plain(_container.Resolve<std::remove_const_t<typename Plain::element_type>>(_arguments));
        } else if constexpr (std::is_pointer_v<Plain>) {
            return _container.Resolve<std::remove_const_t<std::remove_pointer_t<Plain>>>(_arguments).get();
        } else {
            return *_container.Resolve<Plain>(_arguments);
        }
    }

    template <class T, class... Parameters>
    std::shared_ptr<T> Construct(Needs<Parameters...>) {
        // Braces make the parameters resolve from left to right.
        std::tuple<decltype(Take<Parameters>())...> values{Take<Parameters>()...};
        return std::apply([](auto&... value) { return std::make_shared<T>(value...); }, values);
    }

private:
    DiContainer& _container;
    const ExtraArguments& _arguments;
};

template <class T>
class [[nodiscard]] ObjectTypeBuilder {
public:
    explicit ObjectTypeBuilder(DiContainer& container) : _container(container) {}

    /// The object is built at the first resolution. `Parameters` stand in for the type's own `Dependencies`.
    template <class Implementation, class... Parameters>
    BindingStrategyBuilder To() {
        return {_container, {typeid(T), &Build<Implementation, Parameters...>, nullptr}};
    }

    /// An empty pointer makes this a `To` binding, as far as the type can be built.
    template <class Implementation>
    BindingStrategyBuilder FromInstance(std::shared_ptr<Implementation> instance) {
        BindingInfo binding{typeid(T), nullptr, std::const_pointer_cast<T>(std::shared_ptr<const T>(instance))};
        if constexpr (!std::is_const_v<Implementation> && (std::is_default_constructible_v<Implementation> ||
                                                           requires { typename Implementation::Dependencies; })) {
            binding.Build = &Build<Implementation>;
        }
        return {_container, std::move(binding)};
    }
    /// Not owned: the object must outlive the container.
    template <class Implementation>
    BindingStrategyBuilder FromInstance(Implementation* instance) {
        return {_container, {typeid(T), nullptr, std::shared_ptr<T>(std::shared_ptr<void>(), instance)}};
    }
    template <class Value>
    BindingStrategyBuilder FromInstance(Value value) {
        return {_container, {typeid(T), nullptr, std::shared_ptr<T>(std::make_shared<Value>(std::move(value)))}};
    }

private:
    template <class Implementation, class... Parameters>
    static std::shared_ptr<void> Build(DiContainer& container) {
        return std::shared_ptr<T>(container.Instantiate<Implementation, Parameters...>());
    }

    DiContainer& _container;
};

template <class T, class... Parameters>
std::shared_ptr<T> DiContainer::Instantiate(const ExtraArguments& arguments) {
    Injector injector(*this, arguments);
    if constexpr (sizeof...(Parameters) == 0 && requires { typename T::Dependencies; }) {
        return injector.Construct<T>(typename T::Dependencies());
    } else {
        return injector.Construct<T>(Needs<Parameters...>());
    }
}

/// Builds the components of a copy through a container, each as its class's `Dependencies` ask, so that a component
/// has its services from its constructor's first line:
///
///     class LevelLabel : public Component {
///     public:
///         using Dependencies = Needs<ILevelService&>;
///         explicit LevelLabel(ILevelService& levels) : _levels(levels) {}
///         LevelLabel() = default;                          // the pattern in a template, which is only copied
///     private:
///         ServiceRef<ILevelService> _levels;               // throws if the pattern's is used
///     };
///
///     ContainerServices services(container);
///     Instantiate(LoadTemplate("LevelLabel"), parent, &services);
///
/// The arguments are offered before any binding, to every component of the copy.
class ContainerServices : public engine::ComponentServices {
public:
    explicit ContainerServices(DiContainer& container, ExtraArguments arguments = {})
        : _container(container), _arguments(std::move(arguments)) {}
    virtual ~ContainerServices() = default;

    [[nodiscard]] DiContainer& Container() const { return _container; }
    [[nodiscard]] ExtraArguments& Arguments() { return _arguments; }

private:
    DiContainer& _container;
    ExtraArguments _arguments;
};

/// How the scene builds a component whose class takes services; found through the namespace of `Needs`.
template <class T, class... Parameters>
std::shared_ptr<T> MakeComponent(std::type_identity<T>, Needs<Parameters...>, engine::ComponentServices& services) {
    auto& own = dynamic_cast<ContainerServices&>(services);
    return own.Container().Instantiate<T>(own.Arguments());
}

/// The owner of a container.
class IContext {
public:
    [[nodiscard]] virtual DiContainer& Container() const = 0;

protected:
    ~IContext() = default;
};

class Context : public IContext {
public:
    /// With a new root container.
    Context() : _container(std::make_shared<DiContainer>()) {}
    /// With a child of `parent`.
    explicit Context(DiContainer& parent) : _container(parent.CreateSubContainer()) {}
    virtual ~Context() = default;

    DiContainer& Container() const override { return *_container; }

private:
    std::shared_ptr<DiContainer> _container;
};

} // namespace kestrel::core
