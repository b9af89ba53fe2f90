#include "engine/bridges/FetchHandler.h"

#include "platform/Http.h"
#include "platform/HttpStatus.h"
#include "support/JsonText.h"
#include "support/LoggedUrl.h"
#include "support/Utf8.h"

#include <kestrelon/KestrelonLogger.h>

namespace kestrelon {
namespace {

using Kind = KestrelonEngagementError::Kind;

QUrl buildUrl(const QJsonValue& value) {
    if (!value.isString())
        throw KestrelonEngagementError(Kind::invalidParameters, "Missing URL parameter");
    const QString text = value.toString();
    const auto isControl = [](QChar character) { return character.category() == QChar::Other_Control; };
    QUrl url(text);
    if (!Http::isWebUrl(url) || std::ranges::any_of(text, isControl))
        throw KestrelonEngagementError(Kind::networkRequestFailed, "Invalid URL: " + text);
    return url;
}

// One value that is no text drops them all.
HttpHeaders buildHeaders(const QJsonObject& fields) {
    HttpHeaders headers;
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        if (!field->isString())
            return {};
        headers.append({field.key().toUtf8(), field->toString().toUtf8()});
    }
    return headers;
}

HttpRequest buildRequest(const QJsonObject& args) {
    const QJsonObject options = args["options"].toObject();
    HttpRequest request{.url = buildUrl(args["url"]),
                        .method = options["method"].toString("GET").toUtf8(),
                        .headers = buildHeaders(options["headers"].toObject()),
                        .body = options["body"].toString().toUtf8()};
    if (!Http::isToken(request.method))
        throw KestrelonEngagementError(Kind::invalidParameters, "Invalid HTTP method");
    for (const auto& [name, value] : request.headers)
        if (!Http::isToken(name) || !Http::isFieldValue(value))
            throw KestrelonEngagementError(Kind::invalidParameters, "Invalid HTTP header");
    return request;
}

QJsonObject describe(const HttpResponse& response) {
    QJsonObject headers;
    for (const auto& [name, value] : response.headers)
        headers.insert(QString::fromLatin1(name), decodeUtf8(value).value_or(QString::fromLatin1(value)));
    const QString body = decodeUtf8(response.body).value_or(QString());
    return {{"status", response.status},
            {"statusText", Http::reasonPhrase(response.status)},
            {"ok", response.status < 400},
            {"headers", headers},
            {"data", body.isEmpty() ? "{}" : body}};
}

AsyncNativeBridge::Result handleResponse(const HttpResult& result) {
    if (!result.response) {
        logger()->error("Network error: " + result.error);
        return KestrelonEngagementError(Kind::networkRequestFailed, result.error);
    }
    const auto text = toJSONString(describe(*result.response));
    if (!text) {
        logger()->error("Failed to convert response to JSON");
        return KestrelonEngagementError(Kind::dataConversionFailed);
    }
    logger()->log("Request completed successfully");
    return *text;
}

} // namespace

void FetchHandler::handle(const QJsonObject& args, const AsyncNativeBridge::Completion& completion) {
    performRequest(buildRequest(args), completion);
}

void FetchHandler::performRequest(const HttpRequest& request, const AsyncNativeBridge::Completion& completion) {
    logger()->log("Starting network request to: " + loggedUrl(request.url));
    const std::lock_guard lock(mutex_);
    const quint64 number = ++transferCount_;
    transfers_[number] = Http::send(request, [handler = weak_from_this(), number, completion](HttpResult result) {
        if (const auto self = handler.lock()) {
            self->forget(number);
            completion(handleResponse(result));
        }
    });
}

void FetchHandler::forget(quint64 number) {
    const std::lock_guard lock(mutex_);
    transfers_.erase(number);
}

} // namespace kestrelon
