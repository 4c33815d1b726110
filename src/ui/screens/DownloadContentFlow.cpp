#include "ui/screens/DownloadContentFlow.h"

#include "engine/base/ScopeExit.h"
#include "ui/library/UIView.h"
#include "ui/localization/Localization.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/screens/DownloadContentStrings.h"
#include "ui/screens/ScreenDialogue.h"
#include "ui/screens/WaitingScreens.h"

namespace kestrel::ui {
namespace {

namespace Text = DownloadContentStrings;

Task<> ThenEmptyPopupView(Task<> flow) {
    co_await flow.Done();
    UIViews::Get(Views::Popup).UnloadAll();
    flow.Result();
}

} // namespace

Task<> DownloadContentFlow::DownloadContent(bool canUserCancel, std::vector<DataTag> contentTags,
                                            CancellationToken token) const {
    try {
        co_await ThenEmptyPopupView(AskAndDownload(canUserCancel, std::move(contentTags), std::move(token)));
    } catch (const CancelDownloadContentException&) {
        throw;
    } catch (const OperationCanceledException&) {
        // Whoever gave up on the flow says why.
        throw;
    } catch (const net::RefusedDownloadException&) {
        // The refusal has its line already; whoever hears the failure says what it gave up.
        throw;
    } catch (const std::exception& error) {
        _logger.Error("Error while downloading content");
        _logger.Exception(error);
        throw;
    }
}

Task<> DownloadContentFlow::ShowOffline() const {
    return ThenEmptyPopupView(PromptOffline());
}

Task<> DownloadContentFlow::AskAndDownload(bool canUserCancel, std::vector<DataTag> contentTags,
                                           CancellationToken token) const {
    if (!_contentService.IsDownloadPending(contentTags)) {
        co_return;
    }
    std::string title = Localization::GetString(Text::ConfirmDownloadTitle);
    if (const std::int64_t size = _contentService.EstimateDownloadSize(contentTags); size > 0) {
        title = Format(title, Format(" ({0} MB)", net::DownloadContentHelper::ConvertBytesToMegaBytes(size)));
    }
    UIView& view = UIViews::Get(Views::Popup);
    // Where the question cannot be shown, a download that the player may refuse is not made, and one that the game
    // needs is made unasked.
    const Ref<ScreenDialogue> dialogue = co_await view.TryLoad<ScreenDialogue>(_screenDialog);
    bool accepted = !canUserCancel;
    if (dialogue) {
        dialogue->SetActive(true);
        accepted = co_await WithCancellation(
            dialogue->PromptWithPreLocalizedText(canUserCancel ? ScreenDialogue::DialogueType::OkCancel
                                                               : ScreenDialogue::DialogueType::Ok,
                                                 Localization::GetString(Text::ConfirmDownloadBody), title,
                                                 Localization::GetString(Text::DownloadButtonLabel)),
            token);
    }
    if (!accepted) {
        throw CancelDownloadContentException("Content download was canceled");
    }

    // Without its bar the download goes on unseen.
    const Ref<ScreenLoadingBar> bar = co_await view.TryLoad<ScreenLoadingBar>(_screenProgress);
    if (bar) {
        bar->SetActive(true);
    }
    const net::DownloadHandle download = _contentService.DownloadContent(contentTags);
    // A flow that is given up on (its start went on without it) ends its downloads with it, each that has not arrived
    // named in the download's line.
    const ScopeExit stop([&] { download.Stop(); });
    while (!download.Completion.IsDone()) {
        if (bar) {
            bar->SetLoadingBarProgress(download.Progress());
        }
        co_await NextFrame(token);
    }
    download.Completion.Result();
}

Task<> DownloadContentFlow::PromptOffline() const {
    const Ref<ScreenDialogue> dialogue = co_await UIViews::Get(Views::Popup).TryLoad<ScreenDialogue>(_screenDialog);
    if (!dialogue) {
        co_return;
    }
    dialogue->SetActive(true);
    co_await dialogue->Prompt(ScreenDialogue::DialogueType::Ok, Text::OfflineMessage, Text::OfflineTitle,
                              LocalizationHelper::CommonKeys::Continue);
}

} // namespace kestrel::ui
