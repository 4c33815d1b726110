/*
 * Short start-up steps for build details, frame rate, debug settings and the timer service. None
 * of them waits for anything: each does its work during the call and returns a completed task.
 */
#include "startup/steps/PlatformBootstrappers.h"

#include "core/build/BuildDetails.h"
#include "core/settings/Settings.h"
#include "engine/base/Application.h"
#include "profile/timers/TimerService.h"
#include "startup/Services.h"

namespace kestrel::startup {

Task<> BuildBootstrapper::Execute(BootstrapContext context) {
    _container.RegisterFromInstance<BuildDetails>(BuildDetailsReader::Read(context.Log()));
    return CompletedTask();
}

Task<> FramerateBootstrapper::Execute(BootstrapContext) {
    PerGame<Application>().TargetFrameRate = _targetFramerate;
    return CompletedTask();
}

Task<> DebugBootstrapper::Execute(BootstrapContext) {
    if (!_enableDebugging) {
        // Binds a null pointer, so the type has a binding without debugging too, and whoever
        // resolves it must allow for null.
        _container.RegisterFromInstance<DebugSettings>(std::shared_ptr<DebugSettings>());
        return CompletedTask();
    }
    const auto files = SettingsWriterFiles::Personal();
    // The same files object writes and is the sole reader, so a later start reads back what was
    // saved here.
    const auto manager = std::make_shared<SettingsManager>(files, std::vector<std::shared_ptr<ISettingsReader>>{files});
    _services->Debug = manager->Fetch<DebugSettings>();
    _container.RegisterFromInstance<DebugSettings>(_services->Debug);
    // The handler outlives this step, so it shares ownership of the manager and the services.
    PerGame<Application>().FocusChanged.Add([manager, services = _services](bool focused) {
        if (!focused) {
            manager->Save(*services->Debug);
        }
    });
    return CompletedTask();
}

Task<> TimerServiceBootstrapper::Execute(BootstrapContext) {
    _container.Register<profile::ITimerService>().To<profile::TimerService>().AsSingle();
    return CompletedTask();
}

} // namespace kestrel::startup
