#pragma once

#include "core/logging/Log.h"
#include "engine/base/TypeName.h"
#include "engine/tasks/Task.h"

#include <any>

namespace kestrel::startup {

/// What the steps of one start-up share. Copies see the same values; any thread may use them.
class BootstrapContext {
public:
    BootstrapContext(core::Log logger, CancellationToken token)
        : _logger(std::move(logger)), _token(std::move(token)) {}

    [[nodiscard]] const core::Log& Log() const { return _logger; }
    /// Cancelled with the whole start-up, and when a step beside this one fails.
    [[nodiscard]] const CancellationToken& Token() const { return _token; }
    [[nodiscard]] BootstrapContext WithCancellationToken(CancellationToken token) const;

    /// The type must match exactly.
    template <class T>
    [[nodiscard]] bool Has(const std::string& key) const {
        return Find(key).type() == typeid(T);
    }
    /// Throws KeyNotFoundException.
    template <class T>
    [[nodiscard]] T Get(const std::string& key) const {
        return std::any_cast<T>(Require(key, typeid(T)));
    }
    template <class T>
    void Set(const std::string& key, T value) const {
        const std::lock_guard lock(_values->Mutex);
        _values->ByKey[key] = std::move(value);
    }

private:
    struct Values {
        std::mutex Mutex;
        std::map<std::string, std::any> ByKey;
    };
    [[nodiscard]] std::any Find(const std::string& key) const;
    [[nodiscard]] std::any Require(const std::string& key, const std::type_info& type) const;

    core::Log _logger;
    CancellationToken _token;
    std::shared_ptr<Values> _values = std::make_shared<Values>();
};

/// One step of a start-up. It fails by throwing or through its task, and lives until that task has ended.
class IBootstrapExecutable {
public:
    virtual ~IBootstrapExecutable() = default;
    virtual Task<> Execute(BootstrapContext context) = 0;
};

} // namespace kestrel::startup
