#pragma once

#include <QJsonObject>
#include <QList>

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace demo {

// Stands in for a project's server: on loopback and on its own thread, it serves the nudges and the demo's media.
// "{origin}" in the nudges becomes the server's own address. Given several files, it answers with each in turn, and
// then with the first again, as a project that changes between two requests.
class NudgeServer {
public:
    explicit NudgeServer(const QJsonObject& nudges);
    explicit NudgeServer(const QList<QJsonObject>& files);
    ~NudgeServer();

    QString origin() const { return origin_; }

private:
    std::unique_ptr<httplib::Server> server_;
    QString origin_;
    std::thread thread_;
};

} // namespace demo
