/*
 * Checks the debug pages by the labels they show and the text they copy or report. Log tests share
 * a fixture that switches capturing on and appends entries with a clock of its own, so expected
 * times can be written out. The rest build a single row, or call the masking function directly.
 */
#include "debug/logs/DebugLogsTab.h"
#include "debug/setup/SetupRows.h"
#include "debug/support/BugReport.h"
#include "harness/ViewHarness.h"
#include "support/ApiKeyMasking.h"
#include "support/DebugLogs.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace testing;

namespace kestrelon::test {
namespace {

using Level = KestrelonLogLevel;

// A second on the test clock gives whatever the tap starts time to run before labels are read.
void tap(const ViewProbe& screen, const QString& name) {
    screen.click(name);
    advanceClock(1s);
}

// Appends entries whose times are known: the nth is logged at 10:00:0n.
class CapturedLogs : public Test {
protected:
    CapturedLogs() { setDebugLogsCapturing(true); }
    // Switched off again so that capturing does not carry over into the next test.
    ~CapturedLogs() override { setDebugLogsCapturing(false); }

    void log(Level level, const QString& message) {
        // The store receives a function that builds the entry. The fixture's clock moves on only
        // when that function is called.
        DebugLogsBuffer::shared().store.append([&] {
            return DebugLogsEntry{QUuid::createUuid(), nextTime(), level, message};
        });
    }

    // For the buffers whose entries have no level. The buffer cannot be deduced, so callers name
    // it, as in `log<ViewHierarchyLogsBuffer>("first")`.
    template <class Buffer>
    void log(const QString& message) {
        Buffer::shared().store.append([&] { return DebugTimelineEntry{QUuid::createUuid(), nextTime(), message}; });
    }

private:
    // Steps before it returns, so the first entry is at 10:00:01. Both kinds of `log` use this one
    // clock, which keeps times unique across buffers.
    QDateTime nextTime() { return time_ = time_.addSecs(1); }

    QDateTime time_{QDate(2025, 1, 15), QTime(10, 0)};
};

class LogsTab : public CapturedLogs {
protected:
    QStringList labelsAfter(const QString& label) const {
        const QStringList all = screen.labels();
        // For a label that is absent the index is -1, so the whole list comes back.
        return all.mid(all.lastIndexOf(label) + 1);
    }

