#include "harness/Harness.h"
#include "platform/UserDefaults.h"

#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace kestrelon::test {
namespace {

TEST(UserDefaults, AnyKeyAndTextSurviveReopening) {
    const QTemporaryDir directory;
    const QString path = directory.filePath("new/suite.json");
    const QStringList texts{"",
                            "a/b\\c",
                            "@Variant(x)",
                            "Key",
                            "key",
                            "line\nbreak",
                            "👩‍👩‍👧",
                            QString(QChar(0)),
                            QString(QChar(0xd800))};
    UserDefaults writer(path);
    for (const QString& text : texts)
        writer.setString(text, text);

    UserDefaults reader(path);
    EXPECT_EQ(reader.keys().size(), texts.size());
    for (const QString& text : texts)
        EXPECT_EQ(reader.string(text), text);

    writer.setBoolean("flag", true);
    reader.remove("Key");
    EXPECT_TRUE(reader.boolean("flag"));
    EXPECT_EQ(writer.string("Key"), std::nullopt);
}

TEST(UserDefaults, KeepsValuesInMemoryWhenTheFileCannotBeWritten) {
    UserDefaults defaults("/dev/null/suite.json");
    defaults.setString("key", "value");
    EXPECT_EQ(defaults.string("key"), "value");
}

// The kernel signals a process whose file outgrows its limit, which puts the kill in the very middle of the write.
void dieWhileWriting(UserDefaults& defaults) {
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
    defaults.setString("history", QString(100'000, 'x'));
}

TEST(UserDefaultsDeathTest, AProcessKilledWhileWritingLeavesTheEarlierValues) {
    const QTemporaryDir directory;
    const QString path = directory.filePath("suite.json");
    UserDefaults earlier(path);
    earlier.setString("history", "seen");
    earlier.setBoolean("flag", true);

    EXPECT_EXIT(dieWhileWriting(earlier), testing::KilledBySignal(SIGKILL), "");

    UserDefaults later(path);
    EXPECT_EQ(later.string("history"), "seen");
    EXPECT_TRUE(later.boolean("flag"));
    later.setString("history", "seen again");
    EXPECT_EQ(UserDefaults(path).string("history"), "seen again");
}

} // namespace
} // namespace kestrelon::test
