/*
 * Checks which messages a Logger writes through Qt's message handler and which ones reach the
 * shared debug log. The fixture installs a handler that appends each line to systemLines, switches
 * capturing on and undoes both afterwards, so the written lines and the captured entries can be
 * compared. Messages logged on another thread may show up in the captured log late, so the test
 * that does this settles before it looks.
 */
#include "harness/Harness.h"
#include "platform/RunLoop.h"
#include "support/DebugLogs.h"
#include "support/Logger.h"

#include <thread>

namespace kestrelon::test {
namespace {

// Lives outside the fixture because qInstallMessageHandler takes a plain function pointer, and a
// lambda that captures the fixture would not convert to one.
QStringList systemLines;

class Logging : public testing::Test {
protected:
    Logging() {
        systemLines.clear();
        setDebugLogsCapturing(true);
    }

    ~Logging() override {
        setDebugLogsCapturing(false);
        qInstallMessageHandler(previousHandler_);
    }

    static QStringList captured() {
        QStringList messages;
        for (const auto& entry : DebugLogsBuffer::shared().entries.get())
            messages.append(entry.message);
        return messages;
    }

private:
    // Installing returns the handler that was active, which the destructor puts back. This
    // initialiser runs before the constructor's body, so the recording handler is already in place
    // there.
    QtMessageHandler previousHandler_ =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) { systemLines += line; });
};

TEST_F(Logging, TheLevelDecidesWhatIsWrittenAndWhatIsCaptured) {
    using enum KestrelonLogLevel;
    // Writing and capturing follow different rules: at level error the warning is not written, yet
    // it is kept, hence "ew". With none, nothing is kept either.
    const std::vector<std::tuple<KestrelonLogLevel, QString, QString>> cases{
        {none, "", ""},
        {error, "Error: e", "ew"},
        {warn, "Error: e,Warning: w", "ew"},
        {debug, "Error: e,Warning: w,Info: v,Debug: d", "ewvd"},
    };
    for (const auto& [level, written, kept] : cases) {
        systemLines.clear();
        // Switching capturing off empties the log, so no case sees the entries of the one before.
        setDebugLogsCapturing(false);
        setDebugLogsCapturing(true);
        Logger log;
        log.enable(level);
        log.error("e");
        log.warn("w");
        log.log("v");
        log.debug("d");
        EXPECT_EQ(systemLines.join(","), written);
        EXPECT_EQ(captured().join(""), kept);
    }
}

TEST_F(Logging, JoinsItemsAndKeepsMonitorChatterOutOfTheBuffer) {
    logger()->warn("count", 3, true);
    logger()->warn("Navigation Changed didAppear: Home");
    logger()->warn("Navigation Changed:");
    EXPECT_EQ(systemLines.size(), 3);
    // All three lines were written, but the didAppear message is not kept. The bare prefix with
    // its colon is.
    EXPECT_EQ(captured(), QStringList({"count 3 true", "Navigation Changed:"}));
}

TEST_F(Logging, ALazyDebugMessageIsMadeEvenWhenItIsDropped) {
    int count = 0;
    logger()->debug([&] { return QString::number(++count); });
    // The function ran although its text was dropped, so its side effects happen at this level
    // too.
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(systemLines.isEmpty());
}

TEST_F(Logging, NoLineIsLostWhileAnotherThreadReplacesTheLoggerAndSetsItsLevel) {
    const auto original = logger();
    std::jthread replacer([](const std::stop_token& token) {
        while (!token.stop_requested()) {
            // The new logger is visible before its level is set, so a fresh Logger must already
            // let warnings through, or some of the 400 lines would be missing.
            setLogger(std::make_shared<Logger>());
            logger()->enable(KestrelonLogLevel::verbose);
        }
    });
    for (int count = 0; count < 400; ++count)
        logger()->warn("line");
    // Assigning an empty jthread asks the old thread to stop and joins it, so it cannot replace
    // the original logger after the next line.
    replacer = {};
    setLogger(original);
    EXPECT_EQ(systemLines.size(), 400);
}

TEST_F(Logging, KeepsTheNewestFiveHundredEntries) {
    // 0 to 500 makes 501 entries, one more than the log holds, so only "0" drops out.
    for (int number = 0; number <= 500; ++number)
        logger()->warn(QString::number(number));
    EXPECT_EQ(captured().size(), 500);
    EXPECT_EQ(captured().first(), "1");
    EXPECT_EQ(captured().last(), "500");
}

TEST_F(Logging, ALateSnapshotNeitherReplacesANewerOneNorRefillsAClearedLog) {
    // The snapshot with "old" alone may still be under way when "new" is logged. Arriving late, it
    // must not overwrite the list that holds both.
    backgroundQueue().runAndWait([] { logger()->warn("old"); });
    logger()->warn("new");
    settle();
    EXPECT_EQ(captured(), QStringList({"old", "new"}));

    backgroundQueue().runAndWait([] { logger()->warn("late"); });
    // Switching off clears the log while the snapshot with "late" may still be pending; settling
    // must not bring it back.
    setDebugLogsCapturing(false);
    settle();
    EXPECT_TRUE(captured().isEmpty());
}

TEST(AnalyticsCallLog, CutsPropertiesAfterFifteenHundredGraphemes) {
    EXPECT_EQ(formatAnalyticsCallLogMessage("Buy", {}), R"(event("Buy", properties: {}))");
    // The family is several code points but one grapheme. The quotes, braces, key and colon around
    // it add eight, so 1492 copies make exactly 1500, and one more pushes the closing brace over
    // the limit.
    const QString family = "👩‍👩‍👧";
    EXPECT_TRUE(formatAnalyticsCallLogMessage("", {{"a", family.repeated(1492)}}).endsWith("\"})"));
    EXPECT_TRUE(formatAnalyticsCallLogMessage("", {{"a", family.repeated(1493)}}).endsWith(family + "\"...)"));
}

} // namespace
} // namespace kestrelon::test
