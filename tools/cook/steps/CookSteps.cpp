/*
 * Makes the package from the sources, then loads the result to check it. The steps for each kind
 * of content claim their files first, and the last CopyFiles takes what is left over, so a new
 * step belongs before it. Portraits are drawn from cooked models, so CookModels must run ahead of
 * CookUi.
 */
#include "cook/steps/CookSteps.h"

#include "cook/boxes/CheckMysteryBoxes.h"
#include "cook/gamedata/CheckRewards.h"
#include "cook/gamedata/CookGamedata.h"
#include "cook/model/CookModels.h"
#include "cook/screens/CookScreens.h"
#include "cook/sound/CookSounds.h"
#include "cook/strings/CookStrings.h"
#include "cook/track/CookTrack.h"
#include "cook/ui/CookUi.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentCheck.h"
#include "engine/base/Application.h"

namespace kestrel::cook {
namespace {

void CopyFiles(Cook& cook, std::string_view from, std::string_view to) {
    for (const std::string& name : cook.Claim(from, "")) {
        cook.Try(name, [&] {
            if (name.ends_with(".json")) {
                (void)cook.Sources.RawDocument(name);
            }
            // With `package/` and an empty `to`, `package/a.txt` is written as `a.txt`.
            cook.Write(std::string(to) + name.substr(from.size()), cook.Sources.Bytes(name));
        });
    }
}

void CheckAssets(Cook& cook) {
    Assets& assets = PerGame<Assets>();
    std::vector<std::pair<std::string, std::shared_ptr<Asset>>> loaded;
    for (const std::string& name : assets.Files.Names()) {
        cook.Try(name, [&] {
            if (auto asset = ContentCheck::Load(assets, name)) {
                loaded.emplace_back(name, std::move(asset));
            }
        });
    }
    // The checks wait until each asset has had its turn to load; `loaded` keeps the assets alive
    // until then.
    for (const auto& [name, asset] : loaded) {
        cook.Try(name, [&] { asset->Check(); });
    }
}

} // namespace

void MakePackage(Cook& cook) {
    CookModels(cook);
    CookGamedata(cook);
    CookSounds(cook);
    CookStrings(cook);
    CookTrack(cook);
    CookUi(cook);
    CookScreens(cook);
    CopyFiles(cook, "settings/", "settings/");
    CopyFiles(cook, "package/", "");
    CopyFiles(cook, "", "content/");
    cook.Sweep();
}

void CheckPackage(Cook& cook) {
    PerGame<Application>().PackageFolder = cook.Package();
    // Mounted only now, when the files are written.
    PerGame<Assets>().Files.Mount(cook.Package() / "content");
    PerGame<Assets>().Checking = true;
    CheckAssets(cook);
    CheckRewards(cook);
    CheckMysteryBoxes(cook);
    CheckGamedataContent(cook);
    CheckTrack(cook);
}

} // namespace kestrel::cook
