#pragma once

#include "core/container/DiContainer.h"
#include "engine/ecs/Ecs.h"
#include "profile/ProfileService.h"
#include "ui/widgets/controls/Toast.h"

namespace kestrel::ui {

/// Tells the player, over whatever is shown, that progress cannot be saved and why: once for each cause that the
/// profile's writes meet (`ProfileService::TakeSaveFailure`), however often they are tried. The notice is made when it
/// is first needed, so a game whose saves all work holds none.
class SaveNoticeSystem final : public IEcsRunSystem, public IEcsDestroySystem {
public:
    static constexpr std::string_view Template = "ui/kit/Toast";
    /// "{0}" is the reason, in the system's words.
    static constexpr std::string_view ProgressNotSaved = "ui.notice.progress_not_saved";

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
