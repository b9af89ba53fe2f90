// Nudge files that a careless or hostile server may send: what each costs the host's main thread and memory. The
// promise is no stall over 100 ms, and no peak above six times the file's size on top of what the host had before.

#include "BootedSdk.h"
#include "Measuring.h"
#include "Meters.h"
#include "NudgeServer.h"
#include "Rows.h"
#include "harness/NudgeFixtures.h"
#include "ui/HostingView.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace kestrelon::bench {
namespace {

// Notes when the engine collects garbage: a cycle that only the collector frees, whose release is noted and replaced by
// another. A collection is not incremental, so the turn that makes one is as long as there is garbage to look at.
class CollectionMeter {
public:
    explicit CollectionMeter(KestrelonEngagementImpl& sdk) : sdk_(sdk) {
        sdk.contextManager().evaluate(R"(
            globalThis.benchCollections = [];
            globalThis.benchCanary = new FinalizationRegistry(() => {
                benchCollections.push(Date.now());
                benchCanary.arm();
            });
            benchCanary.arm = () => {
                const cycle = {};
                cycle.self = cycle;
                benchCanary.register(cycle, 0);
            };
            benchCanary.arm();
        )");
    }

    // When each collection so far happened, in milliseconds since the epoch.
    QList<qint64> moments() const {
        QList<qint64> moments;
        const auto text = sdk_.contextManager().evaluateToString("JSON.stringify(benchCollections)");
        require(text.has_value(), "the collections noted");
        for (const QJsonValue& moment : QJsonDocument::fromJson(text->toUtf8()).array())
            moments.append(moment.toInteger());
        return moments;
    }

private:
    KestrelonEngagementImpl& sdk_;
};

bool waitLong(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(600'000))
            return false;
        runFor(10ms);
    }
    return true;
}

QString words(qsizetype length) {
    return QString("letters ").repeated(length / 8 + 1).left(length);
}

QString oneWord(qsizetype length) {
    return QString(length, u'w');
}

QJsonObject project(const QJsonArray& nudges, const QJsonObject& theme = test::themeJson()) {
    return {{"nudges", nudges}, {"theme", theme}};
}

QJsonObject modal(const QString& title, const QList<QJsonObject>& content) {
    return test::nudgeJson({test::stepJson(test::modalJson(), content, {{"title", title}})});
}

// Each refers to the next, and the last is a colour. The accent is the start of the chain.
QJsonObject chainedTheme(int length) {
    QJsonObject variables{{"--base-accent", "var(--v0)"}};
    for (int index = 0; index < length; ++index)
        variables.insert(QString("--v%1").arg(index), QString("var(--v%1)").arg(index + 1));
    variables.insert(QString("--v%1").arg(length), "#FF0000");
    return test::themeJson("lightMode", variables);
}

// Plain lengths that no step reads, beside the accent. Their names are zero-padded so that each goes in at the end.
QJsonObject wideTheme(int count) {
    QJsonObject variables{{"--base-accent", "#FF0000"}};
    for (int index = 0; index < count; ++index)
        variables.insert(QString("--w%1").arg(index, 7, 10, QChar(u'0')), "8px");
    return test::themeJson("lightMode", variables);
}

// None is due at start. Each has two steps and a rule for its screens, as a real project's nudges have, unless it is
// to be shown anywhere: then every one is due after the event, and all but the first wait for the spot of the first,
// which shows (the other kind lacks a key that only showing checks).
QJsonArray manyNudges(int count, bool isAnywhere = false) {
    const QJsonObject trigger{{"type", "analytics_event"}, {"data", QJsonObject{{"event", "Checkout"}}}};
    QJsonArray nudges;
    for (int index = 0; index < count; ++index) {
        const auto step = test::stepJson(test::modalJson(), {test::markdownJson("Something new on this screen, "
                                                                                "worth a look before you go on."),
                                                             test::buttonJson("Next")});
        nudges.append(test::nudgeJson(
            {step, step},
            {{"variantId", index + 1},
             {"flagKey", QString("nudge-%1").arg(index)},
             {"triggerConfig", isAnywhere ? test::merged(trigger, {{"conditions", QJsonArray()}}) : trigger},
             {"pageTargeting",
              QJsonObject{{"conditions", QJsonArray()},
                          {"configs", isAnywhere ? QJsonArray()
                                                 : QJsonArray{QJsonObject{{"matchType", "regex"},
                                                                          {"url", QString("^Screen%1$").arg(index)},
                                                                          {"isExclude", false}}}}}}}));
    }
    return nudges;
}

struct Case {
    QJsonObject project;
    // Whether the host is done with the file: it is on screen and listed, or all of it is listed.
    std::function<bool(BlankWindow&, KestrelonEngagementImpl&)> isDone;
};

// A host that lists the nudges at every turn of its loop waits for the engine at every turn, as long as it is busy.
bool listsAndShows(BlankWindow& window, KestrelonEngagementImpl& sdk) {
    return sdk.list().size() == 1 && std::ranges::any_of(window.findChildren<HostingView*>(), &QWidget::isVisible);
}

// A host that asks for the list at every turn of its event loop, as one that shows it in a menu may.
std::function<bool(BlankWindow&, KestrelonEngagementImpl&)> lists(int count) {
    return [count](BlankWindow&, KestrelonEngagementImpl& sdk) { return sdk.list().size() == count; };
}

Case caseNamed(const QString& name) {
    if (name == "ordinary")
        return {project({modal("Welcome", {test::markdownJson("Hello"), test::buttonJson("OK")})}), listsAndShows};
    if (name == "title")
        return {project({modal(oneWord(200'000), {test::buttonJson("OK")})}), listsAndShows};
    if (name == "word")
        return {project({modal("Welcome", {test::markdownJson(oneWord(200'000)), test::buttonJson("OK")})}),
                listsAndShows};
    if (name == "label")
        return {project({modal("Welcome", {test::buttonJson(oneWord(200'000))})}), listsAndShows};
    if (name == "markdown")
        return {
            project({modal("Welcome", {test::markdownJson(words(10'000'000)), test::buttonJson(words(1'000'000))})}),
            listsAndShows};
    if (name == "huge-title")
        return {project({modal(words(60'000'000), {test::buttonJson("OK")})}), listsAndShows};
    // Two bytes a letter, which the engine reads more slowly than ASCII.
    if (name == "huge-accented-title")
        return {project({modal(QString(30'000'000, u'é'), {test::buttonJson("OK")})}), listsAndShows};
    if (name.startsWith("chain-")) {
        const int length = name.section('-', 1).toInt();
        return {project({modal("Welcome", {test::buttonJson("OK")})}, chainedTheme(length)), listsAndShows};
    }
    if (name.startsWith("wide-theme-")) {
        const int count = name.section('-', 2).toInt();
        return {project({modal("Welcome", {test::buttonJson("OK")})}, wideTheme(count)), listsAndShows};
    }
    if (name.startsWith("nudges-anywhere-")) {
        const int count = name.section('-', 2).toInt();
        return {project(manyNudges(count, true)), lists(count)};
    }
    if (name.startsWith("nudges-")) {
        const int count = name.section('-', 1).toInt();
        return {project(manyNudges(count)), lists(count)};
    }
    require(false, "a known case");
    return {};
}

} // namespace

QStringList hostileCases() {
    return {"ordinary",
            "title",
            "word",
            "label",
            "markdown",
            "huge-title",
            "huge-accented-title",
            "chain-10000",
            "chain-30000",
            "chain-100000",
            "wide-theme-1500000",
            "nudges-5000",
            "nudges-20000",
            "nudges-21000",
            "nudges-anywhere-21000",
            "refreshed-nudges-21000",
            "refreshed-nudges-anywhere-21000"};
}

namespace {

// The file of the case fetched again three times while the first is held, by a host that lists the nudges at every
// turn of its loop meanwhile. Every other answer of the server gives the last nudge another title, by which the
// adoption of each refreshed file shows in the list. With every nudge shown anywhere, all are due and all but one wait
// for a spot before the first refresh.
QString describeRefreshedFile(const QString& name) {
    const QString base = name.section('-', 1);
    const Case hostile = caseNamed(base);
    const QJsonArray nudges = hostile.project["nudges"].toArray();
    QJsonObject changed = hostile.project;
    QJsonArray renamed = nudges;
    renamed.replace(renamed.size() - 1, test::merged(nudges.last().toObject(), {{"title", "Refreshed"}}));
    changed["nudges"] = renamed;
    const double fileMiB = double(QJsonDocument(hostile.project).toJson().size()) / (1 << 20);
    BlankWindow window;
    const demo::NudgeServer server({hostile.project, changed});
    const auto sdk = makeSdk(server);
    const CollectionMeter collections(*sdk);
    const PeakMeter peak;
    const StallMeter loading;
    sdk->boot("robin");
    require(waitLong([&] { return hostile.isDone(window, *sdk); }), "the file in use");
    if (base.startsWith("nudges-anywhere-")) {
        sdk->forwardEvent({{"event_type", "Checkout"}});
        require(sdk->list().size() == nudges.size(), "the list after the event");
    }
    runFor(500ms);
    const double loaded = loading.worstMilliseconds();
    const qsizetype collectedBefore = collections.moments().size();
    const StallMeter refreshing;
    for (int time = 1; time <= 3; ++time) {
        sdk->refresh();
        const QString title = time % 2 == 1 ? "Refreshed" : nudges.last()["title"].toString();
        require(waitLong([&] {
                    const auto items = sdk->list();
                    return items.size() == nudges.size() && items.last().title == title;
                }),
                "the refreshed file in use");
    }
    runFor(1s);
    const double refreshed = refreshing.worstMilliseconds();
    const QList<qint64> moments = collections.moments();
    QStringList turns;
    for (const qint64 moment : moments.sliced(collectedBefore))
        turns << QString::asprintf("%.0f ms", refreshing.stallAround(moment));
    const QString collected = turns.isEmpty() ? "no collection" : "collections within stalls of " + turns.join(", ");
    // Before the refreshes, the load and the event that all of the nudges shown anywhere listen for.
    return QString::asprintf(
        "%s: file %.1f MiB, longest stall %.0f ms before the refreshes (%lld collections), %.0f ms "
        "over three refreshes with %s, peak %+.0f MiB",
        qPrintable(name), fileMiB, loaded, qint64(collectedBefore), refreshed, qPrintable(collected), peak.peakAbove());
}

} // namespace

QString describeHostileFile(const QString& name) {
    if (name.startsWith("refreshed-"))
        return describeRefreshedFile(name);
    const Case hostile = caseNamed(name);
    const double fileMiB = double(QJsonDocument(hostile.project).toJson().size()) / (1 << 20);
    BlankWindow window;
    const demo::NudgeServer server(hostile.project);
    const auto sdk = makeSdk(server);
    const PeakMeter peak;
    const StallMeter stalls;
    sdk->boot("robin");
    require(waitLong([&] { return hostile.isDone(window, *sdk); }), "the file in use");
    runFor(500ms);
    const double worst = stalls.worstMilliseconds();
    // Once all is loaded, one call of a host that lists the nudges.
    const StallMeter listing;
    require(!sdk->list().isEmpty() || !name.startsWith("nudges-"), "a list");
    runFor(100ms);
    const double listed = listing.worstMilliseconds();
    // A host that goes on listing at every turn of its loop meets the engine's collection of garbage now and then.
    const StallMeter listingOn;
    for (int turn = 0; turn < (name.startsWith("nudges-") ? 50 : 0); ++turn) {
        sdk->list();
        runFor(10ms);
    }
    const double listedOn = listingOn.worstMilliseconds();
    if (!name.startsWith("nudges-"))
        return QString::asprintf("%s: file %.1f MiB, longest stall %.0f ms (%.0f ms for one list once loaded), peak "
                                 "%+.1f MiB",
                                 qPrintable(name), fileMiB, worst, listed, peak.peakAbove());
    // Every nudge listens for this event, and so the engine looks at each of them when it comes.
    const StallMeter eventful;
    sdk->forwardEvent({{"event_type", "Checkout"}});
    require(sdk->list().size() == hostile.project["nudges"].toArray().size(), "the list after the event");
    runFor(100ms);
    const double afterEvent = eventful.worstMilliseconds();
    // No nudge listens for this one, but the engine then settles all that the first left waiting.
    const StallMeter eventfulOn;
    sdk->forwardEvent({{"event_type", "Other"}});
    require(!sdk->list().isEmpty(), "the list after another event");
    runFor(100ms);
    return QString::asprintf("%s: file %.1f MiB, longest stall %.0f ms (%.0f ms for one list once loaded, %.0f ms over "
                             "50 more, %.0f ms for a list after an event that every nudge listens for, %.0f ms after "
                             "one more event), peak %+.0f MiB",
                             qPrintable(name), fileMiB, worst, listed, listedOn, afterEvent,
                             eventfulOn.worstMilliseconds(), peak.peakAbove());
}

} // namespace kestrelon::bench
