#pragma once

#include <QMap>
#include <QUrl>

#include <functional>
#include <memory>

namespace kestrelon::test {

// A real HTTP server on a free loopback port, with its own threads. Unknown paths answer 404.
class LoopbackServer {
public:
    struct FormPart {
        QString fileName;
        QString contentType;
        QByteArray content;
    };

    struct Request {
        QString method;
        QString path;
        // Path and query as they were sent.
        QString target;
        // By lower-case name.
        QMap<QString, QString> headers;
        QByteArray body;
        // A multipart body as the server's own parser read it, by field name.
        QMap<QString, FormPart> form;
    };

    struct Response {
        int status = 200;
        QByteArray body;
        QString contentType = "application/json";
        QMap<QString, QString> headers;
    };

    // Runs on a thread of the server.
    using Handler = std::function<Response(const Request&)>;

    LoopbackServer();
    ~LoopbackServer();

    // These answer any method, and may be called again at any time to change the answer.
    void handle(const QString& path, Handler handler);
    void respond(const QString& path, Response response);
    // Accepts requests and says nothing until the server is destroyed.
    void staySilent(const QString& path);

    // Like "http://127.0.0.1:40123".
    QString origin() const;
    QUrl url(const QString& pathAndQuery) const;

    QList<Request> requests() const;
    QList<Request> requests(const QString& path) const;

    // An origin on which nothing listens.
    static QString deadOrigin();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace kestrelon::test
