#pragma once

#include "engine/assets/Asset.h"
#include "net/content/RemoteContentService.h"

namespace kestrel::ui {

/// The player declined the download.
KESTREL_EXCEPTION(CancelDownloadContentException, Exception);

/// Asks the player before missing content is downloaded, and shows how far it has come. It empties the popup view
/// however it ends, and must outlive its tasks.
class DownloadContentFlow {
public:
    DownloadContentFlow(net::IRemoteContentService& service, AssetRef screenDialog, AssetRef screenProgress, Log logger)
        : _contentService(service),
          _screenDialog(std::move(screenDialog)),
          _screenProgress(std::move(screenProgress)),
          _logger(std::move(logger)) {}

    /// Shows nothing when the content is there already. Once `token` is cancelled the flow ends, and its screens go.
    /// Fails as the download does, with net::RefusedDownloadException where a bundle of it was refused: what ends it
    /// is thrown as it is and logged by no one here, and the caller says it in one line.
    Task<> DownloadContent(bool canUserCancel, std::vector<DataTag> contentTags, CancellationToken token = {}) const;
    /// Tells the player that the server is out of reach.
    Task<> ShowOffline() const;

private:
    Task<> AskAndDownload(bool canUserCancel, std::vector<DataTag> contentTags, CancellationToken token) const;
    Task<> PromptOffline() const;

    net::IRemoteContentService& _contentService;
    AssetRef _screenDialog;
    AssetRef _screenProgress;
    Log _logger;
};

} // namespace kestrel::ui
