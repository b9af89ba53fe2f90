#pragma once

#include <QString>

#include <functional>

namespace kestrelon::bench {

// Takes one measurement: microseconds, or for memory mebibytes. Throws when the work was not really done.
using Sample = std::function<double()>;
// Prepares what is to be measured. Each side has a process to itself, so no floor pays for the SDK's hooks.
using Side = Sample (*)();

struct Row {
    const char* name;
    // The most that ours may cost, as a multiple of the floor.
    double budget;
    Side ours;
    Side floor;
    // How often both processes are started afresh, and how many samples each then takes in turn with the other.
    int launches = 5;
    int samplesPerLaunch = 20;
};

Row startRow();
Row callRow();
Row eventRow();
Row renderRow();
Row keystrokeRow();
Row hostRow();
Row lookupRow();
Row memoryRow();
// How the costs grow with the host and the nudge.
Row hostNudgeRow();
Row lookup100kRow();
Row capture10kRow();
Row render50Row();
Row event2000Row();

// What has no floor. Each returns a sentence with its figures.
QString describeIdling();
QString describeGrowth();
QString describeFlood();
QString describeLooping();
QString describeStorage();
// localStorage.key(i) in a store of 100,000 keys and 100 MiB.
QString describeLargeStorage();
// A nudge file of each kind that may stall a host: its longest stall of the main thread and its peak memory.
QStringList hostileCases();
QString describeHostileFile(const QString& name);
// Engines that misbehave and hosts that call too often: each call's wait, the main thread's stalls, memory, requests.
QStringList limitCases();
QString describeLimit(const QString& name);

} // namespace kestrelon::bench
