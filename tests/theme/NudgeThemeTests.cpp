/*
 * Turns JSON theme data into a NudgeTheme and compares its fields with the defaults and with the
 * sources that compete for them. A control's value is looked for in its own overrides, then in the
 * variables merged for the mode, then in the built-in theme, and one that cannot be used counts as
 * missing. The helpers resolve against a viewport of 400 by 800 and a container 400 wide, but the
 * height limits come from the window on screen, so the tests of these show a window and let it
 * settle before they resolve.
 */
#include "harness/Harness.h"
#include "harness/NudgeFixtures.h"
#include "platform/host/Screen.h"
#include "theme/NudgeTheme.h"

#include <QWidget>

namespace kestrelon {
namespace {

using namespace test;

NudgeTheme resolve(const QJsonValue& themeData, FormFactorType type = FormFactorType::modal) {
    return NudgeTheme::resolve(themeData.toObject(), CssPercentBases{400, 800, 400, 16}, type);
}

// Names no mode and so relies on light being the one used without it. The variables are filled in
// as text, and arg() does not read the percent signs in them as markers.
NudgeTheme withVariables(const char* variables, FormFactorType type = FormFactorType::modal) {
    return resolve(json(QString(R"({"theme": {"lightMode": {"varDefaults": %1}}})").arg(variables)), type);
}

QColor color(const char* name) {
    return QColor::fromString(name);
}

TEST(NudgeTheme, MissingAndUnusableValuesFallBackToTheDefaultOfTheMode) {
    // Each value is of a wrong kind for its name: "600" becomes a number where a colour is needed,
    // and red a colour where a length is. A shadow colour alone makes no shadow.
    const NudgeTheme light = withVariables(R"({"--content-primary": "600", "--layout-padding": "red",
        "--layout-gap": "nan", "--layout-shadow-color": "red", "--font-font-family": 3})");
    // Neither a mode that is a number nor one written inside theme selects dark, and a list in
    // place of lightMode holds no variables.
    EXPECT_EQ(light, resolve(json(R"({"mode": 3, "theme": {"mode": "darkMode", "lightMode": []}})")));
    EXPECT_EQ(light.contentPrimaryColor, color("#373530"));
    EXPECT_EQ(light.padding, 12);
    EXPECT_EQ(light.gaps, 8);
    EXPECT_FALSE(light.fontFamily || light.paddingV2);
    EXPECT_EQ(light.shadow, CSSShadow::zero());
    EXPECT_EQ(light.buttonPrimary, NudgeTheme::defaultLight().buttonPrimary);
    EXPECT_EQ(light.input.contentColor, color("#DD9E23"));

    const NudgeTheme dark = resolve(json(R"({"mode": "darkMode"})"));
    EXPECT_EQ(dark.backgroundPrimaryColor, color("#1E1E1E"));
    EXPECT_EQ(dark.contentPrimaryColor, color("#373530"));
    EXPECT_EQ(dark.formControlFocusRingColor.name(QColor::HexArgb), "#3d7856ff");
    EXPECT_EQ(dark.buttonSecondary.borderColor, color("#3B3B3B"));
    EXPECT_EQ(dark.textarea.placeholderColor, color("#A7A7A7"));
    EXPECT_EQ(dark.buttonTertiary.backgroundColor.alpha(), 0);
}

TEST(NudgeTheme, LightOverridesBeatAModesDefaultsButNotItsOverrides) {
    // A mode starts from its own defaults, then takes the light overrides, then its own overrides.
    // In dark, gap 3 is its default, padding 2 the light override over 3, and radius 4 its own
    // override over 2. Light defaults are not inherited, so the small height is the built-in 16
    // and not 1. References resolve after merging, which lets the dark accent find --brand among
    // the light overrides.
    const QJsonValue theme = json(R"css({
        "lightMode": {"varDefaults": {"--layout-gap": 1, "--layout-padding": 1, "--height-small": 1},
                      "varOverrides": {"--layout-padding": 2, "--layout-radius-card": 2, "--brand": "#00f"}},
        "darkMode": {"varDefaults": {"--layout-gap": 3, "--layout-padding": 3, "--base-accent": "var(--brand)"},
                     "varOverrides": {"--layout-radius-card": 4}},
        "auto": {"varDefaults": {"--layout-gap": 5}}})css");
    const std::tuple<const char*, QList<double>, const char*, const char*> cases[] = {
        {"lightMode", {1, 2, 2, 1}, "#FFFFFF", "#7856FF"},
        {"darkMode", {3, 2, 4, 16}, "#1E1E1E", "#0000FF"},
        {"auto", {5, 2, 2, 16}, "#FFFFFF", "#7856FF"},
    };
    for (const auto& [mode, lengths, background, accent] : cases) {
        const NudgeTheme resolved = resolve(QJsonObject{{"mode", mode}, {"theme", theme}});
        EXPECT_EQ((QList{resolved.gaps, resolved.padding, resolved.cornerRadius, resolved.heightSmall}), lengths)
            << mode;
        EXPECT_EQ(resolved.backgroundPrimaryColor, color(background));
        EXPECT_EQ(resolved.accentColor, color(accent));
    }
}

