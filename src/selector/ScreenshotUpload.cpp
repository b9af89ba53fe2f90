#include "selector/ScreenshotUpload.h"

#include "platform/BuildSettings.h"
#include "platform/Http.h"
#include "platform/LoggedUrl.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "platform/host/Scenes.h"
#include "platform/host/Screen.h"
#include "selector/CapturedElement.h"
#include "selector/MultipartFormBody.h"
#include "support/Utf8.h"

#include <kestrelon/KestrelonLogger.h>

#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QUuid>

namespace kestrelon {
namespace {

using Error = KestrelonEngagementError;

struct Capture {
    QImage image;
    QList<CapturedElement> elements;
};

std::optional<Capture> captureScreen() {
    const auto fail = [](const QString& message) {
        logger()->error(message);
        return std::nullopt;
    };
    logger()->log("Capturing visibile elements on screen");
    QWidget* window = frontWindow();
    if (!window)
        return fail("Failed to perform capture, could not find active window");
    const QImage image = snapshot(window);
    if (image.isNull())
        return fail("Failed to capture screenshot");
    const auto elements = captureVisibleElements();
    if (!elements)
        return fail("Failed to capture visible elements on screen");
    logger()->log("Successfully captured visible elements on screen");
    logger()->log("Beginning screenshot upload");
    return Capture{image, *elements};
}

bool hasTrustedOrigin(const QUrl& url, const QStringList& trustedOrigins) {
    const auto origin = [](const QUrl& of) {
        return std::tuple(of.scheme(), of.host(), of.port(of.scheme() == u"https" ? 443 : 80));
    };
    return Http::isWebUrl(url) && std::ranges::any_of(trustedOrigins, [&](const QString& trusted) {
               return origin(QUrl(trusted.trimmed())) == origin(url);
           });
}

// The upload's path is appended to the origin's text, so anything more than an origin would let a link choose it.
bool isBareOrigin(const QUrl& url) {
    return !url.authority().contains(u'@') && !url.hasQuery() && !url.hasFragment() &&
           (url.path().isEmpty() || url.path() == u"/");
}

// Why nothing may go to the origin, if it may not.
QString refusalOf(const QUrl& origin) {
    if (!isBareOrigin(origin))
        return "a dashboard's origin is its scheme, host and port, without user information, path, "
               "query or fragment";
    if (!hasTrustedOrigin(origin, buildSettings().trustedOrigins))
        return "the dashboard's origin is not among the trusted origins, which the build setting "
               "KESTRELON_TRUSTED_ORIGINS lists";
    return {};
}

// "390.0" in any locale.
QByteArray points(double length) {
    const QByteArray text = QByteArray::number(length, 'f', QLocale::FloatingPointShortest);
    return text.contains('.') ? text : text + ".0";
}

// Any thread. Nothing when the picture cannot be encoded.
std::optional<HttpRequest> makeRequest(const Capture& capture, const QString& uuid, const QUrl& origin) {
    QBuffer png;
    if (!capture.image.save(&png, "PNG"))
        return std::nullopt;
    const QByteArray boundary = QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
    MultipartFormBody form(boundary);
    form.addField("uuid", uuid.toUtf8());
    form.addField("width", points(capture.image.deviceIndependentSize().width()));
    form.addField("height", points(capture.image.deviceIndependentSize().height()));
    form.addField("elements", encodeElements(capture.elements));
    form.addFile("screenshot", "screenshot.png", "image/png", png.data());
    return HttpRequest{.url = QUrl::fromEncoded(origin.toEncoded() + "/a/upload-mobile-screenshot/"),
                       .method = "POST",
                       .headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary}},
                       .body = form.finalize(),
                       .timeout = 60s};
}

std::optional<Error> outcome(const HttpResult& result) {
    if (!result.response)
        return Error(Error::Kind::networkRequestFailed, result.error);
    const int status = result.response->status;
    if (status >= 200 && status <= 299) {
        logger()->debug(QString("Screenshot uploaded successfully!"));
        return std::nullopt;
    }
    logger()->error("Failed to upload screenshot data: " + QString::number(status) + u' ' +
                    decodeUtf8(result.response->body).value_or("Unknown error"));
    return Error(Error::Kind::failedToCaptureScreen);
}

// Main thread only.
struct Upload {
    void send(std::optional<HttpRequest> request) {
        if (!request)
            return completion(Error(Error::Kind::failedToCaptureScreen));
        // A redirect that turns the upload into a GET leaves the form behind, so its answer would prove nothing.
        request->allowsRedirect = [trusted = buildSettings().trustedOrigins](const HttpRequest& next) {
            return next.method == "POST" && hasTrustedOrigin(next.url, trusted);
        };
        transfer = Http::sendForMain(*std::move(request),
                                     [done = completion](const HttpResult& result) { done(outcome(result)); });
    }

    CaptureCompletion completion;
    Subscription transfer;
};

} // namespace

Subscription captureAndUpload(const QString& uuid, const QUrl& origin, CaptureCompletion completion) {
    auto upload = std::make_shared<Upload>(Upload{.completion = std::move(completion)});
    // Nothing of the screen is taken for an origin that would not receive it.
    const QString refusal = refusalOf(origin);
    if (!refusal.isEmpty())
        logger()->warn("Refused to upload a screenshot to " + loggedUrl(origin) + ": " + refusal);
    std::optional<Capture> capture = refusal.isEmpty() ? captureScreen() : std::nullopt;
    // Encoding the picture takes long enough for the host to stutter.
    backgroundQueue().post([weakUpload = std::weak_ptr(upload), capture = std::move(capture), uuid, origin] {
        MainQueue::post([weakUpload, request = capture ? makeRequest(*capture, uuid, origin) : std::nullopt] {
            if (const auto pending = weakUpload.lock())
                pending->send(request);
        });
    });
    return Subscription([upload = std::move(upload)] { upload->transfer.cancel(); });
}

} // namespace kestrelon
