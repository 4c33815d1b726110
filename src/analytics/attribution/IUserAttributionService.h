#pragma once

#include <string>

namespace kestrel::analytics {

class IUserAttributionService {
public:
    virtual ~IUserAttributionService() = default;

    virtual void Init() = 0;
    [[nodiscard]] virtual std::string GetUninstallToken() const = 0;
    /// The push token by which an uninstall is noticed. One set before Init is kept, but never handed on.
    virtual void SetUninstallToken(const std::string& uninstallToken) = 0;
};

class NullUserAttributionService : public IUserAttributionService {
public:
    void Init() override {}
    [[nodiscard]] std::string GetUninstallToken() const override { return {}; }
    void SetUninstallToken(const std::string&) override {}
};

} // namespace kestrel::analytics
