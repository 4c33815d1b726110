/*
 * Fills the widget from a mail's context and reports closing through one event, raised by either
 * button. Apply hides the action button first, and only a context with an action shows and wires
 * it again.
 */
#include "ui/screens/home/mail/MailDetailsWidget.h"

#include "engine/canvas/layout/UIRect.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::ui {

void MailDetailsWidget::Apply(const Context& context) {
    _mail = context.Mail;
    _mailID = context.MailIndex;
    if (const Ref<UIRect> rect = Object().GetComponent<UIRect>()) {
        rect->SetAnchoredPosition(Vec2(0));
    }
    Object().SetLocalScale(Vec3(1));
    _header->SetText(_mail.Header);
    _body->SetText(_mail.Body);
    _mailActionCompleted = context.MailActionCompletedOnRead;
    _actionButton->Object().SetActive(false);
    if (context.ActionButtonAction) {
        SetupActionButton(context);
    }
}

void MailDetailsWidget::SetupActionButton(const Context& context) {
    _actionButton->Object().SetActive(true);
    _actionButtonLabel->SetText(context.ActionButtonText);
    // The action and link are copied into the handler, as the context may be gone by the tap. The
    // mail is marked finished before the event, so a listener reading MailActionCompleted sees
    // true.
    _actionClick =
        _actionButton->Clicked.Subscribe([this, action = context.ActionButtonAction, link = context.ActionString] {
            FinishMailAction();
            action(link);
            CloseMailDetailsEvent.Raise(*this);
        });
}

void MailDetailsWidget::OnEnable() {
    _backClick = _backButton->Clicked.Subscribe([this] { CloseMailDetailsEvent.Raise(*this); });
}

void MailDetailsWidget::OnDisable() {
    _backClick.Reset();
    _actionClick.Reset();
}

} // namespace kestrel::ui
