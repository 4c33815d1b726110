/*
 * Draws a group of state fields and buttons for each social user that the provider lists. A click
 * goes through Run, which awaits the chosen operation on that user and then has RebuildUI draw the
 * foldout afresh. The state shown is thus read back from the users and not derived from the
 * operation that ran.
 */
#include "debug/panels/account/DebugPanelSocialAuth.h"

#include "debug/panels/DebugPanelText.h"

namespace kestrel::debug {

DebugPanelSocialAuth::DebugPanelSocialAuth(std::shared_ptr<account::ISocialAuthService> provider)
    : _provider(RequireArgument(std::move(provider), "provider")) {}

void DebugPanelSocialAuth::BuildPanel(IDebugMenuBuilder& root) {
    RebuildUI(root.Foldout("SOCIAL AUTH"));
}

// Clearing destroys the buttons along with the handlers that hold the builder, so the reference
// must not point into a handler; Run passes its own copy.
void DebugPanelSocialAuth::RebuildUI(const std::shared_ptr<IDebugMenuBuilder>& builder) {
    builder->Clear();
    const account::ISocialAuthService::UserList& users = _provider->Users();
    if (users.empty()) {
        builder->Header("No linking options are available!");
        builder->Field("Consent is required for linking; please ensure consent was given", "A restart may be required");
        return;
    }
    for (const std::shared_ptr<account::ISocialUser>& user : users) {
        const std::shared_ptr<IDebugMenuBuilder> group = builder->Group();
        group->Header(user->Source().ID);
        // Having user data is what counts as connected here. It decides between Disconnect and
        // Connect, while the refresh is offered either way.
        if (const std::optional<account::SocialUserData> data = user->UserData()) {
            group->Field("ConnectedAs:", data->UserName);
            group->Field("ProfilePicture:", Status(data->CachedProfilePicture));
            group->Field("FriendsList:", Status(data->CachedFriends));
            // The last argument is the foldout's builder and not the group's, because an operation
            // redraws all users.
            AddButton(*group, "Disconnect", user, Operation::Disconnect, builder);
        } else {
            group->Field("Not Connected", "");
            AddButton(*group, "Connect", user, Operation::Connect, builder);
        }
        AddButton(*group, "Background Refresh", user, Operation::Refresh, builder);
    }
}

void DebugPanelSocialAuth::AddButton(IDebugMenuBuilder& group, std::string_view label,
                                     std::shared_ptr<account::ISocialUser> user, Operation operation,
                                     std::shared_ptr<IDebugMenuBuilder> builder) {
    group.Button(label, [&](IDebugMenuButton& button) {
        // The user is held by shared pointer, so it stays valid for the click even if the
        // provider's list has changed.
        button.onClick().Bind([weak = weak_from_this(), user, operation, builder](CancellationToken token) {
            const auto self = weak.lock();
            return self ? self->Run(user, operation, builder, std::move(token)) : CompletedTask();
        });
    });
}

Task<> DebugPanelSocialAuth::Run(std::shared_ptr<account::ISocialUser> user, Operation operation,
                                 std::shared_ptr<IDebugMenuBuilder> builder, CancellationToken token) {
    switch (operation) {
    case Operation::Disconnect:
        co_await user->DisconnectAsync(token);
        break;
    case Operation::Connect:
        co_await user->StartLoginFlow(token);
        break;
    case Operation::Refresh:
        co_await user->TryLoadCachedDataAsync(token);
        break;
    }
    // Rebuilding destroys this very button; a panel that has gone meanwhile has nothing to rebuild.
    if (!token.IsCancellationRequested()) {
        RebuildUI(builder);
    }
}

} // namespace kestrel::debug
