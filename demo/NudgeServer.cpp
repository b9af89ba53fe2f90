/*
 * Runs a small HTTP server on a loopback port that the system picks. The constructor binds the
 * port, writes the resulting address into the nudges, adds the routes and only then starts the
 * thread that listens. Pictures are drawn from SVG resources on request, and other media are read
 * from the resources as they are.
 */
#include "NudgeServer.h"

#include "app/Widgets.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>

#include <atomic>
#include <httplib.h>

namespace demo {
namespace {

// With the query "tall", an upright cut from the middle of the picture.
void serveLandscape(const httplib::Request& request, httplib::Response& response) {
    const QString name = QString::fromStdString(request.matches[1]);
    if (!QFile::exists(":/demo/media/" + name + ".svg")) {
        response.status = 404;
        return;
    }
    // At 900 high the picture is 1600 wide, and the cut runs from 500 to 1130. The plain one is
    // 800 by 450.
    const QImage image = request.has_param("tall") ? picture(name, 900).copy(500, 0, 630, 900) : picture(name, 450);
    QBuffer png;
    image.save(&png, "PNG");
    response.set_content(png.data().toStdString(), "image/png");
}

void serveFile(const httplib::Request& request, httplib::Response& response) {
    QFile file(":/demo" + QString::fromStdString(request.path));
    if (file.open(QIODevice::ReadOnly))
        response.set_content(file.readAll().toStdString(), request.matches[1] == "gif" ? "image/gif" : "video/mp4");
    else
        response.status = 404;
}

// The library compresses plain "application/json", which on loopback only costs time and megabytes.
// Sent in slices of the one copy: a large file is then not copied again for each request.
httplib::Server::Handler answerWith(const QList<QByteArray>& files) {
    std::vector<std::shared_ptr<const std::string>> bodies;
    for (const QByteArray& json : files)
        bodies.push_back(std::make_shared<const std::string>(json.toStdString()));
    return [bodies = std::move(bodies), next = std::make_shared<std::atomic<std::size_t>>(0)](const auto&,
                                                                                              auto& response) {
        // Requests may run on several threads, so the counter is atomic, and copies of the handler
        // share it. With two files, requests 0, 1 and 2 get files 0, 1 and 0. The list needs at
        // least one file, since the count is taken modulo its size.
        auto body = bodies[next->fetch_add(1) % bodies.size()];
        response.set_content_provider(body->size(), "application/json; charset=utf-8",
                                      [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                          // The captured pointer keeps the body alive, as the
                                          // library calls this after the handler has returned.
                                          return sink.write(body->data() + offset, length);
                                      });
    };
}

} // namespace

NudgeServer::NudgeServer(const QJsonObject& nudges) : NudgeServer(QList<QJsonObject>{nudges}) {}

NudgeServer::NudgeServer(const QList<QJsonObject>& files) : server_(std::make_unique<httplib::Server>()) {
    // Each connection ends after one request, so none stays idle and holds a worker thread.
    server_->set_keep_alive_max_count(1);
    server_->set_keep_alive_timeout(1);
    server_->set_socket_options([](socket_t) {});
    // Bound before the bodies are built, because they contain the port.
    const int port = server_->bind_to_any_port("127.0.0.1");
    if (port < 0)
        throw std::runtime_error("could not listen on a loopback port");
    origin_ = "http://127.0.0.1:" + QString::number(port);

    server_->Get("/sdk/v1/init_config", answerWith({"{}"}));
    QList<QByteArray> bodies;
    for (const QJsonObject& nudges : files)
        bodies.append(QJsonDocument(nudges).toJson().replace("{origin}", origin_.toUtf8()));
    server_->Get("/sdk/v1/nudges", answerWith(bodies));
    server_->Get(R"(/media/(\w+)\.png)", serveLandscape);
    server_->Get(R"(/media/\w+\.(gif|mp4))", serveFile);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // `stop` has no effect on a server that is not running yet, and the destructor's `join` would
    // then wait forever.
    while (!server_->is_running())
        std::this_thread::yield();
}

NudgeServer::~NudgeServer() {
    server_->stop();
    thread_.join();
}

} // namespace demo