TEST(NudgeTheme, PercentagesReferToTheContainerOfTheFormFactor) {
    // A modal of 50% of 400 is 200 wide, so 10% is 20. A popover wider than the viewport and a
    // tooltip of no width leave the container at 400, which gives 40.
    const char* variables = R"({"--layout-padding": "10%", "--modal-width": "50%", "--popover-width": 900,
                                "--tooltip-max-width": "0px"})";
    EXPECT_EQ(withVariables(variables, FormFactorType::modal).padding, 20);
    for (const auto type : {FormFactorType::popover, FormFactorType::tooltip, FormFactorType::card})
        EXPECT_EQ(withVariables(variables, type).padding, 40);
}

TEST(NudgeTheme, ModalAndPopoverHeightsAreCappedByTheSafeArea) {
    EXPECT_EQ(availableScreenHeight(), 0.95 * mainScreenBounds().height());

    QWidget window;
    window.resize(400, 800);
    window.show();
    simulateSafeAreaInsets(&window, {0, 50, 0, 30});
    settle();
    // The insets take 50 and 30 from 800, so a modal asking for 5000 gets 720. The popover's 25%
    // is of the full 800, not of 720, and a tooltip is not capped.
    const NudgeTheme theme =
        withVariables(R"({"--modal-max-height": 5000, "--popover-max-height": "25%", "--tooltip-max-height": 5000})");
    EXPECT_EQ(theme.modalMaxHeight, 720);
    EXPECT_EQ(theme.popoverMaxHeight, 200);
    EXPECT_EQ(theme.tooltipMaxHeight, 5000);
}

TEST(NudgeTheme, WithoutTheirVariablesTheHeightsAreThoseOfTheWindowAtEachRender) {
    QWidget window;
    window.show();
    // The bases passed in stay at 800, so heights that follow each resize can come only from the
    // window.
    for (const int height : {300, 2000, 500}) {
        window.resize(400, height);
        settle();
        for (const char* mode : {"lightMode", "darkMode"}) {
            const NudgeTheme theme = resolve(QJsonObject{{"mode", mode}});
            EXPECT_EQ(theme.modalMaxHeight, height);
            EXPECT_EQ(theme.popoverMaxHeight, height);
            EXPECT_EQ(theme.tooltipMaxHeight, height);
        }
    }
}

TEST(NudgeTheme, AControlTakesItsOverridesThenTheVariablesThenTheDefaultTheme) {
    // The height of the primary button is the dark 3rem, 3 * 16 = 48, over the light 40, while its
    // light text colour survives because dark names none. Its unusable background falls through to
    // the variable, blue.
    const NudgeTheme theme = resolve(json(R"({"mode": "darkMode", "theme": {
        "lightMode": {"componentOverrides": {
            "primaryButton": {"--button-primary-content": "black", "--form-control-height": 40},
            "beacon": {"--base-accent": "green", "--height-small": "12px"}}},
        "darkMode": {
            "varDefaults": {"--base-accent": "red", "--button-primary-background": "blue", "--form-control-width": 120,
                "--font-weight-semibold": 700, "--font-weight-medium": 450, "--form-control-shadow": "0 2px 4px",
                "--nudge-rating-star-color": "gray", "--nudge-rating-star-color-selected": "gray"},
            "componentOverrides": {
                "primaryButton": {"--form-control-height": "3rem", "--button-primary-background": "not a colour"},
                "checkboxOption": {"--form-control-shadow-color": "red"}}}}})"));

    EXPECT_EQ(theme.buttonPrimary, (FormControlTheme{.height = 48,
                                                     .width = 120,
                                                     .backgroundColor = color("blue"),
                                                     .borderColor = color("#7856FF"),
                                                     .contentColor = color("black"),
                                                     .fontWeight = 700,
                                                     .shadow = {.offsetY = 2, .blurRadius = 4},
                                                     .baseAccent = color("red")}));
    EXPECT_EQ(theme.checkbox.shadow.color, color("red"));
    EXPECT_EQ(theme.radioOption.shadow.color, CSSShadow::zero().color);
    EXPECT_EQ(theme.toggleButton.fontWeight, 450);
    EXPECT_EQ(theme.toggleButton.width, 120);
    EXPECT_FALSE(theme.inlineButton.width || theme.beacon.width);
    EXPECT_EQ(theme.starButton.nudgeRatingStarColor, color("gray"));
    // The selected star keeps its default although the variables hold gray; the plain star takes
    // it.
    EXPECT_EQ(theme.starButton.nudgeRatingStarColorSelected, color("#DD9E23"));
    EXPECT_EQ(theme.beacon.backgroundColor, color("green"));
    EXPECT_EQ(theme.beacon.height, 12);
}

