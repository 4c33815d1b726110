#pragma once

#include "run/effects/VfxThemeConfig.h"

#include <map>

namespace kestrel::run {

class VfxEventListener;
class VfxHandler;

/// On a character that shows effects.
struct VfxComponent {
    Ref<VfxEventListener> EventListener;
    DataTag ThemeConfigTag;
    std::shared_ptr<VfxThemeConfig> ThemeConfig;              ///< Found on first use.
    std::map<DataTag, Ref<VfxHandler>> EventInstancesByEvent; ///< Each is made once and played again and again.
    std::map<DataTag, int> EventStartedTimes;                 ///< Plays less counted stops.
};

} // namespace kestrel::run
