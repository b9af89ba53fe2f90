/*
 * Lets two copies of this program talk over pipes, one line for each request and each answer. The
 * constructor starts the copy and blocks until serve() there reports ready; each ask() then sends
 * an empty line and waits for one marked line.
 */
#include "SideProcess.h"

#include "Measuring.h"

#include <QCoreApplication>

#include <iostream>

namespace kestrelon::bench {
namespace {

// What the side itself says begins so; anything else on its output, such as the engine's console, is passed on.
constexpr char marker[] = "side: ";

} // namespace

SideProcess::SideProcess(const QString& name) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(), {"--side", name});
    readLine();
}

SideProcess::~SideProcess() {
    // The end of its input ends the loop in serve(), so the process can finish by itself.
    process_.closeWriteChannel();
    process_.waitForFinished();
}

QByteArray SideProcess::ask() {
    process_.write("\n");
    return readLine();
}

QByteArray SideProcess::readLine() {
    constexpr int patienceMs = 300'000;
    for (;;) {
        // The limit of five minutes holds for each wait, not for the whole answer.
        while (!process_.canReadLine())
            require(process_.waitForReadyRead(patienceMs), "an answer from the measured process");
        const QByteArray line = process_.readLine();
        if (line.startsWith(marker))
            return line.sliced(sizeof marker - 1).trimmed();
        std::cerr << line.toStdString();
    }
}

void SideProcess::serve(const std::function<QString()>& answer) {
    // std::endl flushes; a line left in the buffer would keep the other end waiting.
    std::cout << marker << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        std::cout << marker << answer().toStdString() << std::endl;
}

} // namespace kestrelon::bench
