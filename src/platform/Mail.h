#pragma once

#include "platform/Subscription.h"

#include <QByteArray>
#include <QStringList>

// Drafts in the desktop's mail client. Nothing is ever sent from here: that is left to the user. Main thread only.
namespace kestrelon {

struct MailDraft {
    QStringList recipients;
    QString subject;
    QString body; // Plain text.
    QString attachmentName;
    QByteArray attachment;
};

// Whether the desktop has a mail client, and the launcher through which it takes a draft with an attachment.
bool canSendMail();

// Returns at once. `onFinished` runs on a later turn of the main queue, with whether the client took the draft.
// Dropping the handle only silences it: the client stays open, also when the host quits.
//
// The attachment goes into a temporary folder that only this user can enter. A client may read it as late as the mail
// is sent, so it is removed only after a failure.
Subscription composeMail(const MailDraft& draft, std::function<void(bool didOpen)> onFinished);

} // namespace kestrelon
