/*
 * Drives the life of one stats screen from load to unload. Load hands it a copy of the renderers.
 * Run then shows or hides it by the debug settings and, on a countdown, passes it the world, the
 * shared record and the enabled flags to draw from. Until the screen has arrived, Run does
 * nothing.
 */
#include "debug/systems/overlays/DebugStatsSystem.h"

#include "ui/library/UIView.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

namespace kestrel::debug {
namespace {

/// Every statistic's flag.
unsigned AllStats() {
    unsigned all = 0;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<core::DebugStatId>>(
        [&](auto flag) { all |= static_cast<unsigned>(flag.value); });
    return all;
}

} // namespace

Task<> DebugStatsSystem::Load(EcsSystems&) {
    _screen = co_await ui::UIViews::Get(ui::Views::Debug)
                  .TryLoad<ScreenDebugStats>(AssetRef{std::string(Template)}, [this](ScreenDebugStats& screen) {
                      screen.SetPlacement(StatPlacement::Kind::LowerLeft);
                      screen.Initialize(_renderers);
                  });
}

void DebugStatsSystem::Run(EcsSystems& systems) {
    if (!_screen) {
        return;
    }
    const core::DebugSettings& debug = *_shared->Debug;
    const core::DebugStatId enabled = debug.StatsEnabled;
    // Bits that no enumerator declares do not count, so a setting with only such bits keeps the
    // screen hidden.
    const bool shown = debug.ShowStats && (static_cast<unsigned>(enabled) & AllStats()) != 0;
    if (_screen->Active() != shown) {
        _screen->SetActive(shown);
    }
    if (!shown) {
        return;
    }
    // The countdown starts at 0, so the first shown frame draws at once; it stands still while
    // hidden.
    _remaining -= _shared->Time.DeltaUnscaled;
    if (_remaining > 0) {
        return;
    }
    // What is left over of a long frame is dropped: the next redraw comes a whole interval later.
    _remaining = UpdateInterval;
    _screen->Render(systems.World(), *_shared, enabled);
}

void DebugStatsSystem::Destroy(EcsSystems&) {
    if (_screen) {
        ui::UIViews::Unload(_screen);
    }
}

} // namespace kestrel::debug
