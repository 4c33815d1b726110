/*
 * Keeps one localization system and its listeners per game, and answers the static calls from
 * them. Questions about texts go through Current(), which first lets the system read a changed
 * table again; the listeners hear of that in the late update, while LoadAsync tells them as soon
 * as its load has ended. Until Initialize runs, a null system answers.
 */
#include "ui/localization/Localization.h"

#include "engine/base/FrameLoop.h"
#include "engine/base/Runtime.h"

#include <algorithm>

namespace kestrel::ui {
namespace {

class NullLocalizationSystem final : public ILocalizationSystem {
public:
    const ITranslationProvider& TranslationProvider() const override { return _translationProvider; }
    std::optional<std::vector<Culture>> GetCultures() override { return std::vector<Culture>(); }
    // The error travels in the task instead of being thrown here, so it reaches the caller where
    // the load is awaited.
    Task<> LoadAsync(std::optional<Culture>, CancellationToken) override {
        return TaskFromException(NotSupportedException("NullLocalizationSystem"));
    }

private:
    NullTranslationProvider _translationProvider;
};

struct LocalizationState {
    bool Initialized = false;
    std::shared_ptr<ILocalizationSystem> System = std::make_shared<NullLocalizationSystem>();
    /// An unregistered listener leaves a hole until the next registration outside a notification.
    std::vector<ILocalizationListener*> Listeners;
    // A count and not a flag, because a listener may set off another notification. Above zero,
    // Listeners is being walked by index and must not be compacted.
    int Notifications = 0;
    /// The table was read again where a text was asked for; the listeners are told at the end of the frame.
    bool Reread = false;
    Subscription Following;
};

LocalizationState& State() {
    return PerGame<LocalizationState>();
}

/// The system, its table of the content as it lies now.
ILocalizationSystem& Current() {
    LocalizationState& state = State();
    if (state.Initialized && state.System->FollowContent()) {
        // Only noted, because telling the listeners here would call them in the middle of
        // somebody's request for a text.
        state.Reread = true;
    }
    return *state.System;
}

void NotifyListeners() {
    LocalizationState& state = State();
    ++state.Notifications;
    // Walks by index and reads the size each time, since a listener may register another one and
    // make the vector reallocate. One added during the walk is told in the same pass.
    for (size_t index = 0; index < state.Listeners.size(); ++index) {
        try {
            if (state.Listeners[index]) {
                state.Listeners[index]->OnLocalizationChanged();
            }
        } catch (const DeadReferenceException&) {
            state.Listeners[index] = nullptr;
        } catch (const std::exception&) {
            // One faulty label must not keep the others in the old language.
        }
    }
    --state.Notifications;
}

} // namespace

void Localization::Initialize(std::shared_ptr<ILocalizationSystem> system) {
    if (State().Initialized) {
        throw InvalidOperationException("Localization has already been initialized");
    }
    if (!IsMainThread()) {
        throw InvalidOperationException("Localization must be initialized on the main thread");
    }
    State().System = std::move(system);
    State().Initialized = true;
    State().Following = PerGame<FrameLoop>().On(FramePhase::LateUpdate, [] {
        LocalizationState& state = State();
        if (state.System->FollowContent() || std::exchange(state.Reread, false)) {
            // When FollowContent gives true, the exchange above is skipped, so the mark is cleared
            // here too; otherwise the same change would be told again in the next frame. It is
            // cleared before the listeners run, so a reread that they cause is still told later.
            state.Reread = false;
            NotifyListeners();
        }
    });
}

bool Localization::IsInitialized() {
    return State().Initialized;
}

Task<> Localization::LoadAsync(std::optional<Culture> culture, CancellationToken token) {
    const Task<> load = State().System->LoadAsync(std::move(culture), std::move(token));
    if (State().Initialized) {
        // Waits for the end without raising the load's error, so the listeners are told first; the
        // await below then raises it.
        co_await load.Done();
        NotifyListeners();
    }
    co_await load;
}

bool Localization::IsRightToLeftText() {
    return Current().TranslationProvider().IsRightToLeftText();
}

std::optional<Culture> Localization::CurrentCulture() {
    return Current().TranslationProvider().Culture();
}

std::optional<std::vector<Culture>> Localization::AvailableCultures() {
    return State().System->GetCultures();
}

bool Localization::HasString(std::string_view key) {
    return Current().TranslationProvider().HasString(key);
}

std::string Localization::GetString(std::string_view key) {
    return Current().TranslationProvider().GetString(key);
}

void Localization::RegisterListener(ILocalizationListener& listener) {
    if (State().Notifications == 0) {
        // Closing holes during a walk would skip listeners: with A, a hole, B and C, while B is
        // told at index 2, C would move to index 2 and the walk would go on at 3.
        std::erase(State().Listeners, nullptr);
    }
    State().Listeners.push_back(&listener);
}

void Localization::UnregisterListener(ILocalizationListener& listener) {
    if (LocalizationState* state = FindPerGame<LocalizationState>()) {
        // Takes back one registration per call, and leaves a hole so that a running walk keeps its
        // indices.
        if (const auto found = std::ranges::find(state->Listeners, &listener); found != state->Listeners.end()) {
            *found = nullptr;
        }
    }
}

} // namespace kestrel::ui
