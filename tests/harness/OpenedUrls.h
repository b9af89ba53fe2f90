#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace kestrelon::test {

// While it exists, web and mail addresses that are handed to the system end up here.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    explicit OpenedUrls(QStringList schemes = {"http", "https", "mailto"}) : schemes_(std::move(schemes)) {
        for (const QString& scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "record");
    }

    ~OpenedUrls() override {
        for (const QString& scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    const QList<QUrl>& urls() const { return urls_; }

private:
    Q_INVOKABLE void record(const QUrl& url) { urls_.append(url); }

    const QStringList schemes_;
    QList<QUrl> urls_;
};

} // namespace kestrelon::test
