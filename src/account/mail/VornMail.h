#pragma once

// Mail as the mail service delivers it.

#include "engine/base/DateTime.h"
#include "engine/base/Namespaces.h"
#include "engine/base/Signal.h"
#include "engine/tasks/Task.h"

namespace kestrel::account {

class IMail {
public:
    virtual ~IMail() = default;
    [[nodiscard]] virtual bool CanClaimAttachment() const = 0;
};

class IMailProvider {
public:
    virtual ~IMailProvider() = default;

    virtual Task<> UpdateMails() = 0;
    /// Tells the source that the player has read the mail.
    virtual Task<> Read(std::shared_ptr<IMail> mail) = 0;

    Signal<> OnUpdated;
    /// For every mail of every answer, also one that was delivered before.
    Signal<std::shared_ptr<IMail>> OnMailAdded;
    Signal<std::shared_ptr<IMail>> OnMailRemoved;
};

using MailText = std::optional<std::string>;
/// The service may send null for a list and for any of its elements.
template <class T>
using MailList = std::optional<std::vector<std::optional<T>>>;

struct VornMailMetaData {
    MailText Key;
    MailText Value;

    void Describe(auto& field) {
        field("key", Key);
        field("value", Value);
    }
};

struct VornMailReceiver {
    MailText UId;

    void Describe(auto& field) { field("uid", UId); }
};

struct VornMailSender : VornMailReceiver {
    MailText Name;

    void Describe(auto& field) {
        field("name", Name);
        field("uid", UId);
    }
};

struct VornMailAction {
    MailText Type;
    MailText Value;
    MailList<VornMailMetaData> MetaData;

    void Describe(auto& field) {
        field("type", Type);
        field("value", Value);
        field("metadata", MetaData);
    }
};

struct VornMailAttachment {
    MailText Id;
    MailText Type;
    int Value = 0;

    void Describe(auto& field) {
        field("id", Id);
        field("type", Type);
        field("value", Value);
    }
};

struct VornMailMediaSize {
    int Width = 0;
    int Height = 0;

    void Describe(auto& field) {
        field("width", Width);
        field("height", Height);
    }
};

struct VornMailMedia {
    MailText Type;
    MailText URL;
    std::optional<VornMailMediaSize> Size;

    void Describe(auto& field) {
        field("type", Type);
        field("url", URL);
        field("size", Size);
    }
};

class VornMail : public IMail, public std::enable_shared_from_this<VornMail> {
public:
    [[nodiscard]] bool IsRead() const { return ReadDateTime.has_value(); }
    void InitWithProvider(std::weak_ptr<IMailProvider> provider) { _provider = std::move(provider); }
    /// Tells the provider, then raises OnUpdated. The record itself stays as it was delivered.
    Task<> MarkRead();
    /// Orders by id, letter case only breaking ties; anything that is no VornMail comes after.
    [[nodiscard]] int CompareTo(const IMail* other) const;

    Signal<> OnUpdated;
    MailText Id;
    DateTime SentDateTime;
    std::optional<DateTime> ReadDateTime;
    std::optional<DateTime> ExpireDateTime;
    std::optional<VornMailSender> Sender;
    std::optional<VornMailReceiver> Receiver;
    MailText Header;
    MailText Body;
    MailList<VornMailMetaData> MetaData;

    void Describe(auto& field) {
        field("id", Id);
        field("sent", SentDateTime);
        field("read", ReadDateTime);
        field("expires", ExpireDateTime);
        field("sender", Sender);
        field("receiver", Receiver);
        field("header", Header);
        field("body", Body);
        field("metadata", MetaData);
    }

private:
    std::weak_ptr<IMailProvider> _provider;
};

class DefaultVornMail : public VornMail {
public:
    [[nodiscard]] bool CanClaimAttachment() const override { return Attachments && !Attachments->empty(); }

    MailList<VornMailAttachment> Attachments;
    MailList<VornMailMedia> Media;
    MailList<VornMailAction> MailActions;

    void Describe(auto& field) {
        field("attachments", Attachments);
        field("media", Media);
        field("actions", MailActions);
        VornMail::Describe(field);
    }
};

} // namespace kestrel::account
