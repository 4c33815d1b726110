/*
 * Fills one list row with its mail's header and turns a tap on its button into an event carrying
 * the index given at setup.
 */
#include "ui/screens/home/mail/MailOverviewWidget.h"

#include "engine/scene/SceneObject.h"

namespace kestrel::ui {

void MailOverviewWidget::Setup(account::Mail mail, int mailID) {
    _mail = std::move(mail);
    _mailID = mailID;
    Object().SetLocalScale(Vec3(1));
    SetupMailOverviewContent();
}

void MailOverviewWidget::SetupMailOverviewContent() {
    _headerLabel->SetText(_mail.Header);
    _click = _button->Clicked.Subscribe([this] { OpenMailDetailsEvent.Raise(_mailID); });
}

} // namespace kestrel::ui
