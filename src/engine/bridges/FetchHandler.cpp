#include "engine/bridges/FetchHandler.h"

#include "platform/Http.h"
#include "platform/HttpStatus.h"
#include "platform/LoggedUrl.h"
#include "support/JsonText.h"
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
        throw KestrelonEngagementError(Kind::networkRequestFailed, "Invalid URL: " + loggedUrl(text));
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

// Everything but the body.
QJsonObject describeHead(const HttpResponse& response) {
    QJsonObject headers;
    for (const auto& [name, value] : response.headers)
        headers.insert(QString::fromLatin1(name), decodeUtf8(value).value_or(QString::fromLatin1(value)));
    return {{"status", response.status},
            {"statusText", Http::reasonPhrase(response.status)},
            {"ok", response.status < 400},
            {"headers", headers}};
}

QByteArray escaped(char character) {
    switch (character) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return "\\u00" + QByteArray::number(static_cast<unsigned char>(character), 16).rightJustified(2, '0');
    }
}

// Below this a body is always text in the reply: reading it takes the engine well under a turn, and as its objects
// it costs the host a few times its size at most. From here on it stays native, to be read in pieces: a theme of many
// variables, which the engine would make as many objects and texts of, then never enters its heap.
constexpr qsizetype smallestHeldBody = qsizetype{256} << 10;

// Like the decoding of text, it drops a byte order mark. A body that is no text reads as an empty object.
QByteArray usableBody(QByteArray body) {
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    if (body.isEmpty() || !body.isValidUtf8())
        return "{}";
    return body;
}

// Appends the body as the member "data" to the JSON text of the rest. Written straight from the bytes, a large body is
// copied once on its way to the engine, not four times through text and a JSON document.
QByteArray withBody(QByteArray text, QByteArrayView body) {
    text.chop(1);
    text.reserve(text.size() + body.size() + body.size() / 8 + 16);
    text.append(",\"data\":\"");
    qsizetype runStart = 0;
    for (qsizetype index = 0; index < body.size(); ++index) {
        const char character = body[index];
        if (character == '"' || character == '\\' || static_cast<unsigned char>(character) < 0x20) {
            text.append(body.sliced(runStart, index - runStart)).append(escaped(character));
            runStart = index + 1;
        }
    }
    return text.append(body.sliced(runStart)).append("\"}");
}

AsyncNativeBridge::Result handleResponse(HttpResult result, bool holdsLargeBody) {
    if (!result.response) {
        logger()->error("Network error: " + result.error);
        return KestrelonEngagementError(Kind::networkRequestFailed, result.error);
    }
    const auto head = toJSONString(describeHead(*result.response));
    if (!head) {
        logger()->error("Failed to convert response to JSON");
        return KestrelonEngagementError(Kind::dataConversionFailed);
    }
    logger()->log("Request completed successfully");
    QByteArray body = usableBody(std::move(result.response->body));
    if (holdsLargeBody && body.size() >= smallestHeldBody)
        return AsyncNativeBridge::NativeBody{head->toUtf8(), std::move(body)};
    return AsyncNativeBridge::Utf8Text{withBody(head->toUtf8(), body)};
}

} // namespace

void FetchHandler::handle(const QJsonObject& args, const AsyncNativeBridge::Completion& completion) {
    performRequest(buildRequest(args), args["holdsLargeBody"].toBool(), completion);
}

void FetchHandler::performRequest(const HttpRequest& request, bool holdsLargeBody,
                                  const AsyncNativeBridge::Completion& completion) {
    logger()->log("Starting network request to: " + loggedUrl(request.url));
    const std::lock_guard lock(mutex_);
    const quint64 number = ++transferCount_;
    transfers_[number] =
        Http::send(request, [handler = weak_from_this(), number, holdsLargeBody, completion](HttpResult result) {
            if (const auto self = handler.lock()) {
                self->forget(number);
                completion(handleResponse(std::move(result), holdsLargeBody));
            }
        });
}

void FetchHandler::forget(quint64 number) {
    const std::lock_guard lock(mutex_);
    transfers_.erase(number);
}

} // namespace kestrelon
