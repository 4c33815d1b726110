/*
 * Puts off each settings write in a cancellable task: a later save cancels the wait and starts
 * anew, while a flush cancels it and writes at once.
 */
#include "ui/screens/settings/SettingsSaver.h"

namespace kestrel::ui {
namespace {

Task<> WriteAfterWait(std::shared_ptr<profile::PlayerSettingsService> service, CancellationToken ct) {
    try {
        co_await Delay(SettingsSaver::Wait, ct);
    } catch (const OperationCanceledException&) {
        // A later change took its place.
        co_return;
    }
    co_await service->WriteIfDirtyAsync(ct);
}

} // namespace

void SettingsSaver::Flush() {
    if (_source && IsWaiting()) {
        _source->Cancel();
        _service->WriteIfDirtyAsync({}).Forget();
    }
}

void SettingsSaver::Save() {
    if (_source && IsWaiting()) {
        _source->Cancel();
    }
    _source.emplace();
    // The task holds its own shared pointer, which keeps the service alive.
    _pending = WriteAfterWait(_service, _source->Token());
    _pending->Forget();
}

} // namespace kestrel::ui
