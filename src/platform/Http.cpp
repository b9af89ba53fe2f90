#include "platform/Http.h"

#include "platform/LoggedUrl.h"
#include "platform/MainQueue.h"
#include "platform/NetworkThread.h"
#include "platform/SystemLog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <future>

namespace kestrelon::Http {
namespace {

constexpr int maximumRedirects = 16;

using RealClock = std::chrono::steady_clock;

HttpResult timeoutResult() {
    return {.error = "The request timed out.", .timedOut = true};
}

std::chrono::milliseconds boundedTimeout(Seconds timeout) {
    return timeout > 1ms ? std::chrono::ceil<std::chrono::milliseconds>(std::min<Seconds>(timeout, 24h)) : 1ms;
}

QString refusal(const HttpRequest& request) {
    const auto isWellFormed = [](const auto& header) { return isToken(header.first) && isFieldValue(header.second); };
    if (!isWebUrl(request.url))
        return "unsupported URL";
    if (!isToken(request.method) || !std::ranges::all_of(request.headers, isWellFormed))
        return "The request's method or headers are malformed.";
    return {};
}

QUrl originOf(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

void removeHeader(HttpHeaders& headers, const char* name) {
    headers.removeIf([name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

HttpRequest redirected(HttpRequest request, int status, const QUrl& target) {
    if (originOf(target) != originOf(request.url)) {
        removeHeader(request.headers, "Authorization");
        removeHeader(request.headers, "Cookie");
    }
    if ((status == 303 && request.method != "HEAD") || (status < 303 && request.method == "POST")) {
        request.method = "GET";
        request.body.clear();
        removeHeader(request.headers, "Content-Type");
        removeHeader(request.headers, "Content-Length");
    }
    request.url = target;
    return request;
}

// Qt's timers may fire early, coarse ones by up to a twentieth of their interval, so a time-out never takes a timer's
// word for it: it compares with the real clock, and while its time has not come, sets the timer again for what is
// left. Says whether the time has come.
bool hasCome(QTimer& alarm, RealClock::time_point time) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(time - RealClock::now());
    if (left <= 0ms)
        return true;
    alarm.start(left);
    return false;
}

// Any thread: a timer is deleted on the thread that made it.
void dropAlarm(QTimer*& alarm) {
    if (alarm)
        std::exchange(alarm, nullptr)->deleteLater();
}

// Qt's own transfer timeout is left off: its timer is coarse.
QNetworkRequest toQt(const HttpRequest& request) {
    QNetworkRequest result(request.url);
    for (const auto& [name, value] : request.headers)
        result.setRawHeader(name, result.hasRawHeader(name) ? result.rawHeader(name) + "," + value : value);
    if (!request.body.isEmpty() && !result.hasRawHeader("Content-Type"))
        result.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    return result;
}

// Qt also reports error statuses as errors; these are the ones that mean that no whole answer came.
bool isTransportError(QNetworkReply::NetworkError error) {
    return (error != QNetworkReply::NoError && error <= QNetworkReply::UnknownProxyError) ||
           error == QNetworkReply::ProtocolFailure;
}

// One request with its redirects. Network thread only.
class Transfer : public std::enable_shared_from_this<Transfer> {
public:
    Transfer(HttpRequest request, HttpCompletion completion)
        : request_(std::move(request)), completion_(std::move(completion)) {}
    ~Transfer() { stopAlarms(); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    void start() {
        startDeadline();
        body_.clear();
        if (const QString error = refusal(request_); !error.isEmpty())
            return complete({.error = error});
        auto& manager = NetworkThread::manager();
        reply_ = request_.method == "HEAD"  ? manager.head(toQt(request_))
                 : request_.method == "GET" ? manager.get(toQt(request_))
                                            : manager.sendCustomRequest(toQt(request_), request_.method, request_.body);
        // Without a limit, Qt goes on reading a fast, endless answer long after the reply has been dropped.
        reply_->setReadBufferSize(2 * request_.maximumAnswerSize);
        // The reply keeps the transfer alive. Its connections must not, since Qt may free them on another thread.
        reply_->setProperty("transfer", QVariant::fromValue(shared_from_this()));
        QObject::connect(reply_, &QNetworkReply::finished, reply_, [this] { finish(); });
        QObject::connect(reply_, &QNetworkReply::readyRead, reply_, [this] { readMore(); });
        QObject::connect(reply_, &QNetworkReply::downloadProgress, reply_, [this] { hear(); });
        QObject::connect(reply_, &QNetworkReply::uploadProgress, reply_, [this] { hear(); });
        startSilence();
    }

    void cancel() {
        completion_ = nullptr;
        stopAlarms();
        dropReply();
    }

    void complete(HttpResult result) {
        stopAlarms();
        if (const auto completion = std::exchange(completion_, nullptr))
            runLoggingExceptions([&] { completion(std::move(result)); });
    }

private:
    // Once, as the first request starts: its redirects count against the same deadline.
    void startDeadline() {
        if (deadline_ || !completion_)
            return;
        deadlineTime_ = RealClock::now() + boundedTimeout(request_.deadline);
        deadline_ = makeAlarm(&Transfer::passDeadline);
        hasCome(*deadline_, deadlineTime_);
    }

    // The request's timeout counts from when the server was last heard: each request of a redirect starts the count
    // again, as does every byte that goes either way.
    void startSilence() {
        hear();
        if (!silence_)
            silence_ = makeAlarm(&Transfer::passSilence);
        hasCome(*silence_, lastHeard_ + boundedTimeout(request_.timeout));
    }

    void hear() { lastHeard_ = RealClock::now(); }

    QTimer* makeAlarm(void (Transfer::*ring)()) {
        auto* alarm = new QTimer;
        alarm->setSingleShot(true);
        alarm->setTimerType(Qt::PreciseTimer);
        QObject::connect(alarm, &QTimer::timeout, alarm, [weakTransfer = weak_from_this(), ring] {
            if (const auto transfer = weakTransfer.lock())
                (*transfer.*ring)();
        });
        return alarm;
    }

    void stopAlarms() {
        dropAlarm(deadline_);
        dropAlarm(silence_);
    }

    void passSilence() {
        if (!completion_ || !silence_ || !hasCome(*silence_, lastHeard_ + boundedTimeout(request_.timeout)))
            return;
        dropReply();
        complete(timeoutResult());
    }

    void passDeadline() {
        if (!completion_ || !deadline_ || !hasCome(*deadline_, deadlineTime_))
            return;
        // Without its query either, which may hold secrets.
        writeSystemLog(QtWarningMsg, "Warning: Gave up a request to " +
                                         loggedUrl(request_.url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment)) +
                                         " that took longer than its deadline of " +
                                         QString::number(request_.deadline.count()) + " s");
        dropReply();
        complete(timeoutResult());
    }

    // Deleting a reply ends its transfer. abort() would make Qt complain whenever the reply also has an error.
    QNetworkReply* dropReply() {
        QNetworkReply* reply = std::exchange(reply_, nullptr);
        if (reply)
            reply->deleteLater();
        return reply;
    }

    // The answer is taken as it comes, into one buffer of the size that the server announced, so that a large one is
    // never held twice, in Qt's buffer and in ours. Says whether it may go on.
    bool readMore() {
        if (!reply_)
            return false;
        if (body_.isEmpty() && body_.capacity() == 0) {
            const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (announced > 0 && announced <= request_.maximumAnswerSize)
                body_.reserve(announced);
        }
        const qint64 available = reply_->bytesAvailable();
        if (body_.size() + available > request_.maximumAnswerSize) {
            dropReply();
            complete({.error = "The answer is too large."});
            return false;
        }
        if (available > 0) {
            hear();
            const qsizetype start = body_.size();
            body_.resize(start + available);
            body_.resize(start + std::max<qint64>(reply_->read(body_.data() + start, available), 0));
        }
        return true;
    }

    void finish() {
        if (!readMore())
            return;
        QNetworkReply* reply = dropReply();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
            return complete(timeoutResult());
        if (status == 0 || isTransportError(reply->error()))
            // Qt's description may name the address.
            return complete({.error = loggedUrl(reply->errorString())});
        if (!followRedirect(*reply, status))
            complete({.response = HttpResponse{status, reply->rawHeaderPairs(), std::exchange(body_, {})}});
    }

    bool followRedirect(const QNetworkReply& reply, int status) {
        if (!QList{301, 302, 303, 307, 308}.contains(status) || !reply.hasRawHeader("Location"))
            return false;
        const QUrl target = request_.url.resolved(QUrl::fromEncoded(reply.rawHeader("Location")));
        HttpRequest next = redirected(request_, status, target);
        if (request_.allowsRedirect && !request_.allowsRedirect(next))
            return false;
        request_ = std::move(next);
        if (++redirectCount_ > maximumRedirects)
            complete({.error = "too many HTTP redirects"});
        else
            start();
        return true;
    }

    HttpRequest request_;
    HttpCompletion completion_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    int redirectCount_ = 0;
    QTimer* deadline_ = nullptr;
    RealClock::time_point deadlineTime_;
    QTimer* silence_ = nullptr;
    RealClock::time_point lastHeard_;
};

// Returns what cancels the transfer.
Task startTransfer(HttpRequest request, HttpCompletion completion) {
    const auto transfer = std::make_shared<Transfer>(std::move(request), std::move(completion));
    if (!NetworkThread::post([transfer] { transfer->start(); }))
        transfer->complete({.error = "There is no running application."});
    return [weakTransfer = std::weak_ptr(transfer)] {
        if (weakTransfer.expired())
            return;
        NetworkThread::post([weakTransfer] {
            if (const auto running = weakTransfer.lock())
                running->cancel();
        });
    };
}

} // namespace

bool isWebUrl(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

bool isToken(const QByteArray& text) {
    constexpr std::string_view separators = "\"(),/:;<=>?@[\\]{}";
    return !text.isEmpty() && std::ranges::all_of(text, [&](char character) {
        return character > ' ' && character < 0x7f && separators.find(character) == std::string_view::npos;
    });
}

bool isFieldValue(const QByteArray& text) {
    return std::ranges::none_of(text, [](uchar byte) { return (byte < ' ' && byte != '\t') || byte == 0x7f; });
}

Subscription send(HttpRequest request, HttpCompletion completion) {
    return Subscription(startTransfer(std::move(request), std::move(completion)));
}

Subscription sendForMain(HttpRequest request, HttpCompletion completion) {
    // Only the main thread touches the completion, so what it holds is released there.
    const auto slot = std::make_shared<HttpCompletion>(std::move(completion));
    Task cancelTransfer = startTransfer(std::move(request), [slot](HttpResult result) {
        MainQueue::post([slot, result = std::move(result)] {
            if (const auto pending = std::exchange(*slot, nullptr))
                pending(result);
        });
    });
    return Subscription([slot, cancelTransfer = std::move(cancelTransfer)] {
        *slot = nullptr;
        cancelTransfer();
    });
}

HttpResult sendAndWait(HttpRequest request) {
    const auto timeout = boundedTimeout(std::min(request.timeout, request.deadline));
    const auto promise = std::make_shared<std::promise<HttpResult>>();
    auto future = promise->get_future();
    const auto transfer =
        send(std::move(request), [promise](HttpResult result) { promise->set_value(std::move(result)); });
    return future.wait_for(timeout) == std::future_status::ready ? future.get() : timeoutResult();
}

} // namespace kestrelon::Http
