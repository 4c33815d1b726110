#pragma once

#include "core/features/DebugSettings.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "run/flow/SharedData.h"

namespace kestrel::debug {

template <class T>
using DebugSwitch = core::DebugSetting<T> core::DebugSettings::*;

/// A toggle over one debug switch. It reads the switch of the settings in force when it is built, and each change
/// stores the new value in the settings in force then, which a reset may have replaced.
inline Ref<IDebugToggle> AddSwitch(IDebugMenuBuilder& builder, std::string_view label, run::SharedData& shared,
                                   DebugSwitch<bool> setting) {
    return builder.Toggle(label, [&shared, setting](IDebugToggle& toggle) {
        toggle.SetToggled((*shared.Debug).*setting);
        toggle.onChange().Bind([&shared, setting](bool on) {
            (*shared.Debug).*setting = on;
            return static_cast<bool>((*shared.Debug).*setting);
        });
    });
}

} // namespace kestrel::debug
