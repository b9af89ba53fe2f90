// Peak resident memory of the demo, which links the shared library, while it takes a picture of a survey modal.

#include "Measuring.h"
#include "Rows.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace kestrelon::bench {
namespace {

// Read while the program runs: the peak that the kernel reports at its end would be at least this process's own.
double peakMemory(const QString& program, const QStringList& arguments) {
    const QTemporaryDir folder;
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + '/' + program,
                  arguments + QStringList{"--screenshot", folder.filePath("picture.png")});
    require(process.waitForStarted(), "the demo beside this program");
    double peak = 0;
    while (!process.waitForFinished(1))
        peak = std::max(peak, memoryFigure(QString::number(process.processId()), "VmHWM"));
    require(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            "a picture, not: " + process.readAllStandardError().toStdString());
    return peak;
}

Sample withSdk() {
    return [] { return peakMemory("kestrelon-demo", {"--show", "survey"}); };
}

Sample withoutSdk() {
    return [] { return peakMemory("wayfarer-alone", {}); };
}

} // namespace

Row memoryRow() {
    return {
        .name = "memory", .budget = 1.5, .ours = withSdk, .floor = withoutSdk, .launches = 1, .samplesPerLaunch = 3};
}

} // namespace kestrelon::bench
