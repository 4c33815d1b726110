/*
 * Reports a mail as read through the provider that delivered it, and gives mails an order.
 */
#include "account/mail/VornMail.h"

#include "engine/base/Strings.h"

namespace kestrel::account {

Task<> VornMail::MarkRead() {
    const auto provider = _provider.lock();
    if (!provider) {
        throw InvalidOperationException("The mail has no provider to tell that it was read");
    }
    co_await provider->Read(shared_from_this());
    OnUpdated.Raise();
}

int VornMail::CompareTo(const IMail* other) const {
    const auto* mail = dynamic_cast<const VornMail*>(other);
    if (!mail) {
        return -1;
    }
    const std::string mine = Id.value_or("");
    const std::string theirs = mail->Id.value_or("");
    // A missing id compares as empty text. For "ab" against "AB" the lower-case forms are equal,
    // so the swapped comparison decides and gives -1: "ab" comes first.
    const int byLetters = Strings::ToLower(mine).compare(Strings::ToLower(theirs));
    // Lower case sorts first, which is the reverse of the bytes' order.
    return std::clamp(byLetters != 0 ? byLetters : theirs.compare(mine), -1, 1);
}

} // namespace kestrel::account
