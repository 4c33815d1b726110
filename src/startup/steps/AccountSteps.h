#pragma once

#include "core/container/DiContainer.h"
#include "startup/bootstrap/BootstrapStep.h"

namespace kestrel::startup {

/// Confirms the stored user or registers one. A backend that is out of reach is no failure.
class AuthServiceBootstrapper final : public IBootstrapExecutable {
public:
    explicit AuthServiceBootstrapper(DiContainer& container) : _container(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _container;
};

class CloudsaveServiceBootstrapper final : public IBootstrapExecutable {
public:
    explicit CloudsaveServiceBootstrapper(DiContainer& container) : _container(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _container;
};

/// Does nothing while the mailbox is switched off.
class MailboxServiceBootstrapper final : public IBootstrapExecutable {
public:
    explicit MailboxServiceBootstrapper(DiContainer& container) : _container(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _container;
};

/// Does nothing while social login is switched off; otherwise it waits for the player's answer on consent.
class SocialAuthBootstrapper final : public IBootstrapExecutable {
public:
    explicit SocialAuthBootstrapper(DiContainer& container) : _container(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _container;
};

} // namespace kestrel::startup
