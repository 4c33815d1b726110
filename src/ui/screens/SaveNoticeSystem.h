#pragma once

#include "core/container/DiContainer.h"
#include "engine/ecs/Ecs.h"
#include "profile/ProfileService.h"
#include "ui/widgets/controls/Toast.h"

namespace kestrel::ui {

/// Tells the player, over whatever is shown, that progress cannot be saved and why: for each cause that the profile's
/// writes meet, and again each time that something new fails to be saved (`ProfileService::TakeSaveFailure`), but not
/// for each retry. It stays long enough to be read; one that comes while it shows is the same notice, and is not
/// queued behind it. The notice is made when it is first needed, so a game whose saves all work holds none.
class SaveNoticeSystem final : public IEcsRunSystem, public IEcsDestroySystem {
public:
    static constexpr std::string_view Template = "ui/kit/Toast";
    /// "{0}" is the reason, in the system's words.
    static constexpr std::string_view ProgressNotSaved = "ui.notice.progress_not_saved";
    /// In full view; a sentence with a reason in it, which a player who glanced away still catches.
    static constexpr float NoticeSeconds = 6;

    using Dependencies = Needs<profile::ProfileService&>;
    explicit SaveNoticeSystem(profile::ProfileService& profiles) : _profiles(profiles) {}

    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

private:
    profile::ProfileService& _profiles;
    Ref<SceneObject> _notice;
    Ref<Toast> _toast;
};

} // namespace kestrel::ui
