#pragma once

#include "ads/library/AdSystemConstants.h"
#include "core/logging/Log.h"

#include <functional>
#include <typeindex>
#include <vector>

namespace kestrel::ads {

class AdUserData;

class IInstanceValidator {
public:
    virtual ~IInstanceValidator() = default;
    /// Whether the object may serve in this build.
    [[nodiscard]] virtual bool IsValidInstance() const = 0;
};

class IAdapterOnPreInit {
public:
    virtual ~IAdapterOnPreInit() = default;
    virtual void OnPreInit(const AdUserData& userData) = 0;
};

class IAdapterOnPostInit {
public:
    virtual ~IAdapterOnPostInit() = default;
    virtual void OnPostInit(const AdUserData& userData) = 0;
};

/// The providers, request services and adapter hooks compiled into the game: `PerGame<AdClassRegistry>()`.
/// Only classes whose full name begins with the ad library's prefix are found.
class AdClassRegistry {
public:
    template <class Base>
    struct Found {
        std::string FullName;
        std::function<std::shared_ptr<Base>(const Log&)> Create;
    };

    /// `Class` is made from the log when it takes one, and from nothing otherwise.
    template <class Base, std::derived_from<Base> Class>
    void Add(std::string fullName) {
        _entries.push_back({typeid(Base), std::move(fullName), [](const Log& logger) -> std::shared_ptr<void> {
                                if constexpr (std::constructible_from<Class, const Log&>) {
                                    return std::shared_ptr<Base>(std::make_shared<Class>(logger));
                                } else {
                                    return std::shared_ptr<Base>(std::make_shared<Class>());
                                }
                            }});
    }

    /// In the order in which they were added.
    template <class Base>
    [[nodiscard]] std::vector<Found<Base>> ClassesOf() const {
        std::vector<Found<Base>> found;
        for (const Entry& entry : _entries) {
            if (entry.Base == typeid(Base) && entry.FullName.starts_with(AdSystemConstants::AdSystemAssemblyPrefix)) {
                found.push_back({entry.FullName, [create = entry.Create](const Log& logger) {
                                     return std::static_pointer_cast<Base>(create(logger));
                                 }});
            }
        }
        return found;
    }

    /// The one valid instance; null, with errors logged, when there is none or more than one.
    template <std::derived_from<IInstanceValidator> Base>
    [[nodiscard]] std::shared_ptr<Base> FindValidInstance(const Log& logger) const {
        std::shared_ptr<Base> valid;
        std::vector<std::string> validNames;
        for (const auto& [name, create] : ClassesOf<Base>()) {
            try {
                if (auto instance = create(logger); instance->IsValidInstance()) {
                    valid = std::move(instance);
                    validNames.push_back(name);
                }
            } catch (const std::exception& error) {
                logger.ErrorFormat("Exception while creating instance of type {0}. {1}", name, error);
            }
        }
        return IsExactlyOne(validNames, logger) ? valid : nullptr;
    }

private:
    struct Entry {
        std::type_index Base;
        std::string FullName;
        std::function<std::shared_ptr<void>(const Log&)> Create;
    };

    static bool IsExactlyOne(const std::vector<std::string>& validNames, const Log& logger) {
        if (validNames.empty()) {
            logger.Error("Could not find any valid provider!");
        } else if (validNames.size() > 1) {
            logger.Error("We found multiple valid providers. This should not happen. The found types are:");
            for (const std::string& name : validNames) {
                logger.Error(name);
            }
        }
        return validNames.size() == 1;
    }

    std::vector<Entry> _entries;
};

} // namespace kestrel::ads
