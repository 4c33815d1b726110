#pragma once

#include "core/container/DiContainer.h"
#include "startup/bootstrap/BootstrapStep.h"
#include "ui/library/UILayouts.h"

// The questions of a first start, in the order in which they are asked. Whoever has answered is not asked again, and a
// player under 16 is recorded as refusing. A screen that cannot be loaded is one line, and its question stays
// unanswered: start-up goes on as without the answer, and asks again at the next start. Any other failure of a question
// is logged, and start-up goes on.

namespace kestrel::startup {

class ConsentBootstrapper : public IBootstrapExecutable {
public:
    ConsentBootstrapper(ui::UIScreenReference reference, DiContainer& container)
        : _reference(std::move(reference)), _diContainer(container) {}

protected:
    /// Waits for the flow, logs its failure, and empties the popup view either way.
    static Task<> Guarded(Task<> flow, std::string flowName, Log log);

    ui::UIScreenReference _reference;
    DiContainer& _diContainer;
};

class ConsentAgeBootstrapper final : public ConsentBootstrapper {
public:
    using ConsentBootstrapper::ConsentBootstrapper;
    Task<> Execute(BootstrapContext context) override;

private:
    Task<> Ask();
};

/// Shows the notice on data handling, whose answer is not stored. Also binds the service that deletes personal data.
class ConsentDataBootstrapper final : public ConsentBootstrapper {
public:
    using ConsentBootstrapper::ConsentBootstrapper;
    Task<> Execute(BootstrapContext context) override;

private:
    Task<> Ask(CancellationToken token);
};

class ConsentPersonalizedAdsBootstrapper final : public ConsentBootstrapper {
public:
    using ConsentBootstrapper::ConsentBootstrapper;
    Task<> Execute(BootstrapContext context) override;

private:
    Task<> Ask(CancellationToken token);
};

/// Answers as an adult who agrees, without any screen; for automated scenarios.
class TestlabConsentBootstrapper final : public IBootstrapExecutable {
public:
    explicit TestlabConsentBootstrapper(DiContainer& container) : _diContainer(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _diContainer;
};

} // namespace kestrel::startup
