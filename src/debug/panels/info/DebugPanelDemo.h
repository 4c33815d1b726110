#pragma once

#include "core/logging/Log.h"
#include "debug/menu/IDebugMenuBuilder.h"

namespace kestrel::debug {

/// Every kind of item of the kit, for trying the kit out; no menu makes it. What its items do is logged.
class DebugPanelDemo final : public IDebugPanel, public IDebugPanelUpdatable, public IDebugPanelDestroyable {
public:
    explicit DebugPanelDemo(const Log* log = nullptr) : _log(log ? *log : Log::Null) {}

    void BuildPanel(IDebugMenuBuilder& root) override;
    /// Shows the time since the start while "UPDATE TIME" is on.
    void UpdatePanel() override;
    void DestroyPanel() override;

private:
    Log _log;
    Ref<IDebugField> _fieldTime;
    Ref<IDebugToggle> _toggleUpdate;
};

} // namespace kestrel::debug