    // Built after the base class, so capturing is already on when the tab is created.
    ViewHarness screen{ScrollView(DebugLogsTab{})};
};

TEST_F(LogsTab, EmptySectionsSayWhy) {
    for (const char* section : {"View Hierarchy Updates", "Analytics SDK calls", "General Logs"})
        tap(screen, section);
    screen.savePng("debug-logs-empty");
    EXPECT_THAT(screen.labels(), IsSupersetOf({"No logs to show. View hierarchy is captured while in preview mode.",
                                               "No logs to show. Analytics events are captured while in preview mode.",
                                               "No logs to show. General logs are captured while in preview mode."}));
}

TEST_F(LogsTab, ErrorsOnlyKeepsErrorsAndWarningsAndGivesThemBadges) {
    tap(screen, "General Logs");
    log(Level::debug, "chatter");
    tap(screen, "Show errors only");
    // The buffer holds "chatter" by now, but the filter hides it, so the section explains itself
    // as if it were empty.
    EXPECT_THAT(labelsAfter("Show errors only"),
                ElementsAre("No error or warning logs to show. Entries are captured while in preview mode."));
    log(Level::warn, "odd");
    log(Level::error, "broken");
    EXPECT_THAT(labelsAfter("Show errors only"),
                ElementsAre("10:00:03", "Error", "broken", "10:00:02", "Warning", "odd"));
    tap(screen, "Show errors only");
    // Without the filter the same entries lose their badges, and the debug message from 10:00:01
    // is back.
    EXPECT_THAT(labelsAfter("Show errors only"),
                ElementsAre("10:00:03", "broken", "10:00:02", "odd", "10:00:01", "chatter"));
}

TEST_F(LogsTab, OnlyALongMessageFoldsAndItStaysUnfoldedWhileAFullLogMovesOn) {
    const QString threeLines = "1\n2\n3";
    const QString wrapping = QString("word ").repeated(60);
    tap(screen, "General Logs");
    for (int index = 0; index < 500; ++index)
        log(Level::debug, "entry " + QString::number(index));
    log(Level::debug, threeLines);
    EXPECT_FALSE(screen.has("Show more"));
    log(Level::debug, wrapping);
    // Three short lines are shown in full, so their height is what a folded long message must
    // match.
    const double foldedHeight = screen.frame(threeLines).height();
    EXPECT_EQ(screen.frame(wrapping).height(), foldedHeight);

    tap(screen, "Show more");
    // New entries push the unfolded one down the list. It must stay open, as its state belongs to
    // the entry and not to its position.
    for (int index = 0; index < 100; ++index)
        log(Level::debug, "later");
    EXPECT_GT(screen.frame(wrapping).height(), 2 * foldedHeight);
    tap(screen, "Show less");
    EXPECT_EQ(screen.frame(wrapping).height(), foldedHeight);
    EXPECT_TRUE(screen.has("Show more"));

    // Scrolls far past the end. Of 602 entries 500 are left: 100 "later", the two long ones and
    // entries 102 to 499, so "entry 102" is the last.
    screen.wheel({195, 400}, 100'000);
    EXPECT_EQ(screen.labels().last(), "entry 102");
    EXPECT_LT(screen.frame("entry 102").bottom(), screen.window().height());
}

TEST(ConfigurationRow, ListsWhatDiffersFromTheDefaults) {
    // The refresh interval and the locale do not count as custom. A log level of none does count,
    // but shows no value beside its name.
    const std::pair<KestrelonInitOptions, QStringList> cases[]{
        {{.autoRefreshInterval = 60, .locale = "de"}, {"Default"}},
        {{.logLevel = Level::none}, {"1 custom", "Log Level"}},
        {{KestrelonServerZone::EU, "s", "c", "m", false, Level::verbose},
         {"6 custom", "Server Zone", "EU", "Server URL", "s", "CDN URL", "c", "Media URL", "m", "Auto Screen Tracking",
          "Enabled", "Log Level", "Info"}}};
    for (const auto& [options, expected] : cases) {
        const ViewHarness screen(ConfigurationRow(options));
        tap(screen, "Configuration");
        QStringList labels = screen.labels().mid(1);
        // The button appears only when something is custom, which is when more than the "Default"
        // label is expected. Removing it here leaves the plain list to compare.
        EXPECT_EQ(labels.removeOne("Show Configuration"), expected.size() > 1);
        EXPECT_THAT(labels, ElementsAreArray(expected));
    }
}

TEST(UserPropertiesRow, WithoutPropertiesThereIsStillSomethingToCopy) {
    const ViewHarness screen(UserPropertiesRow(std::nullopt));
    screen.click("Copy Properties");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "No properties");
    EXPECT_THAT(screen.labels(), ElementsAre("Properties", "None", "Copy Properties", "Copied!"));
}

using BugReportSnapshot = CapturedLogs;

TEST_F(BugReportSnapshot, ListsEachLogNewestFirstWithTheLevelsTags) {
    log(Level::warn, "odd");
    log(Level::error, "two\nlines");
    // Holds a Qt placeholder, which must come through as it is. Filling the report with chained
    // `arg` calls could replace it.
    log(Level::debug, "100%1");
    log(Level::verbose, "fine");
    log<ViewHierarchyLogsBuffer>("first");
    log<ViewHierarchyLogsBuffer>("second");
    // The general logs took seconds 1 to 4, so the hierarchy entries are at 5 and 6. Of the key's
    // twelve characters eight are masked, and the title keeps its spaces.
    EXPECT_EQ(snapshotText({" Tour ", "7", "abcdefgh1234", "1 of 2", "ann", "Home", {{"a", "1"}, {"b", "2"}}}),
              "Guide / Survey:\n* Title:  Tour \n* Variant ID: 7\n* Project API Key: ********1234\n\n"
              "Details:\n* Step: 1 of 2\n* User: ann\n* Screen: Home\n\n"
              "Setup:\n* Engagement SDK: v3.13.0\n* User Device Properties:\n    - a: 1\n    - b: 2\n\n"
              "----------\nView Hierarchy Updates\n----------\n\n10:00:06\nsecond\n\n10:00:05\nfirst\n\n"
              "----------\nAnalytics SDK calls\n----------\n\nNo logs to show.\n\n"
              "----------\nGeneral Logs\n----------\n\n10:00:04\n[Info] fine\n\n10:00:03\n[Debug] 100%1\n\n"
              "10:00:02\n[Error] two\nlines\n\n10:00:01\n[Warning] odd");
}

TEST(ApiKeyMasking, ShowsTheLastFourCharactersOnlyOfALongerKey) {
    // A key of exactly four characters is masked in full. A flag is several code units but one
    // character, so the last key has five and only its first is hidden.
    const std::pair<QString, QString> cases[]{
        {"", ""}, {"abc", "***"}, {"abcd", "****"}, {"abcde", "*bcde"}, {"🇩🇪abc🇫🇷", "*abc🇫🇷"}};
    for (const auto& [key, masked] : cases)
        EXPECT_EQ(maskedApiKey(key), masked);
}

} // namespace
} // namespace kestrelon::test
