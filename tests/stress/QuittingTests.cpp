/*
 * Runs a separate host program against a local server, once for each way of ending, and requires
 * that it exits by itself within a minute, with code 0 and no complaint from Qt.
 */
#include "harness/NudgeFixtures.h"
#include "harness/SdkFixture.h"

#include <QProcess>

namespace kestrelon::test {
namespace {

class AHostEndsCleanly : public testing::TestWithParam<const char*> {};

// Each value is both the host's argument and the test's name, so it must keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Quitting, AHostEndsCleanly,
                         testing::Values("releaseFirst", "releaseAfterTheApplication", "releaseAfterMain",
                                         "neverRelease", "releaseOnQuit", "callExit"),
                         [](const auto& way) { return way.param; });

TEST_P(AHostEndsCleanly, WithASurveyUpAndRequestsInFlight) {
    SdkFixture sdk;
    sdk.server.staySilent("/picture");
    sdk.serve({nudgeJson({stepJson(modalJson({{"textAnimation", "typewriter"}}),
                                   {imageJson(sdk.server.origin() + "/picture"), longTextJson("why")})})});

    QProcess host;
    host.start(QCoreApplication::applicationDirPath() + "/quitting_host", {sdk.server.origin(), GetParam()});
    ASSERT_TRUE(host.waitForFinished(60'000)) << "The host hangs";

    const std::string output = host.readAllStandardError().toStdString();
    ASSERT_TRUE(host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0) << output;
    // Qt's own warnings often begin with a class name and a colon, such as "QThread:".
    EXPECT_THAT(output, Not(testing::ContainsRegex("Q[A-Z][A-Za-z]+:"))) << "Qt complained";
}

} // namespace
} // namespace kestrelon::test
