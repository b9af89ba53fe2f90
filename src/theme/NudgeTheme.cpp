#include "theme/NudgeTheme.h"

#include "platform/host/Scenes.h"
#include "platform/host/Screen.h"
#include "theme/FormControlBuilders.h"

#include <kestrelon/ThemeMode.h>

#include <algorithm>
#include <atomic>

namespace kestrelon {
namespace {

template <class T>
struct Field {
    const char* variable;
    T NudgeTheme::*member;
};

constexpr Field<QColor> colorFields[] = {
    {"--base-accent", &NudgeTheme::accentColor},
    {"--content-primary", &NudgeTheme::contentPrimaryColor},
    {"--content-secondary", &NudgeTheme::contentSecondaryColor},
    {"--content-disabled", &NudgeTheme::contentDisabledColor},
    {"--content-link", &NudgeTheme::linkColor},
    {"--content-link-visited", &NudgeTheme::linkVisited},
    {"--highlight-color", &NudgeTheme::highlightColor},
    {"--content-error", &NudgeTheme::contentErrorColor},
    {"--border-primary", &NudgeTheme::borderPrimaryColor},
    {"--border-primary-disabled", &NudgeTheme::borderDisabledColor},
    {"--background-primary", &NudgeTheme::backgroundPrimaryColor},
    {"--background-secondary", &NudgeTheme::backgroundSecondaryColor},
    {"--background-disabled", &NudgeTheme::backgroundDisabledColor},
    {"--form-control-background", &NudgeTheme::formControlBackgroundColor},
    {"--form-control-active-background", &NudgeTheme::formControlActiveBackgroundColor},
    {"--form-control-focus-ring-color", &NudgeTheme::formControlFocusRingColor},
};

constexpr Field<double> numberFields[] = {
    {"--font-size-small", &NudgeTheme::fontSizeSmall},
    {"--font-size-base", &NudgeTheme::fontSizeBase},
    {"--font-size-large", &NudgeTheme::fontSizeLarge},
    {"--font-size-extra-large", &NudgeTheme::fontSizeXL},
    {"--font-weight-regular", &NudgeTheme::fontWeightRegular},
    {"--font-weight-medium", &NudgeTheme::fontWeightMedium},
    {"--font-weight-semibold", &NudgeTheme::fontWeightSemiBold},
    {"--font-weight-bold", &NudgeTheme::fontWeightBold},
    {"--font-line-height-none", &NudgeTheme::lineHeightNone},
    {"--font-line-height-tight", &NudgeTheme::lineHeightTight},
    {"--font-line-height-snug", &NudgeTheme::lineHeightSnug},
    {"--font-line-height-normal", &NudgeTheme::lineHeightNormal},
    {"--form-control-height", &NudgeTheme::formControlHeight},
    {"--layout-radius-button", &NudgeTheme::formControlCornerRadius},
    {"--form-control-padding-x", &NudgeTheme::formControlPadding},
    {"--form-control-gap", &NudgeTheme::formControlGaps},
    {"--form-control-focus-ring-width", &NudgeTheme::formControlFocusRingWidth},
    {"--layout-radius-card", &NudgeTheme::cornerRadius},
    {"--layout-padding", &NudgeTheme::padding},
    {"--layout-gap", &NudgeTheme::gaps},
    {"--modal-width", &NudgeTheme::modalMaxContentWidth},
    {"--popover-width", &NudgeTheme::popoverMaxContentWidth},
    {"--tooltip-max-width", &NudgeTheme::tooltipMaxWidth},
    {"--tooltip-max-height", &NudgeTheme::tooltipMaxHeight},
    {"--checklist-width", &NudgeTheme::checklistWidth},
    {"--checklist-max-height", &NudgeTheme::checklistMaxHeight},
    {"--layout-radius-beacon", &NudgeTheme::layoutCornerRadius},
    {"--height-small", &NudgeTheme::heightSmall},
};

struct Control {
    const char* component;
    FormControlTheme NudgeTheme::*member;
    FormControlTheme (*build)(const ComponentValues&, const NudgeTheme& base);
};

constexpr Control controls[] = {
    {"primaryButton", &NudgeTheme::buttonPrimary, primaryButtonTheme},
    {"secondaryButton", &NudgeTheme::buttonSecondary, secondaryButtonTheme},
    {"tertiaryButton", &NudgeTheme::buttonTertiary, tertiaryButtonTheme},
    {"secondaryIconButton", &NudgeTheme::iconButtonSecondary, secondaryButtonTheme},
    {"tertiaryIconButton", &NudgeTheme::iconButtonTertiary, tertiaryButtonTheme},
    {"inlineButton", &NudgeTheme::inlineButton, inlineButtonTheme},
    {"toggleButton", &NudgeTheme::toggleButton, toggleButtonTheme},
    {"nudgeRatingEmojis", &NudgeTheme::emojiButton, ratingButtonTheme},
    {"nudgeRatingNumbers", &NudgeTheme::numberButton, ratingButtonTheme},
    {"nudgeRatingStars", &NudgeTheme::starButton, starButtonTheme},
    {"input", &NudgeTheme::input, inputControlTheme},
    {"textarea", &NudgeTheme::textarea, inputControlTheme},
    {"select", &NudgeTheme::select, inputControlTheme},
    {"radioOption", &NudgeTheme::radioOption, inputControlTheme},
    {"checkboxOption", &NudgeTheme::checkbox, inputControlTheme},
    {"beacon", &NudgeTheme::beacon, beaconTheme},
};

QJsonObject writtenOver(QJsonObject lower, const QJsonObject& upper) {
    for (auto it = upper.begin(); it != upper.end(); ++it)
        lower.insert(it.key(), it.value());
    return lower;
}

// Both walked at once in the order of their keys, which is that of QString::compare, so that each entry goes at the
// end. Nothing if one would not go there after all.
std::optional<QJsonObject> merged(const QJsonObject& lower, const QJsonObject& upper) {
    QJsonObject result;
    auto low = lower.begin();
    auto high = upper.begin();
    QString lowKey = low.key();
    QString highKey = high.key();
    while (low != lower.end() || high != upper.end()) {
        const int order = low == lower.end() ? 1 : high == upper.end() ? -1 : QString::compare(lowKey, highKey);
        const qsizetype size = result.size();
        const auto at = order < 0 ? result.insert(lowKey, low.value()) : result.insert(highKey, high.value());
        if (result.size() != size + 1 || at + 1 != result.end())
            return std::nullopt;
        if (order <= 0 && ++low != lower.end())
            lowKey = low.key();
        if (order >= 0 && ++high != upper.end())
            highKey = high.key();
    }
    return result;
}

// The entries of `upper` written over those of `lower`. Each new one written into a large object moves all that come
// after it, so more than a few hundred are merged with it in one walk instead, which costs about as much as five
// hundred of those moves: either way the time grows with the size of the two and no faster.
QJsonObject overlaid(const QJsonObject& lower, const QJsonObject& upper) {
    static constexpr qsizetype mostWritten = 500;
    if (lower.isEmpty())
        return upper;
    if (upper.size() <= mostWritten)
        return writtenOver(lower, upper);
    auto result = merged(lower, upper);
    return result ? *std::move(result) : writtenOver(lower, upper);
}

// The overrides of each component by its name. One entry that is no object voids the overrides of all components.
QJsonObject componentOverrides(const QJsonObject& definition) {
    const QJsonObject all = definition["componentOverrides"].toObject();
    const bool isWellFormed = std::all_of(all.begin(), all.end(), [](const auto& entry) { return entry.isObject(); });
    return isWellFormed ? all : QJsonObject();
}

// What the engine's theme object says for its mode. The light mode's overrides apply in every mode.
class ThemeDefinition {
public:
    explicit ThemeDefinition(const QJsonObject& themeData)
        : mode_(fromRawValue<ThemeMode>(themeData["mode"].toString()).value_or(ThemeMode::light)),
          light_(themeData["theme"][rawValue(ThemeMode::light)].toObject()),
          own_(themeData["theme"][rawValue(mode_)].toObject()), lightComponents_(componentOverrides(light_)),
          ownComponents_(mode_ == ThemeMode::light ? lightComponents_ : componentOverrides(own_)) {}

