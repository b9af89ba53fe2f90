/*
 * Runs the HTTP client over real sockets on this machine. LoopbackServer answers by path, while
 * HttpMidAnswer hands the test the bare socket, so that an answer can be endless, slow or cut
 * short. sendAndWait() blocks the caller; sendForMain() and send() return a handle, which a test
 * keeps for as long as it awaits the answer, detaches or cancels. Time limits are measured on the
 * real clock, so those checks set lower bounds and leave room for a busy machine.
 */
#include "harness/Harness.h"
#include "harness/LoopbackServer.h"
#include "harness/QtWarnings.h"
#include "platform/Http.h"
#include "platform/MainQueue.h"
#include "platform/NetworkThread.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <future>

namespace kestrelon::test {
namespace {

LoopbackServer::Response redirectTo(const QString& location, int status = 302) {
    return {.status = status, .headers = {{"Location", location}}};
}

TEST(Http, SendsTheRequestAndTakesAnyStatusAsAResponse) {
    LoopbackServer server;
    for (const int status : {200, 401, 404, 500}) {
        server.respond("/a", {.status = status, .body = "answer"});
        const auto result =
            Http::sendAndWait({.url = server.url("/a?b=c"), .method = "PUT", .headers = {{"X-A", "1"}}, .body = "hi"});
        // An error status is still a response; the error text is for requests that got none.
        ASSERT_TRUE(result.response) << result.error.toStdString();
        EXPECT_EQ(result.response->status, status);
        EXPECT_EQ(result.response->body, "answer");
    }
    // The first of the four equal requests stands for all. The server lists header names in lower
    // case, hence "x-a" for the "X-A" that was sent.
    const auto request = server.requests().first();
    EXPECT_EQ(request.method + " " + request.target + " " + request.headers["x-a"] + " " + request.body,
              "PUT /a?b=c 1 hi");
}

TEST(Http, FailsWithoutAResponse) {
    LoopbackServer server;
    server.respond("/file", redirectTo("file:///etc/passwd"));
    server.respond("/loop", redirectTo("/loop"));
    server.respond("/long", {.body = QByteArray(101, 'x')});
    // One way to fail for each entry: an answer one byte over its limit, a file URL given
    // directly, a server that is not there, a redirect to a file, a redirect without end, and line
    // breaks in a method or a header value that would add lines to the request.
    const std::vector<HttpRequest> requests{
        {.url = server.url("/long"), .maximumAnswerSize = 100},
        {.url = QUrl("file:///etc/passwd")},
        {.url = QUrl(LoopbackServer::deadOrigin())},
        {.url = server.url("/file")},
        {.url = server.url("/loop")},
        {.url = server.url("/never"), .method = "GET /never HTTP/1.1\r\nX:"},
        {.url = server.url("/never"), .headers = {{"X", "a\r\nY: b"}}},
    };
    for (const auto& request : requests) {
        const auto result = Http::sendAndWait(request);
        // Holds only if all three are so: no response, no timeout, and an error text that says
        // why.
        EXPECT_FALSE(result.response || result.timedOut || result.error.isEmpty()) << qPrintable(request.url.url());
    }
    // The requests with line breaks were refused before anything was sent.
    EXPECT_TRUE(server.requests("/never").isEmpty());

    server.staySilent("/silent");
    EXPECT_TRUE(Http::sendAndWait({.url = server.url("/silent"), .timeout = 50ms}).timedOut);
}

// Qt's own timers may ring a little early; a server gets all of its time, whether the caller waits or is called back.
TEST(Http, ATimeoutNeverEndsBeforeItsTime) {
    LoopbackServer server;
    server.staySilent("/silent");
    // The callbacks keep a reference to their element, so the vector gets its full size first and
    // never grows. The handle is the last member and thus the first to be destroyed.
    struct Waiting {
        Seconds timeout;
        QElapsedTimer sinceSent;
        std::optional<HttpResult> result;
        qint64 elapsed = 0;
        Subscription transfer;
    };
    std::vector<Waiting> waiting(6);
    for (std::size_t index = 0; index < waiting.size(); ++index) {
        Waiting& one = waiting[index];
        // From 0.7 s to 1.95 s in steps of 0.25 s, all under way at the same time.
        one.timeout = Seconds(0.7 + 0.25 * double(index));
        // Started before the request is sent, so the measured time can only be longer than the
        // client's own wait, never shorter.
        one.sinceSent.start();
        one.transfer = Http::sendForMain(
            {.url = server.url("/silent"), .method = index % 2 ? "HEAD" : "GET", .timeout = one.timeout},
            [&one](const HttpResult& result) {
                one.elapsed = one.sinceSent.elapsed();
                one.result = result;
            });
    }
    QElapsedTimer sinceCalled;
    sinceCalled.start();
    EXPECT_TRUE(Http::sendAndWait({.url = server.url("/silent"), .timeout = 1250ms, .deadline = 1250ms}).timedOut);
    EXPECT_GE(sinceCalled.elapsed(), 1250);
    ASSERT_TRUE(
        waitUntil([&] { return std::ranges::all_of(waiting, [](auto& one) { return one.result.has_value(); }); }));
    for (const Waiting& one : waiting) {
        EXPECT_TRUE(one.result->timedOut);
        // elapsed() counts whole milliseconds, so a fraction in the timeout is rounded up before
        // the two are compared.
        EXPECT_GE(one.elapsed, std::chrono::ceil<std::chrono::milliseconds>(one.timeout).count());
    }
}

TEST(Http, RedirectsKeepCredentialsOnTheirOriginAndCanBeRefused) {
    LoopbackServer server;
    LoopbackServer other;
    // A 307 keeps the method and the body, and the same origin keeps the credentials. The 302 that
    // follows leads to another origin, where the POST becomes a GET without them.
    server.respond("/a", redirectTo("/b", 307));
    server.respond("/b", redirectTo(other.origin() + "/c"));
    HttpRequest request{.url = server.url("/a"), .method = "POST", .headers = {{"Authorization", "key"}}, .body = "x"};

    // The other server has nothing at /c, and its 404 is the final response.
    EXPECT_EQ(Http::sendAndWait(request).response.value().status, 404);
    EXPECT_EQ(server.requests("/b").value(0).headers["authorization"], "key");
    EXPECT_EQ(server.requests("/b").value(0).body, "x");
    EXPECT_EQ(other.requests().value(0).method, "GET");
    EXPECT_FALSE(other.requests().value(0).headers.contains("authorization"));

    request.allowsRedirect = [](const HttpRequest&) { return false; };
    // A refused redirect is no failure: the caller gets the redirect itself as the response.
    EXPECT_EQ(Http::sendAndWait(request).response.value().status, 307);
}

TEST(Http, CompletesOnTheMainThreadUnlessCancelled) {
    LoopbackServer server;
    int completions = 0;
    // The cancelled request would add 10, and the second adds 1 only on the main thread. A sum of
    // exactly 1 therefore proves both rules at once.
    Http::sendForMain({.url = server.url("/")}, [&](auto) { completions += 10; }).cancel();
    Http::sendForMain({.url = server.url("/")}, [&](auto) { completions += MainQueue::isCurrent(); }).detach();
    EXPECT_TRUE(waitUntil([&] { return completions > 0; }));
    // Gives a completion that should not come the time to show itself.
    settle();
    EXPECT_EQ(completions, 1);
}

// A server whose answer the test writes by hand.
class HttpMidAnswer : public testing::Test {
protected:
    // Without a port given, the system picks a free one, which url() then reads back.
    void SetUp() override { ASSERT_TRUE(server.listen(QHostAddress::LocalHost)); }

