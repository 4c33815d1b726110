/*
 * Declares a panel that takes the content service by its interface; BuildPanel lists content only
 * when the object behind it is a RemoteContentService, and leaves the foldout empty otherwise.
 */
#pragma once

#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "net/content/RemoteContentService.h"

namespace kestrel::debug {

/// Whether each downloadable content is at hand.
class DebugPanelRemoteContent final : public IDebugPanel {
public:
    using Dependencies = Needs<std::shared_ptr<net::IRemoteContentService>>;
    explicit DebugPanelRemoteContent(std::shared_ptr<net::IRemoteContentService> remoteContent)
        : _remoteContent(std::move(remoteContent)) {}

    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    std::shared_ptr<net::IRemoteContentService> _remoteContent;
};

} // namespace kestrel::debug
