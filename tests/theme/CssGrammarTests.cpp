/*
 * Checks how CSS texts from a theme become colours, lengths, shadows and fonts. Tables of written
 * text and expected result drive the parsers, and their rows fix which spellings are accepted as
 * much as what they yield. The reference tests resolve var() texts over whole JSON objects, where
 * a text that cannot be resolved has to come back as it was written. The font tests mostly ask Qt
 * which face it really matched, since a requested family says little about what is drawn.
 */
#include "harness/Harness.h"
#include "theme/CSSShadow.h"
#include "theme/Colors.h"
#include "theme/ThemeFonts.h"
#include "theme/ThemeValues.h"
#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>

namespace kestrelon {
namespace {

using namespace test;

TEST(Colors, ParsesExactlyTheFormsThatTheEngineWrites) {
    // CSS writes alpha last while QColor::HexArgb puts it first, so #11223380 is expected as
    // #80112233. Alpha in the relative form multiplies that of its source: 0x80 is 0.502, times .5
    // is 0.251, or 0x40. A mix weighs channels and alpha separately, without premultiplying: 20%
    // of transparent white in black gives 255 * 0.2 = 51 (0x33) for the channels and 0.8 (0xcc)
    // for alpha.
    const std::pair<const char*, const char*> alphaFirst[] = {
        {"#f80", "#ffff8800"},
        {"#7856FF", "#ff7856ff"},
        {"#11223380", "#80112233"},
        {"#f80c", "#ff000000"},
        {"#12zzzz", "#ff000012"},
        {"rgb(255, 0, 0)", "#ffff0000"},
        {"rgba(0, 0, 0, 0.2) !important", "#33000000"},
        {"rgba(1, 2, 3, 7)", "#ff010203"},
        {"rgb(from rgb(10, 20, 30) r g b / .2)", "#330a141e"},
        {"rgb(from #7856FF r g b / .2)", "#337856ff"},
        {"rgb(from #7856FF80 r g b / .5)", "#407856ff"},
        {"color-mix(in srgb, rgb(120, 85, 255) 20%, white)", "#ffe4ddff"},
        {"color-mix(in srgb, rgba(255, 255, 255, 0) 20%, black)", "#cc333333"},
        {"color-mix(in srgb, rgb(1, 2, 3) 150%, white)", "#ff010203"},
        {" RebeccaPurple\n", "#ff663399"},
        {"slategrey", "#ff708090"},
        {"Transparent", "#00000000"},
    };
    for (const auto& [text, expected] : alphaFirst)
        EXPECT_EQ(parseColorExpression(text).value_or(QColor()).name(QColor::HexArgb), expected) << text;

    // Spacing and case count: names are trimmed but a hex colour is not, and commas need a blank
    // after them. Alpha needs its leading zero in rgba() and must go without it in the relative
    // form, so .5 fails in one and 0.5 in the other.
    for (const char* text : {"", " #fff", "rgb(1,2,3)", "rgba(0, 0, 0, .5)", "Rgb(1, 2, 3)", "light blue",
                             "currentcolor", "rgb(from rgb(1, 2, 3) r g b / 0.5)", "color-mix(in srgb, red 5%, white)"})
        EXPECT_FALSE(parseColorExpression(text)) << text;

    // A channel above 255 is kept rather than clamped, so red comes out near 1.176.
    EXPECT_NEAR(parseColorExpression("rgb(300, 0, 0)")->redF(), 300.0 / 255, 0.001);
}

TEST(ThemeValues, AValueBecomesTheFirstKindThatFits) {
    // The four bases differ so that each percentage shows which one its name selects: 50% is 100
    // of the container, 200 of the viewport's width, 400 of its height and 5 of the root font
    // size. The root size does not touch rem and em, which count 16 each, so 1.5rem is 24 and not
    // 15.
    const CssPercentBases bases{.viewportWidth = 400, .viewportHeight = 800, .containerWidth = 200, .rootFontSize = 10};
    const std::tuple<QJsonValue, const char*, std::optional<ThemeValue>> cases[] = {
        {12, "--a", 12.0},
        {"12.5px", "--a", 12.5},
        {" 1.5rem\t", "--a", 24.0},
        {"-2em", "--a", -32.0},
        {"1e3", "--a", 1000.0},
        {"50%", "--layout-gap", 100.0},
        {"50%", "--modal-width", 200.0},
        {"50%", "--modal-max-height", 400.0},
        {"50%", "--font-size-base", 5.0},
        {"red", "--a", QColor(255, 0, 0)},
        {true, "--a", std::nullopt},
        {QJsonArray{1}, "--a", std::nullopt},
    };
    for (const auto& [value, name, expected] : cases)
        EXPECT_EQ(convertThemeValue(value, name, bases), expected) << qPrintable(value.toString()) << name;

    // Text that fits no kind is kept as text, not dropped. Without bases this percentage has
    // nothing to refer to, and 1e308rem stays because 16 times it exceeds the largest double.
    for (const QString text :
         {"-4px", "16 px", "4px\n", "2REM", "2 rem", "50%", "nan", "inf", "infrem", "1e308rem", "Inter"})
        EXPECT_EQ(convertThemeValue(text, "--layout-gap"), ThemeValue(text)) << qPrintable(text);
    EXPECT_EQ(convertThemeValue("50%", "--font-size-base"), ThemeValue(8.0));
}

TEST(ThemeValues, WildLengthsAreCutToWhatAWidgetCanHold) {
    const WrittenThemeVariables variables({{"--a", "2147483647px"}, {"--b", -1e300}, {"--c", "9999px"}, {"--d", true}},
                                          {}, {});
    EXPECT_EQ(themeValue<double>(variables, "--a"), longestLength);
    EXPECT_EQ(themeValue<double>(variables, "--b"), -longestLength);
    EXPECT_EQ(themeValue<double>(variables, "--c"), 9999);
    EXPECT_FALSE(variables.find("--d") || variables.find("--e"));
}

TEST(ThemeValues, ReferencesResolveThroughChainsAndStopAtWhatIsMissing) {
    // References are replaced from the end of a text, and the first one without a string target
    // stops the work: --blocked gets its last 2px while the var(--c) in front stays. A reference
    // with a fallback is not recognised. In --odd the inner var(--c) is found although the outer
    // one is malformed.
    const QJsonObject resolved = resolveVarReferences(json(R"css({
        "--a": "var(--b) var(--c)", "--b": "var(--c)", "--c": "2px", "--n": 4, "--number": "var(--n)",
        "--blocked": "var(--c) var(--missing) var(--c)", "--fallback": "var(--c, red)",
        "--odd": "var(--) var(--var(--c)) xvar(--c)var(--c-)", "--c-": "3px"})css")
                                                          .toObject());
    EXPECT_EQ(resolved, json(R"css({
        "--a": "2px 2px", "--b": "2px", "--c": "2px", "--n": 4, "--number": "var(--n)",
        "--blocked": "var(--c) var(--missing) 2px", "--fallback": "var(--c, red)",
        "--odd": "var(--) var(--2px) x2px3px", "--c-": "3px"})css"));
}

TEST(ThemeValues, CyclesStayAsWrittenAndGrowthIsBounded) {
    const QJsonObject cycles = json(R"css({"--self": "var(--self)", "--double": "var(--double) var(--double)",
        "--ping": "var(--pong)", "--pong": "1 var(--ping)", "--user": "var(--ping)"})css")
                                   .toObject();
    EXPECT_EQ(resolveVarReferences(cycles), cycles);

