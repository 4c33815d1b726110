/*
 * Chooses what a mail's details offer by looking up its type, and settles where the screen goes
 * after a mail is read. The table gives each known type its button text, action and completion
 * rule; the presenter joins these with the holder's mail into one context and hands it to the
 * screen. Marking as read is passed on to the mailbox service.
 */
#include "ui/screens/home/mail/ScreenMailboxPresenter.h"

#include "core/logging/Logs.h"
#include "engine/base/Application.h"
#include "ui/localization/Localization.h"
#include "ui/screens/home/mail/MailboxStrings.h"
#include "ui/screens/home/mail/ScreenMailbox.h"

#include <map>

namespace kestrel::ui {
namespace {

/// Stateless, so one map serves every game.
const std::map<account::MailType, std::unique_ptr<IMailTypeInfo>>& MailTypeDictionary() {
    static const auto dictionary = [] {
        // The map is filled by `emplace`, because an initializer list would have to copy its
        // `unique_ptr` values, which cannot be copied.
        std::map<account::MailType, std::unique_ptr<IMailTypeInfo>> infos;
        infos.emplace(account::MailType::PlainText, std::make_unique<MailTypeInfo_PlainText>());
        infos.emplace(account::MailType::Reward, std::make_unique<MailTypeInfo_Reward>());
        infos.emplace(account::MailType::Survey, std::make_unique<MailTypeInfo_Survey>());
        return infos;
    }();
    return dictionary;
}

} // namespace

std::string MailTypeInfo_Survey::ActionButtonText() const {
    return Localization::GetString(MailboxStrings::TakeSurvey);
}

std::function<void(const std::string&)> MailTypeInfo_Survey::ActionButtonAction() const {
    // The action's type returns nothing, so the result of `TryOpenLink` ends here.
    return [](const std::string& link) { TryOpenLink(link); };
}

bool MailTypeInfo_Survey::TryOpenLink(const std::string& link) {
    return PerGame<Application>().OpenWebPage(link);
}

std::string MailTypeInfo_Reward::ActionButtonText() const {
    return Localization::GetString(MailboxStrings::Claim);
}

void ScreenMailboxPresenter::SetupAndOpenMailDetails(const MailHolder& mailHolder) {
    // A type without an entry opens nothing, and the list stays as it is.
    if (auto context = GetMailDetailsWidgetContextFromMailType(mailHolder)) {
        _screenMailbox.CreateMailDetails(*context);
    }
}

std::optional<MailDetailsWidget::Context>
ScreenMailboxPresenter::GetMailDetailsWidgetContextFromMailType(const MailHolder& mailHolder) {
    const auto& dictionary = MailTypeDictionary();
    const auto found = dictionary.find(mailHolder.Mail.Type);
    if (found == dictionary.end()) {
        return std::nullopt;
    }
    const IMailTypeInfo& info = *found->second;
    // The text is looked up at each opening rather than kept in the table. Plain text gives an
    // empty text, an empty action and true for completion on reading; a survey gives its text, an
    // action that takes the mail's link, and false.
    return MailDetailsWidget::Context{mailHolder.Mail,           mailHolder.MailIndex,
                                      info.ActionButtonText(),   mailHolder.Mail.Link,
                                      info.ActionButtonAction(), info.MailActionCompletedOnRead()};
}

Task<> ScreenMailboxPresenter::MarkMailAsReadAsync(std::string id) {
    co_await _mailboxService.MarkAsReadAsync(std::move(id));
}

void ScreenMailboxPresenter::UpdateScreenAfterReadingMail() {
    if (_mailboxService.HasUnreadMail()) {
        _screenMailbox.OpenMailboxWidget();
    } else {
        _screenMailbox.HideScreen();
    }
}

} // namespace kestrel::ui
