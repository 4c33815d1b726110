#pragma once

#include "core/events/EventComponent.h"
#include "engine/ecs/Ecs.h"
#include "gamedata/DataTag.h"
#include "ui/library/UIScreen.h"

#include <map>

namespace kestrel::ui {

/// The screens outside the layouts that events may show or hide; their systems enter and remove them.
/// One entity of the default world has it, together with an `EventComponent<UIScreenEvent>`.
struct UIComponent {
    std::map<DataTag, Ref<UIScreen>> DatatagToScreen;
};

struct UIScreenEvent {
    DataTag ScreenTag;
    bool ActivateImmideatly = false; ///< Without it the event does nothing.
    bool Open = false;
};

/// Shows and hides the screens of the `UIComponent` as its events ask.
class UISystem final : public IEcsInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;
};

} // namespace kestrel::ui
