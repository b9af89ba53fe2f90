// From the factory call until the SDK is ready, in a process that has shown a window and done nothing else.

#include "BareEngine.h"
#include "BootedSdk.h"
#include "Measuring.h"
#include "Rows.h"
#include "platform/Resources.h"

#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QResource>

namespace kestrelon::bench {
namespace {

// Any app has drawn some text by then, so neither side pays for reading the system's fonts.
struct Host {
    Host() { showAndActivate(window); }

    demo::NudgeServer server{QJsonObject()};
    QLabel window{"Host"};
};

Sample ours() {
    return [host = std::make_shared<Host>()] {
        std::shared_ptr<KestrelonEngagementImpl> sdk;
        return timeOf([&] { sdk = makeSdk(host->server); });
    };
}

void get(QNetworkAccessManager& network, const QUrl& url) {
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    require(reply->readAll() == "{}", "the settings");
}

Sample bare() {
    return [host = std::make_shared<Host>()] {
        std::optional<QNetworkAccessManager> network;
        std::optional<BareEngine> engine;
        return timeOf([&] {
            get(network.emplace(), host->server.origin() + "/sdk/v1/init_config?platform=ios");
            for (const QFileInfo& font : QDir(resourcePath("fonts")).entryInfoList(QDir::Files))
                require(QFontDatabase::addApplicationFontFromData(QResource(font.filePath()).uncompressedData()) >= 0,
                        "a font");
            engine.emplace();
        });
    };
}

} // namespace

Row startRow() {
    return {.name = "start", .budget = 1.5, .ours = ours, .floor = bare, .launches = 31, .samplesPerLaunch = 1};
}

} // namespace kestrelon::bench
