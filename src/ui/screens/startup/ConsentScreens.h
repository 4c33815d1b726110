#pragma once

#include "ads/consent/ConsentService.h"
#include "engine/canvas/controls/Controls.h"
#include "net/connection/MetaEnvironment.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UIScreenTable.h"
#include "ui/localization/Localize.h"
#include "ui/screens/PendingAnswer.h"
#include "ui/widgets/controls/LabelWidgets.h"

// The three questions of a first start. A prompt shows its screen, and the answer hides it; a new prompt cancels an
// open one.

namespace kestrel::ui {

/// Posts one of the three steps of a consent question to the start-up funnel.
void PostConsentStep(const std::string& type, const std::string& subType, int stepNo);

class ScreenConsentAge final : public UIScreen {
public:
    static constexpr DataTag Tag = ScreenTag("ConsentAge");
    /// Stands for that age and any above it.
    static constexpr int OldestAge = 65;

    Task<int> PromptForAge();
    void UpdateAge(int age);
    void ConfirmAge();
    [[nodiscard]] static std::string FormatAge(int age);

    void Awake() override;

    KESTREL_FIELDS_AFTER(UIScreen, _textAge, _sliderAge, _buttonConfirm)

private:
    Ref<Label> _textAge;
    Ref<Slider> _sliderAge;
    Ref<Button> _buttonConfirm;
    int _current = 0;
    PendingAnswer<int> _pending;
};

/// The notice on how data is handled. Either button may be missing from the template.
class ScreenConsentData final : public UIScreen {
public:
    static constexpr DataTag Tag = ScreenTag("ConsentData");
    /// The text's links "terms" and "privacy" open the environment's pages.
    Task<bool> PromptForConfirm(net::MetaEnvironment environment);

    void Awake() override;

    KESTREL_FIELDS_AFTER(UIScreen, _text, _buttonConfirm, _buttonRefuse)
    KESTREL_OPTIONAL(_buttonConfirm, _buttonRefuse)

private:
    void OnLink(const UILabelLink::Link& link) const;
    void Answer(bool confirmed);

    Ref<UILabelLink> _text;
    Ref<Button> _buttonConfirm;
    Ref<Button> _buttonRefuse;
    net::MetaEnvironment _environment = net::MetaEnvironment::Default();
    PendingAnswer<bool> _pending;
};

class ScreenConsentPersonalizedAds final : public UIScreen {
public:
    static constexpr DataTag Tag = ScreenTag("ConsentAds");
    using Dependencies = Needs<ads::ConsentService&>;
    explicit ScreenConsentPersonalizedAds(ads::ConsentService& consent) : _consent(consent) {}
    /// The pattern in a template, which is only copied.
    ScreenConsentPersonalizedAds() = default;

    /// Before the first prompt. A device with a tracking prompt of its own is led on to that one.
    void PrepareForDevice(bool hasTrackingPrompt);
    Task<bool> PromptForConsent(CancellationToken token);

    void Awake() override;
    void OnEnable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _androidParent, _okButton, _noButton, _androidKey, _iOSParent, _continueButton,
                         _iosKey, _localize)

private:
    Task<> ContinuePressed();
    void Answer(bool allowed);

    Ref<SceneObject> _androidParent;
    Ref<Button> _okButton;
    Ref<Button> _noButton;
    LocalizationKey _androidKey;
    Ref<SceneObject> _iOSParent;
    Ref<Button> _continueButton;
    LocalizationKey _iosKey;
    Ref<Localize> _localize;
    std::string _localizationKey;
    CancellationToken _ct;
    PendingAnswer<bool> _pending;
    ServiceRef<ads::ConsentService> _consent;
};

/// For a screen whose controls write the record themselves: reports the question when it is enabled, and the answer,
/// with the time that it took, when it is disabled.
class UIConsentHelper : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void TriggerDataReqEvent() = 0;
    virtual void TriggerDataRespEvent(int timeMS) = 0;

private:
    Stopwatch _timeWaitForUser;
};

class UIConsentAgeHelper final : public UIConsentHelper {
public:
    void SetAge(int age);
    KESTREL_METHODS(&UIConsentAgeHelper::SetAge)

protected:
    void TriggerDataReqEvent() override;
    void TriggerDataRespEvent(int timeMS) override;

private:
    int _age = 0;
};

class UIConsentGDPRHelper final : public UIConsentHelper {
public:
    [[nodiscard]] bool GDPRConsent() const { return _gdprConsent; }
    void SetGDPRConsent(bool consent);
    KESTREL_METHODS(&UIConsentGDPRHelper::SetGDPRConsent)

protected:
    void TriggerDataReqEvent() override;
    void TriggerDataRespEvent(int timeMS) override;

private:
    bool _gdprConsent = false;
};

} // namespace kestrel::ui
