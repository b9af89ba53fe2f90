#include "harness/Harness.h"
#include "platform/UserDefaults.h"

#include <QTemporaryDir>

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

} // namespace
} // namespace kestrelon::test
