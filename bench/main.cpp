/*
 * Registers the rows and the checks with Google Benchmark, and answers for one of them when
 * started with --side and a name. The parent does no measuring itself: it asks a SideProcess for
 * each figure or finding, under the name by which serveSide looks the work up. The results gather
 * in one Report, which run prints after the benchmark table.
 */
#include "Measuring.h"
#include "Rows.h"
#include "SideProcess.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <iostream>

namespace kestrelon::bench {
namespace {

std::vector<Row> rows() {
    return {startRow(),  callRow(),      eventRow(),      renderRow(),     keystrokeRow(), hostRow(),     lookupRow(),
            memoryRow(), hostNudgeRow(), lookup100kRow(), capture10kRow(), render50Row(),  event2000Row()};
}

std::map<QString, std::function<QString()>> checks() {
    std::map<QString, std::function<QString()>> checks{
        {"idle", describeIdling},     {"growth", describeGrowth},   {"flood", describeFlood},
        {"looping", describeLooping}, {"storage", describeStorage}, {"storage/100k keys", describeLargeStorage}};
    // The prefix belongs to the key alone: "hostile/title" calls describeHostileFile with "title".
    // The name is captured by copy, since the list it comes from is gone when the function runs.
    for (const QString& name : hostileCases())
        checks["hostile/" + name] = [name] { return describeHostileFile(name); };
    for (const QString& name : limitCases())
        checks["limits/" + name] = [name] { return describeLimit(name); };
    return checks;
}

struct Report {
    QStringList findings;
    QStringList ratios;
};

// Ours and the floor take turns, and the ratio is the median over the pairs, so a change in the machine's speed
// touches both alike.
double compare(const Row& row, benchmark::State& state) {
    std::vector<double> ours, floors, ratios;
    // A batch is one launch: for the host row, 15 launches of 10 samples make 150 iterations, so
    // this loop runs 15 times, with a new pair of processes each time.
    while (state.KeepRunningBatch(row.samplesPerLaunch)) {
        SideProcess ourSide(row.name + QString("/ours"));
        SideProcess floorSide(row.name + QString("/floor"));
        for (int sample = 0; sample < row.samplesPerLaunch; ++sample) {
            ours.push_back(ourSide.ask().toDouble());
            floors.push_back(floorSide.ask().toDouble());
            ratios.push_back(ours.back() / floors.back());
        }
    }
    // The median of the ratios need not be the ratio of the medians: 2/1, 3/3 and 10/4 give 2,
    // though both medians are 3.
    state.counters = {{"ours", median(ours)}, {"floor", median(floors)}, {"ratio", median(ratios)}};
    return median(ratios);
}

void registerBenchmarks(Report& report) {
    for (const Row& row : rows()) {
        benchmark::RegisterBenchmark(
            row.name,
            [row, &report](benchmark::State& state) {
                // The row is copied, as the vector from rows() dies before the benchmarks run. The
                // budget is only printed beside the ratio, not compared with it.
                report.ratios << QString("%1 %2 %3").arg(row.name).arg(compare(row, state), 0, 'f', 3).arg(row.budget);
            })
            ->Iterations(qint64{row.launches} * row.samplesPerLaunch)
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& [name, describe] : checks()) {
        // Only the name is used here; the function is called in serveSide.
        benchmark::RegisterBenchmark(qPrintable(name),
                                     [name = name, &report](benchmark::State& state) {
                                         while (state.KeepRunning()) {
                                             const QString finding = SideProcess(name).ask();
                                             // A hostile file's finding names its case: anything else means that
                                             // the file was not taken.
                                             require(!name.startsWith("hostile/") ||
                                                         finding.startsWith(name.section('/', 1) + ':'),
                                                     qPrintable(name + " to be taken, not: " + finding));
                                             report.findings << name + ": " + finding;
                                         }
                                     })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

void serveSide(const QString& name) {
    if (checks().contains(name))
        return SideProcess::serve(checks().at(name));
    for (const Row& row : rows()) {
        // The whole first part has to match, so "host-nudge/ours" does not pick the host row.
        if (name.section('/', 0, 0) == row.name) {
            // The set-up happens once, here; each answer then takes one sample from it.
            const Sample sample = name.endsWith("/ours") ? row.ours() : row.floor();
            return SideProcess::serve([&] { return QString::number(sample()); });
        }
    }
    require(false, "the name of a side, such as render/ours");
}

// Without a display, Qt remarks on everything that it cannot ask of a window system.
void printUnlessAboutTheDisplay(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (!message.startsWith(u"This plugin does not support"))
        std::cerr << message.toStdString() << '\n';
}

int run(int argc, char** argv) {
    // This comes before Initialize, as --side would otherwise be reported as an unrecognized
    // argument.
    if (argc == 3 && argv[1] == std::string_view("--side")) {
        serveSide(argv[2]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    // The registered benchmarks keep a reference to this, so it has to outlive
    // RunSpecifiedBenchmarks.
    Report report;
    registerBenchmarks(report);
    benchmark::AddCustomContext("Units", "ours and floor in microseconds, for memory in MiB; Time includes the set-up");
    benchmark::RunSpecifiedBenchmarks();
    for (const QString& line : QStringList{""} + report.findings + QStringList{""} + report.ratios)
        std::cout << line.toStdString() << '\n';
    return 0;
}

} // namespace
} // namespace kestrelon::bench

int main(int argc, char** argv) {
    // Declared before the application, so that the directory is removed only after the application
    // is destroyed.
    const QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    // Set before QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(kestrelon::bench::printUnlessAboutTheDisplay);
    const QApplication application(argc, argv);
    try {
        return kestrelon::bench::run(argc, argv);
    } catch (const std::runtime_error& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
}