// The look is resolved on the main thread, which converts only the variables that it reads: a theme may hold millions.
TEST(NudgeTheme, AThemeOfManyVariablesLooksTheSameAndCostsNoMoreThanTheOnesRead) {
    const QJsonObject variables{{"--base-accent", "var(--brand)"}, {"--layout-padding", "1rem"}, {"--brand", "#00f"}};
    QJsonObject many = variables;
    for (int index = 0; index < 20'000; ++index)
        many.insert(QString("--unused-%1").arg(index, 5, 10, QChar(u'0')), "var(--brand)");
    const auto themed = [](const QJsonObject& defaults, const QJsonObject& overrides) {
        const QJsonObject mode{{"varDefaults", defaults}, {"componentOverrides", QJsonObject{{"input", overrides}}}};
        return QJsonObject{{"theme", QJsonObject{{"lightMode", mode}}}};
    };
    const QJsonObject height{{"--form-control-height", 40}};
    const NudgeTheme few = resolve(themed(variables, height));
    EXPECT_EQ(few.accentColor, color("#0000FF"));
    EXPECT_EQ(few.padding, 16);
    EXPECT_EQ(few.input.height, 40);

    QJsonObject manyOverrides = height;
    for (int index = 0; index < 20'000; ++index)
        manyOverrides.insert(QString("--unused-%1").arg(index, 5, 10, QChar(u'0')), "2px");
    // The counter runs on across resolves, so only its growth over this one counts: far below the
    // 40,000 unused names that fill the defaults and the overrides.
    const qsizetype before = themeVariablesConverted();
    EXPECT_EQ(resolve(themed(many, manyOverrides)), few);
    EXPECT_LT(themeVariablesConverted() - before, 1000);
}

// Many overrides are merged with the defaults in one walk, which must give what writing them one by one gives.
TEST(NudgeTheme, ManyOverridesGiveWhatWritingThemOneByOneGives) {
    // Merging in one walk needs both sides in the same order, so the names mix cases, prefixes and
    // characters beyond ASCII and beyond 16 bits, where orderings tend to differ.
    const QStringList names{"--a", "--B", "--é", "--z", "--\u4e00", "--\U0001F600", "--", "a", "--a-1", "--a_1"};
    // Names repeat every ten indexes while the number grows by step, so only some keys meet. With
    // step 3, index 10 gives --a30, which the defaults have too, but index 1 gives --B3, where
    // they have --z3.
    const auto variables = [&names](int count, int step, const QJsonValue& value) {
        QJsonObject variables;
        for (int index = 0; index < count; ++index)
            variables.insert(names[index % names.size()] + QString::number(index * step), value);
        return variables;
    };
    const auto writtenOver = [](QJsonObject lower, const QJsonObject& upper) {
        for (auto it = upper.begin(); it != upper.end(); ++it)
            lower.insert(it.key(), it.value());
        return lower;
    };
    const QJsonObject defaults = variables(4000, 1, "1px");
    const QJsonObject light = variables(1500, 3, QJsonObject{{"nested", 2}});
    const QJsonObject dark = variables(1200, 5, 3);
    const QJsonObject theme{{"lightMode", QJsonObject{{"varDefaults", defaults}, {"varOverrides", light}}},
                            {"darkMode", QJsonObject{{"varDefaults", defaults}, {"varOverrides", dark}}}};
    const QJsonObject inLight = ThemeData::prepare({{"mode", "lightMode"}, {"theme", theme}}).variables;
    EXPECT_EQ(inLight, writtenOver(defaults, light));
    const QJsonObject inDark = ThemeData::prepare({{"mode", "darkMode"}, {"theme", theme}}).variables;
    EXPECT_EQ(inDark, writtenOver(defaults, writtenOver(light, dark)));
    // Some overrides must add names and some must replace them, or one branch of the merge would
    // go untested.
    EXPECT_GT(inDark.size(), defaults.size() + 1000);
    EXPECT_LT(inDark.size(), defaults.size() + light.size() + dark.size());
}

TEST(NudgeTheme, OneMalformedComponentVoidsTheOverridesOfItsMode) {
    const NudgeTheme theme = resolve(json(
        R"({"theme": {"lightMode": {"componentOverrides": {"input": {"--form-control-height": 50}, "select": 1}}}})"));
    EXPECT_EQ(theme.input.height, 32);
    // The malformed select voids the light overrides as a whole, input included, which leaves 32
    // from the defaults. The dark overrides are judged apart, so their 60 still applies.
    const NudgeTheme dark = resolve(json(R"({"mode": "darkMode", "theme": {
        "lightMode": {"componentOverrides": {"input": {"--form-control-height": 50}, "select": 1}},
        "darkMode": {"componentOverrides": {"select": {"--form-control-height": 60}}}}})"));
    EXPECT_EQ(dark.input.height, 32);
    EXPECT_EQ(dark.select.height, 60);
}

} // namespace
} // namespace kestrelon
