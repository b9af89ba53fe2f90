#include "SideProcess.h"

#include "Measuring.h"

#include <QCoreApplication>

#include <iostream>

namespace kestrelon::bench {

SideProcess::SideProcess(const QString& name) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(), {"--side", name});
    readLine();
}

SideProcess::~SideProcess() {
    process_.closeWriteChannel();
    process_.waitForFinished();
}

QByteArray SideProcess::ask() {
    process_.write("\n");
    return readLine();
}

QByteArray SideProcess::readLine() {
    constexpr int patienceMs = 300'000;
    while (!process_.canReadLine())
        require(process_.waitForReadyRead(patienceMs), "an answer from the measured process");
    return process_.readLine().trimmed();
}

void SideProcess::serve(const std::function<QString()>& answer) {
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        std::cout << answer().toStdString() << std::endl;
}

} // namespace kestrelon::bench
