#include "EngineTest.h"

#include "harness/NudgeFixtures.h"
#include "harness/StoredKeys.h"
#include "platform/UserDefaults.h"

namespace kestrelon::test {
namespace {

using Natives = EngineTest;

TEST_F(Natives, EncodeAndDecodeBase64) {
    expectError("Failed to decode base64 string: a*b");
    expectError("Failed to decode base64 string: YQ==YQ==");
    expectError("Failed to decode base64 string: YWJjZ");
    expectAll({{"base64Encode('héllo')", "aMOpbGxv"},
               {"base64Encode(12)", "MTI="},
               {"base64Decode('aMOpbGxv')", "héllo"},
               {"base64Decode('\\u2003 MTI\\n')", "12"},
               {"base64Decode('/wA=')", "ff00"},
               {"base64Decode('YcM=')", "61c3"},
               {"base64Decode(' a*b ')", ""},
               {"base64Decode('YQ==YQ==')", ""},
               {"base64Decode('YWJjZ')", ""}});
}

TEST_F(Natives, GiveRandomBytesInLinesUpToALimit) {
    expectAll({{"/^[\\w+/]{22}==$/.test(getRandomBase64(16.9))", "true"},
               {"getRandomBase64(16) === getRandomBase64(16)", "false"},
               {"getRandomBase64(0)", ""},
               {"getRandomBase64(48).length", "64"},
               {"getRandomBase64(60).split('\\r\\n').map((line) => line.length)", "64,16"},
               {"getRandomBase64(2 ** 20).replaceAll('\\r\\n', '').length", "1398104"}});

    expectError("Failed to get random base64 string, invalid parameters");
    EXPECT_EQ(eval("[-1, '4', NaN, 2 ** 20 + 1, 1e18, Infinity].map(getRandomBase64).join('')"), "");
    EXPECT_EQ(loggedMessages(KestrelonLogLevel::error).size(), 6);
}

TEST_F(Natives, OnlyTrueMakesATestUser) {
    QList<bool> reports;
    sdk->onTestUserState = [&](bool isTestUser) { reports.append(isTestUser); };
    eval("[true, 1, 'true', undefined].forEach(onTestUserStateLoaded)");
    EXPECT_EQ(reports, (QList{true, false, false, false}));
}

TEST_F(Natives, NoneThrowsWhateverItIsGiven) {
    allowError("");
    eval("onNativeMessage = () => {}");
    const QString sweep = R"({
        const { proxy, revoke } = Proxy.revocable({}, {}); revoke();
        const values = [undefined, null, NaN, -1e300, 1n, '', '[]', '{}', Symbol(), proxy, { toString() { throw 1; } }];
        const objects = [nudgeServices, localStorage, sessionStorage, IntegrationsBridge, simulationActions];
        const natives = [setTimeout, clearTimeout, console.stdout, callNativeFunction, base64Encode, base64Decode,
                         getRandomBase64, onTestUserStateLoaded, ...objects.flatMap(Object.values)];
        for (const native of natives) {
            native();
            for (const value of values) native(value, value, value), native('fetch', value), native('fetch', 1, value);
        }
        natives.length })";
    testing::internal::CaptureStdout();
    EXPECT_EQ(eval(sweep), "28");
    settle();
    sdk.reset();
    EXPECT_EQ(eval(sweep), "28");
    testing::internal::GetCapturedStdout();
}

constexpr int writingRounds = 100;

struct Storage : EngineTest {
    // One write of the file per round: the clock moves past the delay with which writes are gathered.
    void writeRounds(const QString& side) {
        for (int round = 0; round < writingRounds; ++round) {
            eval(QString("localStorage.setItem('%1 %2', '%2')").arg(side).arg(round));
            advanceClock(1s);
        }
    }
};

