/*
 * Does the container's work on erased types, with type_index as the key and shared_ptr<void> as
 * the value; the header's templates add the types. AsSingle stores a binding through
 * CompleteBinding. Resolve tries the extra arguments, then the container itself, then the bindings
 * from here up through the parents, and InstanceOf builds what has no instance yet. _building
 * lists the types under construction, and _creationOrder fixes the order of release.
 */
#include "core/container/DiContainer.h"

#include <boost/core/demangle.hpp>

#include <algorithm>

namespace kestrel::core {
namespace {

std::string ShortName(std::type_index type) {
    const std::string name = boost::core::demangle(type.name());
    // The search starts at the first "<", so scopes within template arguments are left alone:
    // "a::Box<b::C>" gives "Box<b::C>".
    const size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

} // namespace

std::shared_ptr<void> ExtraArgument::As(Upcast upcast) const {
    void* base = _object ? upcast(_throwPointer, _object.get()) : nullptr;
    // Shares the object's ownership but points at the base, whose address can differ from the
    // object's own.
    return base ? std::shared_ptr<void>(_object, base) : nullptr;
}

void BindingStrategyBuilder::AsSingle() {
    _binding.Strategy = BindingStrategy::Single;
    _container.CompleteBinding(_binding);
}

void BindingStrategyBuilder::AsTransient() {
    throw engine::NotSupportedException("Transient bindings are not supported yet.");
}

void BindingStrategyBuilder::AsCached() {
    throw engine::NotSupportedException("Cached bindings are not supported yet.");
}

DiContainer::DiContainer(DiContainer* parent)
    : _parentContainer(parent), _parentOwner(parent ? parent->weak_from_this().lock() : nullptr) {}

DiContainer::~DiContainer() {
    // An instance may refer to those that were made before it.
    for (size_t index = _creationOrder.size(); index-- > 0;) {
        _creationOrder[index]->Instance.reset();
    }
}

std::shared_ptr<DiContainer> DiContainer::CreateSubContainer() {
    return std::make_shared<DiContainer>(this);
}

void DiContainer::CompleteBinding(BindingInfo binding) {
    const std::type_index type = binding.BindingType;
    if (type == typeid(DiContainer) || _bindings.contains(type)) {
        throw BindingAlreadyExistsException("Binding type already exists: " + ShortName(type));
    }
    // An unordered_map does not move its elements when it grows, so _creationOrder can hold
    // pointers to them.
    BindingInfo& stored = _bindings.emplace(type, std::move(binding)).first->second;
    if (stored.Instance) {
        _creationOrder.push_back(&stored);
    }
}

std::shared_ptr<void> DiContainer::Resolve(std::type_index type, ExtraArgument::Upcast upcast,
                                           const ExtraArguments& arguments) {
    for (const ExtraArgument& argument : arguments) {
        if (std::shared_ptr<void> match = argument.As(upcast)) {
            return match;
        }
    }
    if (type == typeid(DiContainer)) {
        return {std::shared_ptr<void>(), this};
    }
    for (DiContainer* container = this; container; container = container->_parentContainer) {
        if (const auto found = container->_bindings.find(type); found != container->_bindings.end()) {
            // The container that holds the binding builds it, so a child's bindings and the extra
            // arguments do not reach a shared instance.
            return container->InstanceOf(found->second);
        }
    }
    throw InvalidBindingException("No binding for: " + ShortName(type));
}

std::shared_ptr<void> DiContainer::InstanceOf(BindingInfo& binding) {
    if (binding.Instance) {
        return binding.Instance;
    }
    if (!binding.Build) {
        throw InvalidBindingException("No instance was given for: " + ShortName(binding.BindingType));
    }
    // A binding sees only its own container and the parents, so a cycle always lies within one container.
    if (auto link = std::ranges::find(_building, binding.BindingType); link != _building.end()) {
        // Starts at the repeated type and leaves out what led to it: A needing B, B needing C and
        // C needing B reads "B -> C -> B".
        std::string cycle;
        for (; link != _building.end(); ++link) {
            cycle += ShortName(*link) + " -> ";
        }
        throw InvalidBindingException("Dependency cycle: " + cycle + ShortName(binding.BindingType));
    }

    _building.push_back(binding.BindingType);
    try {
        binding.Instance = binding.Build(*this);
    } catch (...) {
        // Without this, the next attempt after a failed build would be reported as a cycle.
        _building.pop_back();
        throw;
    }
    _building.pop_back();
    // Added after the build, so the dependencies built during it come earlier in the list and are
    // released later.
    _creationOrder.push_back(&binding);
    return binding.Instance;
}

} // namespace kestrel::core
