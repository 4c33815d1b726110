/*
 * Lists one reading of the game data's details as text fields, and adds the encryption switch,
 * which comes from the pylon settings and not from those details.
 */
#include "debug/panels/info/DebugPanelGamedata.h"

#include "core/settings/Settings.h"
#include "engine/base/Enum.h"
#include "net/pylon/DefaultPylonSettings.h"

namespace kestrel::debug {

void DebugPanelGamedata::BuildPanel(IDebugMenuBuilder& root) {
    // Read once into a local, so the four rows filled from it agree.
    const gamedata::Details details = _gamedataService->Details();
    const std::shared_ptr<IDebugMenuBuilder> group = root.Group();
    group->Header("GAMEDATA");
    group->Field("ORIGIN", EnumName(details.Origin));
    group->Field("VERSION", details.Version);
    group->Field("KEY", details.Key);
    group->Field("EXPERIMENT", details.Experiment.ToString());
    group->Field("ENCRYPTED", Settings::Fetch<net::DefaultPylonSettings>()->UseEncryption ? "True" : "False");
}

} // namespace kestrel::debug
