#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace kestrelon::test {

// While it exists, web and mail addresses that are handed to the system end up here.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    OpenedUrls() {
        for (const char* scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "record");
    }

    ~OpenedUrls() override {
        for (const char* scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    const QList<QUrl>& urls() const { return urls_; }

private:
    static constexpr const char* schemes_[] = {"http", "https", "mailto"};

    Q_INVOKABLE void record(const QUrl& url) { urls_.append(url); }

    QList<QUrl> urls_;
};

} // namespace kestrelon::test
