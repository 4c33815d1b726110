// Served content bundles: any bytes as one file of a district's bundle, beside a file that the game plays. Whatever the
// file holds, the bundle is refused or laid over the package, and in the same process the game reaches home and plays
// a run. An input is the name of the file on its first line, then the file's bytes; the seeds hold one file of each
// kind that a bundle carries (sprites, templates, models, clips, sounds, documents).
#include "FuzzFaults.h"
#include "engine/assets/Assets.h"
#include "play/support/Play.h"
#include "run/track/themes/Districts.h"
#include "standins/server/StandInServices.h"
#include "startup/Entrypoint.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\n');
    if (end == 0 || end == std::string_view::npos) {
        return 0;
    }
    const std::string name(input.substr(0, end));
    const std::string bytes(input.substr(end + 1));
    const SaveFolder saves;
    saves.WriteVeteran();
    try {
        Play game(Play::Online(saves), [&](startup::Game& started) {
            const auto district = PerGame<Assets>().Load<run::DistrictConfig>("track/districts/Brooklyn");
            started.BuiltinServices()->Content.OfferBundle("city", district->BundleLabel,
                                                           {{"track/Greeting.txt", "downloaded"}, {name, bytes}});
        });
        game.Reach("ScreenDialogue");
        game.Press("buttonContinue");
        game.StartRun();
    } catch (const std::exception& error) {
        fuzz::Fault("The game did not play beside the bundle", error.what());
    }
    return 0;
}
