#pragma once

#include "engine/tasks/Task.h"
#include "profile/settings/PlayerSettingsService.h"

#include <optional>

namespace kestrel::ui {

/// Writes the player's settings a moment after a change, so that a burst of taps writes once: each change cancels the
/// write that is still waiting and starts another. A waiting write still happens after its saver is gone.
class SettingsSaver {
public:
    static constexpr TimeSpan Wait = TimeSpan::FromMilliseconds(300);

    explicit SettingsSaver(std::shared_ptr<profile::PlayerSettingsService> service) : _service(std::move(service)) {}

    void Save();
    /// Writes at once what is still waiting.
    void Flush();
    [[nodiscard]] bool IsWaiting() const { return _pending && !_pending->IsDone(); }

private:
    std::shared_ptr<profile::PlayerSettingsService> _service;
    std::optional<CancellationSource> _source;
    std::optional<Task<>> _pending;
};

} // namespace kestrel::ui
