#include "harness/Harness.h"
#include "harness/StandInMailClient.h"
#include "platform/Mail.h"

using namespace testing;

namespace kestrelon::test {
namespace {

// Each text would go wrong if it were taken for something else: a subject that looks like an
// option, a body with shell syntax, a line break and the "&" and "%" of a link, and an attachment
// beyond ASCII.
const MailDraft draft{
    {"help@example.invalid"}, "--help", "\"$(touch hacked)\"; `id` 'ü'\nC:\\config&cc=%41", "log.txt", "näme\n"};

// Waits for as long as the client runs.
constexpr char staysOpen[] =
    "echo $$ > pid; while [ -e arguments ] && [ ! -e quit ]; do sleep 0.02; done; touch survived";

std::optional<bool> outcomeOfComposing() {
    std::optional<bool> outcome;
    const Subscription composer = composeMail(draft, [&](bool didOpen) { outcome = didOpen; });
    // The callback never comes from within composeMail() itself, not even when the launch fails.
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    return outcome;
}

TEST(Mail, TheClientGetsEachTextIntactAndAFileThatOnlyTheUserCanRead) {
    const StandInMailClient client;
    EXPECT_EQ(outcomeOfComposing(), true);
    settle();
    const QFileInfo file(client.valueOf("--attach"));
    // In the link a line break becomes %0D%0A, and "%" becomes %25, so that the "%41" of the body
    // arrives as such and not as "A".
    EXPECT_THAT(
        client.arguments(),
        ElementsAre("--utf8", "--subject", draft.subject, "--attach", file.filePath(),
                    "mailto:help@example.invalid?body=%22%24%28touch%20hacked%29%22%3B%20%60id%60%20%27%C3%BC%27"
                    "%0D%0AC%3A%5Cconfig%26cc%3D%2541"));
    EXPECT_EQ(file.fileName(), "log.txt");
    EXPECT_EQ(client.attachment(), "näme\n");
    // Qt keeps the rights in hexadecimal digits: 0x70 for the group, 0x07 for others.
    constexpr int groupAndOthers = 0x77;
    EXPECT_EQ(file.permissions().toInt() & groupAndOthers, 0);
    EXPECT_EQ(QFile::permissions(file.path()).toInt() & groupAndOthers, 0);
}

TEST(Mail, NeedsBothAClientAndItsLauncher) {
    for (const char* missing : {"mimeapps.list", "xdg-email"}) {
        const StandInMailClient client;
        EXPECT_TRUE(canSendMail());
        QFile::remove(client.path(missing));
        EXPECT_FALSE(canSendMail()) << missing;
    }
}

TEST(Mail, AFailureIsReportedAndLeavesNoFile) {
    const StandInMailClient client;
    for (const char* ending : {"exit 4", "kill -KILL $$"}) {
        client.setEnding(ending);
        EXPECT_EQ(outcomeOfComposing(), false) << ending;
    }
    // Here the script cannot even start, unlike the two above, which start and then fail.
    client.write("xdg-email", "#!/no/such/interpreter\n");
    EXPECT_EQ(outcomeOfComposing(), false);
    EXPECT_THAT(QDir::temp().entryList(QDir::Dirs | QDir::NoDotAndDotDot), IsEmpty());

    // Comes last because QDir::temp() follows this variable too.
    qputenv("TMPDIR", "/no/such/folder");
    EXPECT_EQ(outcomeOfComposing(), false);
}

TEST(Mail, AClientThatStaysOpenHasTheDraftAndOutlivesTheHandle) {
    const StandInMailClient client(staysOpen);
    QList<bool> outcomes;
    Subscription composer = composeMail(draft, [&](bool didOpen) { outcomes.append(didOpen); });
    ASSERT_TRUE(waitUntil([&] { return !client.arguments().isEmpty(); }));
    EXPECT_THAT(outcomes, IsEmpty());
    // A client that still runs after this time counts as opened.
    advanceClock(3s);
    EXPECT_THAT(outcomes, ElementsAre(true));

    composer.cancel();
    settle();
    client.write("quit", {});
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(client.path("survived")); }));
    EXPECT_EQ(client.attachment(), "näme\n");

    // Its end is still heard, so that nothing of the launch outlives the client.
    QFile pid(client.path("pid"));
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const QString process = "/proc/" + QString::fromLatin1(pid.readAll().trimmed());
    // A process that has ended keeps its entry in /proc until its parent collects it, so the entry
    // goes only if somebody does.
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(process); }));
    settle();
}

} // namespace
} // namespace kestrelon::test