TEST_F(Storage, BothKindsKeepTextsUnderSortedKeys) {
    for (const QString name : {"localStorage", "sessionStorage"}) {
        expectError("Failed to retrieve key from " + name + ", unable to convert index to int");
        expectError("Failed to set item in " + name + ", unable to convert key or value to string");
        eval("var storage = " + name + "; for (const key of ['b', '😀', 'ｚ', 'a']) storage.setItem(key, 5)");
        expectAll({{"Object.keys(storage)", "getItem,setItem,removeItem,key,clear"},
                   {"storage.getItem('a') === '5'", "true"},
                   {"storage.setItem('a', ''); storage.getItem('a') === ''", "true"},
                   {"[0, 1.9, 2, 3, 4, -1, '0'].map((index) => String(storage.key(index)))",
                    "a,b,ｚ,😀,undefined,undefined,undefined"},
                   {"storage.setItem('b', Symbol()); storage.getItem('b')", "5"},
                   {"storage.removeItem('b'); storage.getItem('b')", "null"},
                   {"storage.setItem('\\udc00', '\\ud800a\\udc00\\ud83d'); storage.getItem('\\udc00').length", "4"},
                   {"storage.getItem('\\udc00') === '\\ud800a\\udc00\\ud83d'", "true"},
                   {"storage.clear(); storage.key(0)", "undefined"}});
    }
}

TEST_F(Storage, OnlyLocalStorageOutlivesTheHostAndSharesTheDefaults) {
    UserDefaults::shared().setBoolean("kestrelon.engagement.debugPinReposition", true);
    eval("localStorage.setItem('a', 1); sessionStorage.clear(); sessionStorage.setItem('a', 2)");
    start();
    EXPECT_EQ(eval("`${localStorage.getItem('a')} ${sessionStorage.getItem('a')}`"), "1 null");
    eval("localStorage.clear()");
    EXPECT_EQ(storedKeys(UserDefaults::shared()), QStringList());
}

TEST_F(Storage, WhatTheEngineStoredIsWrittenAsItsHostGoes) {
    eval("localStorage.setItem('at release', 'stored')");
    host.reset();
    settle();
    EXPECT_EQ(UserDefaults(UserDefaults::shared().path()).string("at release"), "stored");
}

const QString awkwardKeys = R"(['', ' ', 'a/b', 'a//b', 'a\\b', '[a]=%20', 'A', 'a', '"\n', '\ufeff😀', '@Variant()',
                                 '\ud800', '\udc00\ud83d', 'end\udbff', '\udfffstart'])";
// Also as listed by key(), which keeps no reference to its object.
const QString readsAwkwardKeys = "((awkward, keys = [...Array(20).keys()].map(localStorage.key)) => awkward.every("
                                 "(key, index) => keys.includes(key) && localStorage.getItem(key) === key + index) && "
                                 "keys.filter((key) => key !== undefined).length === awkward.length)(" +
                                 awkwardKeys + ")";

TEST_F(Storage, LocalStorageGivesBackAnyTextInThisProcessAndTheNext) {
    eval(awkwardKeys + ".forEach((key, index) => localStorage.setItem(key, key + index))");
    EXPECT_EQ(eval(readsAwkwardKeys), "true");
    EXPECT_TRUE(passesInNewProcess("Storage.DISABLED_ReadsWhatAnEarlierProcessStored"));
}

TEST_F(Storage, DISABLED_ReadsWhatAnEarlierProcessStored) {
    EXPECT_EQ(eval(readsAwkwardKeys), "true");
}

TEST_F(Storage, TwoProcessesWritingSideBySideLoseNothing) {
    NewProcess other("Storage.DISABLED_WritesBesideAnotherProcess");
    ASSERT_TRUE(waitUntil([&] { return eval("localStorage.getItem('other 0')") == "0"; }));
    writeRounds("this");
    EXPECT_TRUE(other.passed());
    EXPECT_TRUE(passesInNewProcess("Storage.DISABLED_FindsEveryRoundOfBothSides"));
}

TEST_F(Storage, DISABLED_WritesBesideAnotherProcess) {
    writeRounds("other");
}