    QUrl url() const { return {"http://127.0.0.1:" + QString::number(server.serverPort())}; }

    // Returns as soon as the first bytes of a request are there, which need not be all of it. The
    // server is the parent of the socket, but a test drops the socket first, which also takes it
    // off its parent.
    std::unique_ptr<QTcpSocket> nextRequest() {
        EXPECT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        EXPECT_TRUE(waitUntil([&] { return socket->bytesAvailable() > 0; }));
        return socket;
    }

    QTcpServer server;
};

TEST_F(HttpMidAnswer, AnEndlessAnswerIsCutOff) {
    QString error;
    const auto transfer = Http::sendForMain({.url = url(), .maximumAnswerSize = 1 << 20},
                                            [&](const HttpResult& result) { error = result.error; });
    const auto socket = nextRequest();
    // No Content-Length, so the client cannot know the size beforehand and has to count what
    // arrives.
    socket->write("HTTP/1.1 200 OK\r\n\r\n");
    EXPECT_TRUE(waitUntil([&] {
        if (socket->state() != QTcpSocket::ConnectedState)
            return true;
        // The next 64 KiB go out only when the last have left, so nothing piles up here. Sixteen
        // such pieces reach the limit of 1 MiB, and the client then closes the connection, which
        // ends the wait.
        if (socket->bytesToWrite() == 0)
            socket->write(QByteArray(1 << 16, 'x'));
        return false;
    }));
    EXPECT_TRUE(waitUntil([&] { return error == "The answer is too large."; }));
}

// A Qt message handler is a plain function that can capture nothing, so the lines are kept outside
// the test.
QStringList sdkLines;

void collectSdkLines(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (QByteArrayView(context.category).startsWith("KestrelonEngagement"))
        sdkLines.append(message);
}

// The answer is written a byte at a time, every `interval` of the real clock, until `isDone`. Returns the longest
// that the server was silent, as far as the test can tell: a busy machine may stretch every interval.
std::chrono::milliseconds trickle(QTcpSocket& socket, std::chrono::milliseconds interval,
                                  const std::function<bool()>& isDone) {
    QElapsedTimer sinceByte;
    sinceByte.start();
    std::chrono::milliseconds longestSilence{0};
    EXPECT_TRUE(waitUntil([&] {
        if (isDone())
            return true;
        if (sinceByte.elapsed() >= interval.count()) {
            // restart() returns the time since the last byte and begins the next measurement in
            // one step.
            longestSilence = std::max(longestSilence, std::chrono::milliseconds(sinceByte.restart()));
            socket.write("x");
        }
        return false;
    }));
    return longestSilence;
}

// A byte now and then keeps the server from ever being silent for long.
TEST_F(HttpMidAnswer, ATricklingAnswerIsGivenUpAtTheDeadline) {
    const QtMessageHandler previous = qInstallMessageHandler(collectSdkLines);
    std::optional<HttpResult> result;
    QElapsedTimer sinceSent;
    sinceSent.start();
    const auto transfer =
        Http::sendForMain({.url = QUrl(url().toString() + "/slow?token=secret"), .timeout = 60s, .deadline = 1s},
                          [&](const HttpResult& answer) { result = answer; });
    const auto socket = nextRequest();
    // At ten bytes a second the promised million never completes, and the 60 s timeout never runs
    // out between two bytes. Only the deadline can end this.
    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
    trickle(*socket, 100ms, [&] { return result.has_value(); });
    // Restored before the first ASSERT, which would leave the test with the handler still in
    // place.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(result);
    EXPECT_GE(sinceSent.elapsed(), 1000);
    EXPECT_TRUE(result->timedOut);
    // Status and headers did arrive, but an answer that is given up is not handed over in part.
    EXPECT_EQ(result->response, std::nullopt);
    // The query is left out of the log line, since it may carry credentials.
    EXPECT_EQ(sdkLines, QStringList{"Warning: Gave up a request to " + url().toString() +
                                    "/slow that took longer than its deadline of 1 s"});
}

// The timeout counts from the last byte, so an answer that comes slowly but steadily arrives whole.
TEST_F(HttpMidAnswer, ATimeoutCountsFromTheLastByte) {
    constexpr auto timeout = 2s;
    std::optional<HttpResult> result;
    const auto transfer =
        Http::sendForMain({.url = url(), .timeout = timeout}, [&](const HttpResult& answer) { result = answer; });
    const auto socket = nextRequest();
    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Goes on for 3 s, longer than the timeout of 2 s, so a timeout that counted from the start
    // would cut it off.
    const auto longestSilence = trickle(*socket, 100ms, [&] { return result || sinceStart.elapsed() > 3000; });
    // Far fewer bytes than promised have gone out, so closing the connection is what ends the
    // transfer.
    socket->close();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // Only a server that really stayed silent for the timeout may have been given up.
    EXPECT_TRUE(!result->timedOut || longestSilence >= timeout) << longestSilence.count() << " ms";
    EXPECT_GE(sinceStart.elapsed(), 3000);
}

TEST_F(HttpMidAnswer, CancellingJustAsARequestFailsIsSilent) {
    const QtWarnings warnings;
    auto transfer = Http::send({.url = url()}, [](auto) {});
    const auto socket = nextRequest();
    // The network thread is held up, so that it hears of the cancellation and of the 404 in one turn.
    std::promise<void> answered;
    NetworkThread::post([done = answered.get_future().share()] { done.wait(); });
    // The order matters: the thread is held, the cancellation is queued, the answer arrives and
    // the connection ends, and only then is the thread let go.
    transfer.cancel();
    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(waitUntil([&] { return socket->state() == QTcpSocket::UnconnectedState; }));
    answered.set_value();
    settle();
    EXPECT_EQ(warnings.messages(), QStringList());
}

} // namespace
} // namespace kestrelon::test
