/*
 * Builds a game from its parts in place of its own entry point, so that a test can choose the
 * systems it runs. Launch makes the driver and the root bindings, Start adds services and systems
 * on top and sets them running, and Stop takes it all down. Launch begins with Stop, so one object
 * can play several games in turn.
 */
#include "play/support/ComposedGame.h"

#include "core/features/DebugSettings.h"
#include "engine/base/Files.h"
#include "net/content/CDN.h"
#include "net/content/ContentBundles.h"
#include "startup/Bootstrapping.h"
#include "startup/Services.h"
#include "startup/bootstrap/Bootstrapper.h"
#include "ui/library/UIView.h"

namespace kestrel {

startup::GameReferences ComposedGame::Launch(const drive::DriverOptions& options,
                                             const std::function<void(startup::Game&)>& prepare) {
    Stop();
    // The entry's object goes at once, before a frame is stepped here, so that the game's own
    // start does not run beside the one composed below.
    DestroyImmediate(Drive.emplace(options, prepare).Game().Entry().Object());
    _root = std::make_shared<startup::DefaultContext>();
    _context = std::make_shared<Context>(_root->Container());
    ui::UIViews::SetContext(*_context);
    PerGame<net::ContentBundles>().InternalIdTransformFunc = net::CDN::InternalIdTransformFunc;
    PerGame<net::ContentBundles>().Initialize();
    const startup::GameReferences references =
        Finish(startup::GameReferencesConfig::LoadReferences({"config/GameReferencesConfig"}));
    _root->InstallBindings(references);
    return references;
}

void ComposedGame::Start(const drive::DriverOptions& options,
                         const std::function<void(startup::GameSystemsBuilder&)>& configure,
                         const std::function<void(startup::Game&)>& prepare) {
    const startup::GameReferences references = Launch(options, prepare);
    startup::GameSystemsBuilder builder;
    configure(builder);
    const auto services = std::make_shared<startup::Services>();
    // The sequence is given the services object that the systems are built with next, so it has to
    // finish before Build.
    Finish(startup::Bootstrapper(Log::Null).Execute(
        startup::Bootstrapping::MakeDefaultSequence(Container(), services, references, builder.EnableDebugging), {}));
    const auto systems = builder.Build(Container(), services, references);
    Finish(systems->Initialize(run::GameState::None));
    Runner = run::GameSystemsRunner::Run(systems, Logs::Game());
}

void ComposedGame::Stop() {
    if (Runner) {
        // The systems are let go before the object that runs them, and both before the driver,
        // whose game they belong to.
        Runner->Systems.reset();
        DestroyImmediate(Runner->Object());
    }
    Runner = {};
    Drive.reset();
}

void WriteDebugFeatures(const SaveFolder& saves, const std::vector<std::pair<Feature, FeatureState>>& features) {
    DebugSettings debug;
    for (const auto& [feature, state] : features) {
        debug.FeatureSettings.emplace_back(FeatureSetting{feature, {}, state});
    }
    // Written into the save folder, so it has to be called before the game that should read it
    // starts.
    WriteFile(saves.Path() / "settings/debug_settings.json", ToJson(debug).Text());
}

} // namespace kestrel