TEST_F(Storage, DISABLED_FindsEveryRoundOfBothSides) {
    const QString lost = eval(QString(R"([...Array(%1).keys()].flatMap((round) => ['this', 'other']
        .map((side) => `${side} ${round}`).filter((key) => localStorage.getItem(key) !== key.split(' ')[1])))")
                                  .arg(writingRounds));
    EXPECT_EQ(lost, "") << "lost " << lost.count(',') + 1;
}

using Integrations = EngineTest;

TEST_F(Integrations, ReceiveTaggedEventsInOrderEvenAfterOneThrows) {
    start({{"key"}, DevelopmentPlatform::flutter("2.0"), InstallationType::plugin});
    QList<std::pair<QString, QVariantMap>> events;
    const auto record = [&](const QString& type, const QVariantMap& properties) { events.append({type, properties}); };
    host->setIntegrations({[](auto&, auto&) { throw std::runtime_error("from the host"); }, nullptr, record});
    eval(R"([{event_type: 'Viewed', event_properties: {step: 1, '[Lumivo] Mode': 'forged'}},
             {event_type: 7}, [], {event_type: 'Bare', event_properties: [1]},
             {event_type: 'Link', event_properties: {url: 'https://user:secret@a.test/page'}}]
                .forEach((event) => IntegrationsBridge.track(JSON.stringify(event))))");
    // The host gets the link whole, the log without its user information.
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events.takeLast().second["url"], "https://user:secret@a.test/page");
    EXPECT_TRUE(wasLogged("https://a.test/page"));
    EXPECT_FALSE(wasLogged("secret"));

    const QVariantMap tags{{"[Lumivo] Library", "kestrelon-engagement-flutter/2.0_kestrelon-engagement-kit/3.13.0"},
                           {"[Lumivo] Mode", "plugin"}};
    QVariantMap withStep = tags;
    withStep.insert("step", 1);
    EXPECT_EQ(events, (decltype(events){{"Viewed", withStep}, {"Bare", tags}}));
    EXPECT_TRUE(wasLogged("Failed to construct BaseEvent from provided event jsonString=[]"));
}

TEST_F(Integrations, MayBeReplacedFromInsideAnEvent) {
    QStringList seen;
    const auto record = [&](auto&, auto& properties) { seen.append(properties["[Lumivo] Library"].toString()); };
    host->setIntegrations({[this](auto&, auto&) { host->setIntegrations({}); }, record});
    eval(R"(for (const _ of [1, 2]) IntegrationsBridge.track('{"event_type": "Viewed"}'))");
    EXPECT_EQ(seen, QStringList{"kestrelon-engagement-kit/3.13.0"});
}

using Simulation = EngineTest;

TEST_F(Simulation, StoresClearsOrFailsTheContext) {
    const auto update = [this](const QString& argument) {
        const QString answer = eval("simulationActions.updateSimulationContext(" + argument + ")");
        settle();
        return answer == "true";
    };
    const SimulationContext context{.simulatedNudge = decoded<Nudge>(nudgeJson({stepJson(modalJson())})),
                                    .screen = "Home"};
    const Case failures[] = {{"'null'", "Failed to update simulation context: "},
                             {"'{'", "; details: "},
                             {"'{}'", "simulatedNudge"},
                             {"Symbol()", "Failed to update simulation context, unable to parse context JSON"}};
    for (const auto& [argument, error] : failures) {
        EXPECT_TRUE(update(jsonArgument(context.encode())));
        EXPECT_TRUE(sdk->simulationContext == context && !sdk->simulationError);

        expectError(error);
        EXPECT_FALSE(update(argument));
        EXPECT_FALSE(sdk->simulationContext);
        EXPECT_EQ(sdk->simulationError, loggedMessages(KestrelonLogLevel::error).last());
    }
    EXPECT_TRUE(update("'[]'"));
    EXPECT_TRUE(!sdk->simulationContext && !sdk->simulationError);
}

} // namespace
} // namespace kestrelon::test
