/*
 * Holds the two groups of settings that AnalyticsManager::Init fetches: how the library stores and
 * sends, and where it sends and which events are sampled. The defaults below apply wherever
 * nothing else is set.
 */
#pragma once

#include <map>
#include <string>

#include "engine/base/Fields.h"

namespace kestrel::analytics {

struct AnalyticsPackageSettings {
    static constexpr std::string_view SettingsId = "vorn.analytics.package";

    /// Takes the other's switches, and those of its numbers that are positive. The path is never merged.
    void MergeSettings(const AnalyticsPackageSettings& other) {
        using Self = AnalyticsPackageSettings;
        // Handled apart from the loop because it is a float; a fraction such as 0.5 counts as set.
        if (other.WebRequestTimeoutSeconds > 0) {
            WebRequestTimeoutSeconds = other.WebRequestTimeoutSeconds;
        }
        // Pointers to the int members, so one check serves them all. A new int setting has to be
        // added here to be merged.
        for (const auto number :
             {&Self::SessionTimeoutSeconds, &Self::AutoFlushDelayInSeconds, &Self::ChunkSizeThresholdKB,
              &Self::StorageLimitKB, &Self::EngagementTrackingIntervalInSeconds}) {
            // Zero or less means "not given": a StorageLimitKB of 0 leaves the 10240 in place.
            if (other.*number >= 1) {
                this->*number = other.*number;
            }
        }
        // A bool has no "not given" value, so the other's false also turns off a switch that was
        // on here.
        UseCompressionForFlush = other.UseCompressionForFlush;
        UseEncryptionForStorage = other.UseEncryptionForStorage;
        UseAutoFlushFeature = other.UseAutoFlushFeature;
    }

    float WebRequestTimeoutSeconds = 60;
    bool UseAutoFlushFeature = true;
    int AutoFlushDelayInSeconds = 60;
    bool UseCompressionForFlush = false;
    int ChunkSizeThresholdKB = 128;
    int StorageLimitKB = 10240;
    std::string PersistantPath = "vorn_analytics";
    int SessionTimeoutSeconds = 1800;
    int EngagementTrackingIntervalInSeconds = 300;
    bool UseEncryptionForStorage = false;

    KESTREL_FIELDS(WebRequestTimeoutSeconds, UseAutoFlushFeature, AutoFlushDelayInSeconds, UseCompressionForFlush,
                   ChunkSizeThresholdKB, StorageLimitKB, PersistantPath, SessionTimeoutSeconds,
                   EngagementTrackingIntervalInSeconds, UseEncryptionForStorage)
};

struct AnalyticsProjectSettings {
    static constexpr std::string_view SettingsId = "vorn.analytics.project";

    std::string BaseURL = "https://analytics-dev.kestrel.invalid";
    /// By event name, the percentage of users who send it. An event without an entry is sent by all.
    std::map<std::string, int> SampledEvents;
    bool DebugEnabled = false;

    KESTREL_FIELDS(BaseURL, SampledEvents, DebugEnabled)
};

} // namespace kestrel::analytics