    QJsonObject doubling{{"--v100", "ha"}};
    // arg() fills both markers with the same number, so each text is twice the one before: --v101
    // would hold 4 characters and --v159 2 to the power of 60. A text must be given up long before
    // that size.
    for (int i = 101; i < 160; ++i)
        doubling.insert(QString("--v%1").arg(i), QString("var(--v%1)var(--v%1)").arg(i - 1));
    for (const QJsonValue& value : resolveVarReferences(doubling))
        EXPECT_LE(value.toString().size(), maxThemeValueLength);
}

// Each link is resolved once, so a chain is no cycle however long it is, and a theme of many costs no more than their
// number.
TEST(ThemeValues, ChainsOfAnyLengthResolveAndACycleAtTheirEndVoidsThemAll) {
    constexpr int length = 3000;
    QJsonObject chain{{"--accent", "1px var(--v0)"}};
    for (int index = 0; index < length; ++index)
        chain.insert(QString("--v%1").arg(index), QString("var(--v%1)").arg(index + 1));
    chain.insert(QString("--v%1").arg(length), "#FF0000");
    const QJsonObject resolved = resolveVarReferences(chain);
    EXPECT_EQ(resolved["--accent"], "1px #FF0000");
    for (int index = 0; index <= length; ++index)
        ASSERT_EQ(resolved[QString("--v%1").arg(index)], "#FF0000") << index;

    chain.insert(QString("--v%1").arg(length), "var(--v0)");
    EXPECT_EQ(resolveVarReferences(chain), chain);
}

