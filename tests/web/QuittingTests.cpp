#include "harness/Harness.h"
#include "harness/LoopbackServer.h"
#include "harness/NudgeFixtures.h"

#include <QProcess>

namespace kestrelon::test {
namespace {

class AHostWithTheBrowserOpenEndsCleanly : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Quitting, AHostWithTheBrowserOpenEndsCleanly,
                         // Not "callExit": exit() while the browser engine's threads run crashes about one run in
                         // forty on a busy machine, in a thread that the process starts first, whatever we release.
                         testing::Values("releaseFirst", "releaseAfterTheApplication", "releaseAfterMain",
                                         "neverRelease", "releaseOnQuit"),
                         [](const auto& way) { return way.param; });

// The page goes before the browser engine's profile, however the host ends.
TEST_P(AHostWithTheBrowserOpenEndsCleanly, WithAPageLoaded) {
    LoopbackServer server;
    server.respond("/pricing", {.body = "<!doctype html><title>Pricing</title>", .contentType = "text/html"});
    const QString link = QString(R"({"type": "link", "value": "%1"})").arg(server.url("/pricing").toString());
    const QJsonObject step =
        stepJson(modalJson(), {longTextJson("why"), buttonJson("Read more", {}, {{"action", json(link)}})});
    server.respond("/sdk/v1/init_config", {.body = "{}"});
    server.respond("/sdk/v1/nudges",
                   {.body = QJsonDocument(QJsonObject{{"nudges", QJsonArray{nudgeJson({step})}}}).toJson()});

    QProcess host;
    host.start(QCoreApplication::applicationDirPath() + "/quitting_web_host", {server.origin(), GetParam()});
    ASSERT_TRUE(host.waitForFinished(60'000)) << "The host hangs";

    const std::string output = host.readAllStandardError().toStdString();
    ASSERT_TRUE(host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0)
        << "status " << host.exitStatus() << ", code " << host.exitCode() << "\n"
        << output;
    EXPECT_THAT(output, Not(testing::HasSubstr("Expect troubles"))) << output;
    EXPECT_THAT(output, Not(testing::ContainsRegex("Q[A-Z][A-Za-z]+:"))) << "Qt complained";
}

} // namespace
} // namespace kestrelon::test