    NudgeTheme base() const {
        return mode_ == ThemeMode::dark ? NudgeTheme::defaultDark() : NudgeTheme::defaultLight();
    }

    // In light mode the light overrides are written twice, which the second time changes nothing.
    QJsonObject variables() const {
        const QJsonObject lightOverrides = light_["varOverrides"].toObject();
        const QJsonObject overrides =
            mode_ == ThemeMode::light ? lightOverrides : overlaid(lightOverrides, own_["varOverrides"].toObject());
        return overlaid(own_["varDefaults"].toObject(), overrides);
    }

    QJsonObject overrides(const char* component) const {
        return mode_ == ThemeMode::light
                   ? lightComponents_[component].toObject()
                   : overlaid(lightComponents_[component].toObject(), ownComponents_[component].toObject());
    }

private:
    ThemeMode mode_;
    QJsonObject light_;
    QJsonObject own_;
    QJsonObject lightComponents_;
    QJsonObject ownComponents_;
};

// A step that the engine asks for while a small dialog is in front may well show in the window behind it once the
// dialog has closed. So the screen that a theme refers to is the larger of the window in front and its scene's own
// window, and each window that shows the step keeps it to its own size.
const QWidget* sceneWindowBehind() {
    const QWidget* front = frontWindow();
    const QWidget* scene = front ? sceneOf(front) : nullptr;
    return scene != front ? scene : nullptr;
}

CssPercentBases screenBases() {
    QSizeF screen = mainScreenBounds().size();
    if (const QWidget* scene = sceneWindowBehind())
        screen = screen.expandedTo(scene->size());
    return {.viewportWidth = screen.width(), .viewportHeight = screen.height(), .containerWidth = screen.width()};
}

template <class T, size_t Count>
void readFields(NudgeTheme& theme, const WrittenThemeVariables& variables, const Field<T> (&fields)[Count]) {
    for (const auto& [variable, member] : fields)
        theme.*member = themeValue<T>(variables, variable).value_or(theme.*member);
}

// A missing shadow is the zero shadow; only its colour falls back.
CSSShadow readShadow(const WrittenThemeVariables& variables, const QString& variable, const CSSShadow& base) {
    return parseBoxShadow(themeValue<QString>(variables, variable),
                          themeValue<QColor>(variables, variable + "-color").value_or(base.color));
}

double readCappedHeight(const WrittenThemeVariables& variables, const QString& variable) {
    const double available = availableScreenHeight();
    return std::min(available, themeValue<double>(variables, variable).value_or(available));
}

// Everything that a resolved theme depends on.
struct ThemeInputs {
    ThemeData themeData;
    CssPercentBases bases;
    FormFactorType formFactorType;
    double availableHeight;

