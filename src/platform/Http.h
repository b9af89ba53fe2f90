#pragma once

#include "platform/Clock.h"
#include "platform/Subscription.h"

#include <QUrl>

#include <optional>

namespace kestrelon {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    HttpHeaders headers;
    QByteArray body;
    // How long the server may stay silent, in real time.
    Seconds timeout = 60s;
    // How long the whole exchange may take, redirects included, in real time: a server that sends a byte now and then
    // is given up too. Its passing is logged.
    Seconds deadline = 300s;
    // An answer is held in the host's memory, so one that is longer, or never ends, fails the request.
    qint64 maximumAnswerSize = qint64{64} << 20;
    // Asked on the network thread about the request that a redirect leads to. A refused redirect is the response.
    std::function<bool(const HttpRequest&)> allowsRedirect;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
};

// Any answer of a server is a response, whatever its status. Without one, `error` says why, without the user
// information of an address, so that it may be logged.
struct HttpResult {
    std::optional<HttpResponse> response;
    QString error;
    bool timedOut = false;
};

using HttpCompletion = std::function<void(HttpResult)>;

// Only http and https are loaded, also after a redirect; credentials do not follow a redirect to another origin.
// Any thread may call these.
namespace Http {

bool isWebUrl(const QUrl& url);
// The token and field rules of HTTP. A request that breaks them fails without being sent.
bool isToken(const QByteArray& text);
bool isFieldValue(const QByteArray& text);

// Completes once, on the network thread, unless it is cancelled first.
Subscription send(HttpRequest request, HttpCompletion completion);

// Completes on the main thread. Cancelling there guarantees that the completion is not called.
Subscription sendForMain(HttpRequest request, HttpCompletion completion);

// Blocks for the request's timeout or deadline at the most, however slowly the server answers.
HttpResult sendAndWait(HttpRequest request);

} // namespace Http
} // namespace kestrelon
