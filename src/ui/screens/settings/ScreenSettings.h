#pragma once

#include "engine/assets/Asset.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/scene/ComponentServices.h"
#include "gamedata/DataTags.h"
#include "profile/record/ProfileEntries.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/localization/Localize.h"
#include "ui/screens/ScreenDialogue.h"
#include "ui/screens/settings/SettingsSaver.h"

namespace kestrel::account {
class IDataDeleter;
}
namespace kestrel::ads {
class ConsentService;
}
namespace kestrel::core {
struct BuildDetails;
}
namespace kestrel::net {
class INetworkService;
struct MetaEnvironment;
} // namespace kestrel::net
namespace kestrel::profile {
class IProfileService;
}
namespace kestrel::run {
struct QualityConfig;
}

namespace kestrel::ui {

/// The settings, opened by home's settings button: the version, music, sound and the quality level, the terms and the
/// privacy policy, the personalised-ads consent for a player above the age of consent, and the request to delete the
/// player's data with its later status.
///
/// Each flow loads its prompts into the popup view and empties that view when it ends. While one runs, the buttons
/// that start a flow are ignored. A deletion or status request has `RequestTimeLimit` to be answered, counted from
/// when it is sent; the waiting screen stands over the settings meanwhile.
class ScreenSettings final : public UIScreenOf<ScreenSettings> {
public:
    static constexpr DataTag Tag = DataTags::Screens::Settings;
    /// Older players decide on personalised ads themselves.
    static constexpr int AgeOfConsent = 15;
    static constexpr TimeSpan RequestTimeLimit = TimeSpan::FromSeconds(5);

    using Dependencies = Needs<profile::PlayerSettingsService&, const run::QualityConfig&, ads::ConsentService&,
                               const core::BuildDetails&, net::INetworkService&, profile::IProfileService&,
                               account::IDataDeleter&, const net::MetaEnvironment&>;
    ScreenSettings(profile::PlayerSettingsService& playerSettingsService, const run::QualityConfig& qualityConfig,
                   ads::ConsentService& consentService, const core::BuildDetails& buildDetails,
                   net::INetworkService& networkService, profile::IProfileService& profileService,
                   account::IDataDeleter& dataDeleter, const net::MetaEnvironment& metaEnvironment);
    /// The pattern in a template, which is only copied.
    ScreenSettings() = default;

    void OnClose();
    void OpenTermsOfService() const;
    void OpenPrivacyPolicy() const;
    void OpenDeleteData();
    void ShowConsentPopup();
    /// True for the normal level, false for the performance level.
    void SetQuality(bool boostOff) const;

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _btnClose, _btnTerms, _btnPrivacy, _btnDeleteData, _toggleMusic, _toggleSound,
                         _toggleConsent, _togglePerformanceBoost, _screenImproveAds, _screenWithdrawConsent,
                         _consentParent, _screenDeleteData, _screenDeleteDataConfirmation, _screenDeleteDataSent,
                         _screenDeleteDataProcessing, _screenDeleteDataCompleted, _errorScreenReference,
                         _recommendPerformanceBoost, _recommendOnLocalization, _recommendOffLocalization, _gameVersion,
                         _promptShade)

private:
    using DialogueType = ScreenDialogue::DialogueType;

    /// What the switches and labels show, from the stored values, without raising the switches' changes.
    void ShowStoredValues();
    void SetPromptShade(bool shown) const;
    void SaveSettings();
    Task<> ConsentFlow();
    Task<> DeleteDataFlow();
    Task<> AskForDeletion(CancellationSource source);
    Task<> CheckDeletionStatus(CancellationSource source);
    /// Loads a prompt into the popup view, keeping its own texts, and gives its answer.
    Task<bool> ShowPrompt(AssetRef prompt, DialogueType type);
    Task<> ShowWaiting();
    void HideWaiting();

    Ref<Button> _btnClose;
    Ref<Button> _btnTerms;
    Ref<Button> _btnPrivacy;
    Ref<Button> _btnDeleteData;
    Ref<Toggle> _toggleMusic;
    Ref<Toggle> _toggleSound;
    Ref<Toggle> _toggleConsent;
    Ref<Toggle> _togglePerformanceBoost;
    AssetRef _screenImproveAds;
    AssetRef _screenWithdrawConsent;
    Ref<SceneObject> _consentParent;
    AssetRef _screenDeleteData;
    AssetRef _screenDeleteDataConfirmation;
    AssetRef _screenDeleteDataSent;
    AssetRef _screenDeleteDataProcessing;
    AssetRef _screenDeleteDataCompleted;
    AssetRef _errorScreenReference;
    Ref<Label> _recommendPerformanceBoost;
    LocalizationKey _recommendOnLocalization;
    LocalizationKey _recommendOffLocalization;
    Ref<Label> _gameVersion;
    /// Dims the settings under a prompt that brings no shade of its own, such as the start-up's ads question.
    Ref<SceneObject> _promptShade;

    ServiceRef<profile::PlayerSettingsService> _playerSettingsService;
    ServiceRef<const run::QualityConfig> _qualityConfig;
    ServiceRef<ads::ConsentService> _consentService;
    ServiceRef<const core::BuildDetails> _buildDetails;
    ServiceRef<net::INetworkService> _networkService;
    ServiceRef<profile::IProfileService> _profileService;
    ServiceRef<account::IDataDeleter> _dataDeleter;
    ServiceRef<const net::MetaEnvironment> _metaEnvironment;

    std::optional<SettingsSaver> _saver;
    std::vector<Subscription> _listeners;
    bool _flowRunning = false;
};

} // namespace kestrel::ui