    bool operator==(const ThemeInputs&) const = default;
};

NudgeTheme resolved(const ThemeInputs& inputs) {
    const ThemeData& themeData = inputs.themeData;
    const ThemeDefinition definition(themeData.definition);

    // Most percentages refer to the container, whose width is itself a variable, which is so converted first.
    CssPercentBases bases = inputs.bases;
    const WrittenThemeVariables widths(themeData.variables, themeData.replaced, bases);
    bases.containerWidth = containerWidth(inputs.formFactorType, widths, bases.viewportWidth);
    // Only the variables that the look reads are converted, however many the theme holds.
    const WrittenThemeVariables variables(themeData.variables, themeData.replaced, bases);

    const NudgeTheme base = definition.base();
    NudgeTheme theme = base;
    readFields(theme, variables, colorFields);
    readFields(theme, variables, numberFields);
    theme.fontFamily = themeValue<QString>(variables, "--font-font-family");
    theme.paddingV2 = themeValue<double>(variables, "--layout-padding-v2");
    theme.formControlShadow = readShadow(variables, "--form-control-shadow", base.formControlShadow);
    theme.shadow = readShadow(variables, "--layout-shadow", base.shadow);
    theme.modalMaxHeight = readCappedHeight(variables, "--modal-max-height");
    theme.popoverMaxHeight = readCappedHeight(variables, "--popover-max-height");
    for (const auto& [component, member, build] : controls)
        theme.*member = build({variables, {themeData.components[component].toObject(), {}, bases}}, base);
    return theme;
}

} // namespace

ThemeData ThemeData::prepare(const QJsonObject& definition) {
    thread_local std::optional<ThemeData> last;
    if (!last || last->definition != definition)
        last = prepared(definition);
    return *last;
}

ThemeData ThemeData::prepared(const QJsonObject& definition) {
    static std::atomic<quint64> preparations;
    const ThemeDefinition parts(definition);
    QJsonObject components;
    for (const Control& control : controls)
        components.insert(control.component, parts.overrides(control.component));
    const QJsonObject variables = parts.variables();
    return ThemeData{definition, variables, replacedVarReferences(variables), components, ++preparations};
}

NudgeTheme NudgeTheme::resolve(const QJsonObject& themeData, const std::optional<CssPercentBases>& percentBases,
                               FormFactorType formFactorType) {
    return resolve(ThemeData::prepare(themeData), percentBases, formFactorType);
}

// The engine sends the same theme with every render, and resolving it costs more than building a small step, so the
// last result is kept. Each thread keeps its own.
NudgeTheme NudgeTheme::resolve(const ThemeData& themeData, const std::optional<CssPercentBases>& percentBases,
                               FormFactorType formFactorType) {
    thread_local std::optional<std::pair<ThemeInputs, NudgeTheme>> last;
    ThemeInputs inputs{themeData, percentBases.value_or(screenBases()), formFactorType, availableScreenHeight()};
    if (!last || last->first != inputs)
        last.emplace(inputs, resolved(inputs));
    return last->second;
}

double availableScreenHeight() {
    const double height = mainScreenBounds().height();
    if (connectedScenes().isEmpty())
        return 0.95 * height;
    const QMargins insets = safeAreaInsets();
    double available = height - insets.top() - insets.bottom();
    if (const QWidget* scene = sceneWindowBehind()) {
        const QMargins sceneInsets = safeAreaInsets(scene);
        available = std::max<double>(available, scene->height() - sceneInsets.top() - sceneInsets.bottom());
    }
    return available;
}

} // namespace kestrelon
