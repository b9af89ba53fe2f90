#include "platform/Mail.h"

#include "platform/MainQueue.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <unistd.h>

namespace kestrelon {

namespace {

// The launcher returns at once if the client was already open, and otherwise lasts as long as the client does. One
// that has not failed by now is showing the draft.
constexpr Seconds startUpTime{3};

QString launcherPath() {
    return QStandardPaths::findExecutable("xdg-email");
}

bool namesMailClient(const QString& associationsPath) {
    static const QRegularExpression entry(R"(^x-scheme-handler/mailto *= *[^;\s])",
                                          QRegularExpression::MultilineOption);
    QFile file(associationsPath);
    return file.open(QIODevice::ReadOnly) && entry.match(QString::fromUtf8(file.readAll())).hasMatch();
}

// The launcher is installed on most desktops, with or without a client; without one it would open a web browser.
bool hasMailClient() {
    const QStringList associations = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, "mimeapps.list") +
                                     QStandardPaths::locateAll(QStandardPaths::ApplicationsLocation, "mimeapps.list") +
                                     QStandardPaths::locateAll(QStandardPaths::ApplicationsLocation, "mimeinfo.cache");
    return std::ranges::any_of(associations, namesMailClient);
}

bool writePrivateFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner) &&
           file.write(content) == content.size() && file.flush();
}

// The body travels encoded in the link. Given as an option, it would pass through the launcher's `echo`, which reads
// backslashes as escapes and drops all that follows the one in "C:\config".
QString mailtoLink(const MailDraft& draft) {
    const QString body = QString(draft.body).replace('\n', "\r\n");
    return QString::fromLatin1("mailto:" + QUrl::toPercentEncoding(draft.recipients.join(','), "@,") +
                               "?body=" + QUrl::toPercentEncoding(body));
}

// One run of the launcher. It owns itself, since destroying a running QProcess would kill the user's mail client.
class MailLaunch final : public QProcess {
public:
    explicit MailLaunch(std::function<void(bool)> onOutcome) : onOutcome_(std::move(onOutcome)) {
        setStandardInputFile(nullDevice());
        setStandardOutputFile(nullDevice());
        setStandardErrorFile(nullDevice());
        setChildProcessModifier([] { ::setsid(); });
        connect(this, &QProcess::finished, this,
                [this](int code, ExitStatus status) { end(status == NormalExit && code == 0); });
        connect(this, &QProcess::errorOccurred, this, [this] { end(false); });
    }

    void compose(const MailDraft& draft) {
        const QString path = folder_.isValid() ? folder_.filePath(draft.attachmentName) : QString();
        if (path.isEmpty() || !writePrivateFile(path, draft.attachment))
            return end(false);
        startUp_ = MainQueue::after(startUpTime, [this] { report(true); });
        start(launcherPath(), {"--utf8", "--subject", draft.subject, "--attach", path, mailtoLink(draft)});
    }

private:
    void report(bool didOpen) {
        if (const auto onOutcome = std::exchange(onOutcome_, nullptr)) {
            folder_.setAutoRemove(false);
            if (!didOpen)
                folder_.remove();
            onOutcome(didOpen);
        }
    }

    void end(bool didSucceed) {
        report(didSucceed);
        deleteLater();
    }

    std::function<void(bool)> onOutcome_;
    QTemporaryDir folder_{QDir::temp().absoluteFilePath("kestrelon-mail-XXXXXX")};
    Subscription startUp_;
};

} // namespace

bool canSendMail() {
    return !launcherPath().isEmpty() && hasMailClient();
}

Subscription composeMail(const MailDraft& draft, std::function<void(bool didOpen)> onFinished) {
    const auto listener = std::make_shared<std::function<void(bool)>>(std::move(onFinished));
    auto* launch = new MailLaunch([listener](bool didOpen) {
        MainQueue::post([listener, didOpen] {
            if (const auto notify = std::exchange(*listener, nullptr))
                notify(didOpen);
        });
    });
    launch->compose(draft);
    return Subscription([listener] { *listener = nullptr; });
}

} // namespace kestrelon
