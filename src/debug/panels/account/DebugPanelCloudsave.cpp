/*
 * Builds two request buttons, each with a result group that its handler fills. A load shows the
 * fields of the answer and offers a further button that writes the received record over the local
 * profile; a send takes the local record at the time of the click. Both run as coroutines that
 * turn an exception from the request into rows of the same group, so the failure is shown and not
 * passed on.
 */
#include "debug/panels/account/DebugPanelCloudsave.h"

#include <fmt/format.h>

#include "core/features/FeatureFlags.h"
#include "debug/panels/DebugPanelText.h"
#include "engine/base/Clock.h"

namespace kestrel::debug {

// Members are initialised in the order of their declaration, so with both missing the exception
// names "profile".
DebugPanelCloudsave::DebugPanelCloudsave(std::shared_ptr<profile::IProfileService> profile,
                                         std::shared_ptr<account::ICloudsaveService> cloudsave)
    : _profile(RequireArgument(std::move(profile), "profile")),
      _cloudsave(RequireArgument(std::move(cloudsave), "cloudsave")) {}

void DebugPanelCloudsave::BuildPanel(IDebugMenuBuilder& root) {
    if (!FeatureFlags::IsEnabled(Feature::Cloudsave)) {
        return;
    }
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout("CLOUDSAVE");
    const std::weak_ptr<DebugPanelCloudsave> weak = weak_from_this();

    // The group is made before its button and handed to the handler, so the rows of every load are
    // collected here, ahead of the button.
    std::shared_ptr<IDebugMenuBuilder> loaded = content->Group();
    content->Button("Load Profile", [&](IDebugMenuButton& button) {
        // A weak pointer lets the menu keep the button without keeping the panel; once the panel
        // has gone, a click completes at once and does nothing.
        button.onClick().Bind([weak, loaded](CancellationToken token) {
            const auto self = weak.lock();
            return self ? self->LoadProfile(loaded, std::move(token)) : CompletedTask();
        });
    });
    std::shared_ptr<IDebugMenuBuilder> sent = content->Group();
    content->Button("Send Profile", [&](IDebugMenuButton& button) {
        button.onClick().Bind([weak, sent](CancellationToken token) {
            const auto self = weak.lock();
            return self ? self->SendProfile(sent, std::move(token)) : CompletedTask();
        });
    });
}

Task<> DebugPanelCloudsave::LoadProfile(std::shared_ptr<IDebugMenuBuilder> results, CancellationToken token) {
    std::exception_ptr error;
    try {
        const Stopwatch stopwatch = Stopwatch::StartNew();
        const std::optional<account::ProfileResponse> response = co_await _cloudsave->TryLoadProfile(token);
        // Read before any row is added, so the duration covers only the request.
        const std::string elapsed = Seconds(stopwatch.Elapsed());
        if (response) {
            results->Header("[Success] Profile received");
            results->Field("Hash (Server)", response->ProfileHash);
            results->Field("Created (Server)", response->LastUpdated.ToString() + " UTC");
            results->Field("Version (Server)", OptionText(response->BackendVersion));
            results->Field("Duration", elapsed);
            results->InputField("Raw Json", response->RawProfile);
            // The replacement is the record of this answer, whatever is loaded later.
            results->Button("DANGER: Replace local Profile!", [&](IDebugMenuButton& button) {
                // The handler owns the service pointer and a copy of the record, so it depends
                // neither on the panel nor on this response.
                button.onClick().Bind([profile = _profile, record = response->Profile, &button] {
                    profile->PlayerProfile().Replace(record);
                    button.SetLabel("Profile replaced (" + Clock::Current().UtcNow().ToString() + ")");
                });
            });
        } else {
            results->Header("[Success] No profile was stored");
            results->Field("Elapsed", elapsed);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        results->Header("[Error] Request failed");
        results->InputField("Exception", ExceptionText(error));
    }
}

Task<> DebugPanelCloudsave::SendProfile(std::shared_ptr<IDebugMenuBuilder> results, CancellationToken token) {
    std::exception_ptr error;
    try {
        const Stopwatch stopwatch = Stopwatch::StartNew();
        // Taken after the stopwatch has started, so the time shown includes building the record.
        profile::Profile record = _profile->PlayerProfile().AsProfile();
        const std::optional<account::ProfileHash> hash = co_await _cloudsave->WriteProfile(std::move(record), token);
        const std::string elapsed = Seconds(stopwatch.Elapsed());
        results->Header("[Success] Profile sent");
        // An answer without a hash still counts as sent; the field then shows what OptionText
        // gives for an empty value.
        results->Field("New Hash (Server)", OptionText(hash ? std::optional(hash->NewHash) : std::nullopt));
        results->Field("Elapsed", elapsed);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        results->Header("[Failed] Could not send profile");
        results->InputField("Exception", ExceptionText(error));
    }
}

} // namespace kestrel::debug