// A theme is prepared as its written variables and the few that its references change, so that a large one is never
// copied whole.
TEST(ThemeValues, OnlyTheVariablesThatReferencesChangeAreReplaced) {
    const QJsonObject written = json(R"css({"--a": "var(--b)", "--b": "2px", "--c": "var(--missing)", "--d": 4,
        "--e": "var(--self) var(--b)", "--self": "var(--self)", "--f": "var(--d)"})css")
                                    .toObject();
    // Only --a changes. --e keeps even its var(--b), since a cyclic target voids the whole text,
    // whereas a missing one only ends the replacing.
    EXPECT_EQ(replacedVarReferences(written).byName(written), (QHash<QString, QString>{{"--a", "2px"}}));
    EXPECT_TRUE(replacedVarReferences({{"--a", "1px"}, {"--b", 2}}).isEmpty());

    // A prepared theme is copied with every render and every look resolved from it: the copies share one table.
    const ReplacedThemeTexts replaced = replacedVarReferences(written);
    const ReplacedThemeTexts copy = replaced;
    // QJsonObject keeps its keys sorted, so --a is at place 0; find() takes such a place and not a
    // name.
    const qsizetype placeOfA = 0;
    ASSERT_NE(replaced.find(placeOfA), nullptr);
    EXPECT_EQ(*replaced.find(placeOfA), "2px");
    EXPECT_EQ(copy.find(placeOfA), replaced.find(placeOfA));
}

TEST(Shadows, TakeTheFirstNumbersAndIgnoreTheirUnits) {
    // The colour is the one passed in; that within the text is ignored. Units are dropped without
    // converting, so 1rem counts as 1, and fewer than three numbers give no shadow.
    const QColor red(255, 0, 0);
    EXPECT_EQ(parseBoxShadow("0 1px 3px rgba(0, 0, 0, 0.1)", red), (CSSShadow{0, 1, 3, 0, red}));
    EXPECT_EQ(parseBoxShadow("inset -2px -2.5dp 1rem 2px", red), (CSSShadow{-2, -2.5, 1, 2, red}));
    for (const QString& text : {QString("None"), QString(), QString("1 2"), QString(1'000'000, '1')})
        EXPECT_EQ(parseBoxShadow(text, red), CSSShadow::zero());
}

TEST(ThemeFonts, FamilyListsAndWeights) {
    EXPECT_EQ(parseFontFamilyList(R"( Inter , 'My, Font',"Other Font", '', serif)"),
              (QStringList{"Inter", "My, Font", "Other Font", "serif"}));
    EXPECT_TRUE(parseFontFamilyList(QString(4000, ' ') + '\'').isEmpty());

    // Weights go to the nearest hundred from 100 to 900, and a tie goes down: 150 gives 100, 151
    // gives 200.
    const std::pair<double, int> weights[] = {{-5, 100}, {150, 100}, {151, 200}, {450, 400}, {451, 500}, {1e300, 900}};
    for (const auto& [css, weight] : weights)
        EXPECT_EQ(fontWeight(css), weight) << css;
}

TEST(ThemeFonts, AFamilyThatIsNotInstalledFallsBackToRoboto) {
    registerCustomFonts();
    registerCustomFonts();
    const QFontInfo font(resolveFont("'No Such Font', nor-this", 700, 20));
    EXPECT_EQ(font.family(), "Roboto");
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_EQ(font.pixelSize(), 20);
    // The names come from the host, so up to three are tried and none is assumed. System-UI ends
    // the search at Roboto, even with an installed family after it.
    for (const QString& installed : QFontDatabase::families(QFontDatabase::Latin).mid(0, 3)) {
        EXPECT_EQ(resolveFont("Missing, '" + installed + "'", 400, 14).families().first(), installed);
        EXPECT_EQ(resolveFont("System-UI, " + installed, 400, 14).families().first(), "Roboto");
    }
    EXPECT_GT(QFontInfo(resolveFont({}, 400, -3)).pixelSize(), 0);

    registerCustomFonts("Lobster", "otf");
    EXPECT_TRUE(wasLogged("Couldn't find font file: Lobster.otf"));
}

// A weight between two faces takes the one that CSS would, whatever the host has drawn before.
TEST(ThemeFonts, ASemiboldTextIsBoldInRobotoEvenAfterTheHostHasDrawnOtherFaces) {
    QImage canvas(200, 50, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    // Drawing makes Qt load these faces. Bold is left out, so a match that prefers loaded faces
    // would miss it below.
    for (const int weight : {QFont::Normal, QFont::Medium, QFont::Light, QFont::Black}) {
        QFont font("Roboto");
        font.setWeight(QFont::Weight(weight));
        painter.setFont(font);
        painter.drawText(10, 30, "Drawn by the host");
    }
    painter.end();
    // Roboto has no faces of 600 and 800.
    for (const auto& [css, face] : {std::pair<double, QString>{600, "Bold"}, {800, "Black"}, {500, "Medium"}})
        EXPECT_EQ(QFontInfo(resolveFont({}, css, 17)).styleName(), face) << css;
    EXPECT_EQ(QFontInfo(systemFont(16, QFont::DemiBold)).styleName(), QString("Bold"));
}

} // namespace
} // namespace kestrelon
