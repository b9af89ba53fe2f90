/*
 * Runs an HTTP server inside the test process, lets a test set its answers and keeps what arrived.
 * The constructor routes requests to State::serve(), which converts the library's request, records
 * it, finds a handler by path and copies the handler's response out. Handlers and recorded
 * requests are shared by the test and the server's threads under one mutex, but a handler runs
 * without it. The destructor frees the silent handlers before it stops the server and joins the
 * listening thread.
 */
#include "harness/LoopbackServer.h"

#include <httplib.h>

#include <future>

namespace kestrelon::test {
namespace {

QString text(const std::string& bytes) {
    return QString::fromStdString(bytes);
}

LoopbackServer::Request convert(const httplib::Request& in) {
    LoopbackServer::Request out{.method = text(in.method), .path = text(in.path), .target = text(in.target)};
    out.body = QByteArray::fromStdString(in.body);
    // insert() replaces, so a header or form field that was sent more than once keeps only the
    // value visited last.
    for (const auto& [name, value] : in.headers)
        out.headers.insert(text(name).toLower(), text(value));
    for (const auto& [name, part] : in.files)
        out.form.insert(text(name),
                        {text(part.filename), text(part.content_type), QByteArray::fromStdString(part.content)});
    return out;
}

// Left to itself the library refuses a form without a line break after its closing boundary, which RFC 2046 allows.
// Its parser has handed over every part by then, so its verdict is not asked for.
httplib::Request withContent(httplib::Request request, const httplib::ContentReader& read) {
    // Where the next bytes go: the body at first, then the content of the part begun last.
    // Returning true from the callbacks tells the library to go on.
    std::string* content = &request.body;
    const auto append = [&](const char* bytes, size_t size) {
        content->append(bytes, size);
        return true;
    };
    const auto beginPart = [&](const httplib::MultipartFormData& part) {
        // Parts with the same name are all kept here. Adding one does not move the others, so the
        // pointer stays good until the next part begins.
        content = &request.files.emplace(part.name, part)->second.content;
        return true;
    };
    if (request.is_multipart_form_data())
        read(beginPart, append);
    else
        read(append);
    return request;
}

} // namespace

struct LoopbackServer::State {
    void serve(const httplib::Request& in, httplib::Response& out) {
        const Request request = convert(in);
        std::unique_lock lock(mutex);
        // Recorded before the answer is made, so a client that has its response can count on the
        // request being listed, and requests to silent paths are listed too.
        requests.push_back(request);
        // Copied under the lock, because handle() may replace it at any time. An unknown path
        // gives an empty handler, which becomes the 404 below.
        const Handler handler = handlers.value(request.path);
        // A handler may block until the server is destroyed. Holding the lock meanwhile would
        // stall other requests, handle() and requests().
        lock.unlock();

        const Response response = handler ? handler(request) : Response{.status = 404};
        out.status = response.status;
        out.set_content(response.body.toStdString(), response.contentType.toStdString().c_str());
        for (const auto& [name, value] : response.headers.asKeyValueRange())
            out.set_header(name.toStdString().c_str(), value.toStdString());
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::promise<void> stopping;
    // Must stay below the promise, from which it is initialized.
    std::shared_future<void> stopped = stopping.get_future();
    std::mutex mutex;
    QMap<QString, Handler> handlers;
    std::vector<Request> requests;
};

LoopbackServer::LoopbackServer() : state_(std::make_unique<State>()) {
    const httplib::Server::Handler serve = [this](const auto& in, auto& out) { state_->serve(in, out); };
    auto& server = state_->server;
    server.Get(".*", serve).Put(".*", serve).Patch(".*", serve).Delete(".*", serve);
    // Takes the body through a reader, so that withContent() collects it and the library's verdict
    // on the form does not decide the answer.
    server.Post(".*", [serve](const httplib::Request& in, httplib::Response& out, const httplib::ContentReader& read) {
        serve(withContent(in, read), out);
    });
    // A connection that is kept alive would hold up the destructor, and a shared port would mix up parallel tests.
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(1);
    server.set_socket_options([](socket_t) {});
    // Binding comes before the thread starts, so the port the system chose is known to origin() at
    // once.
    state_->port = server.bind_to_any_port("127.0.0.1");
    state_->thread = std::thread([&server] { server.listen_after_bind(); });
    // A request or a stop() right after construction then meets a running server.
    while (!server.is_running())
        std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    // Has to come first: a silent handler returns only after this, and the join would wait for it
    // forever.
    state_->stopping.set_value();
    state_->server.stop();
    state_->thread.join();
}

void LoopbackServer::handle(const QString& path, Handler handler) {
    const std::lock_guard lock(state_->mutex);
    // Replaces an earlier handler of the path. A request already being answered goes on with its
    // own copy.
    state_->handlers.insert(path, std::move(handler));
}

void LoopbackServer::respond(const QString& path, Response response) {
    handle(path, [response = std::move(response)](const Request&) { return response; });
}

void LoopbackServer::staySilent(const QString& path) {
    // Each request waits on its own copy of the shared future, so one set_value() wakes them all.
    // The 503 only ends the call.
    handle(path, [stopped = state_->stopped](const Request&) {
        stopped.wait();
        return Response{.status = 503};
    });
}

QString LoopbackServer::origin() const {
    return "http://127.0.0.1:" + QString::number(state_->port);
}

// The argument must begin with a slash, or it would run into the port number.
QUrl LoopbackServer::url(const QString& pathAndQuery) const {
    return {origin() + pathAndQuery};
}

QList<LoopbackServer::Request> LoopbackServer::requests() const {
    const std::lock_guard lock(state_->mutex);
    // A copy in order of arrival, which later requests do not change.
    return {state_->requests.begin(), state_->requests.end()};
}

QList<LoopbackServer::Request> LoopbackServer::requests(const QString& path) const {
    auto result = requests();
    result.removeIf([&](const Request& request) { return request.path != path; });
    return result;
}

QString LoopbackServer::deadOrigin() {
    return "http://127.0.0.1:1";
}

} // namespace kestrelon::test
