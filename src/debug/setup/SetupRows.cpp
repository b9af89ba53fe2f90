/*
 * Turns SDK options, user properties and flow flags into finished rows. The configuration and
 * property rows first reduce their input to a list of labelled entries, which gives the summary
 * count and is also what unfolds, so the two agree. SetupExpandableRow does the unfolding for both
 * and keeps only the open flag as state. The property row is also wrapped in a CopyableRow, whose
 * button comes back in as the trailing accessory.
 */
#include "debug/setup/SetupRows.h"

#include "debug/shared/CopyableRow.h"
#include "debug/shared/DebugCard.h"
#include "debug/shared/DebugRows.h"
#include "debug/shared/LogLevelName.h"
#include "platform/Localization.h"
#include "platform/Resources.h"
#include "support/JsonText.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

using Entries = QList<DebugLabeledValueRow>;

View valueText(const QString& text) {
    return Text(text).font(TextStyle::subheadline, QFont::Medium).foregroundColor(Palette::debugInk);
}

// A title and a summary of the entries, which a click lists below. Without entries there is nothing to unfold.
struct SetupExpandableRow {
    QString title;
    QString summaryText;
    Entries entries;
    View trailingAccessory = {};

    View body(const Environment& env) const {
        const Binding<bool> isExpanded = env.state(false);
        const auto entryRow = [](const View& entry) { return entry.padding(QMarginsF(16, 8, 16, 8)); };
        const View list = VStack({.spacing = 0}, {ForEach(entries, entryRow)}).transition();
        // The entries are checked here too, because an open row may be rebuilt with an empty list
        // while its state still says open.
        return VStack({.alignment = Alignment::leading, .spacing = 0},
                      {header(isExpanded), *isExpanded && !entries.isEmpty() ? list : EmptyView()})
            .background(Palette::debugWhite);
    }

    View header(const Binding<bool>& isExpanded) const {
        // Without entries the flag is set to false whatever it was, so a click on an empty row
        // cannot open it.
        const Callback toggleExpanded = [isExpanded, canExpand = !entries.isEmpty()] {
            withAnimation(Animation::easeInOut(0.2), [&] { isExpanded.set(canExpand && !*isExpanded); });
        };
        const View chevron =
            Symbol(*isExpanded ? "chevron.up" : "chevron.down").font(TextStyle::footnote, QFont::DemiBold);
        // The whole row takes clicks; the chevron is a button too, for the keyboard and for screen readers.
        const View chevronButton = Button(toggleExpanded, chevron).accessibilityLabel(localized("Show") + ' ' + title);
        const View summary =
            HStack({.spacing = 4},
                   {valueText(summaryText), entries.isEmpty() ? EmptyView() : chevronButton, trailingAccessory});
        return DebugTitledRow(Text(title).lineLimit(2), summary).onTapGesture(toggleExpanded);
    }
};

// The URLs are listed whenever they hold a value, the other options only when they differ from a
// default-constructed KestrelonInitOptions. With just a server URL set and the log level changed,
// the result has two entries and the row reads "2 custom".
Entries customEntries(const KestrelonInitOptions& options) {
    const KestrelonInitOptions defaults;
    // Takes a pointer to a member, so that one lambda can compare the same field in both objects
    // whatever its type.
    const auto unlessDefault = [&](auto field, const QString& text) {
        return options.*field == defaults.*field ? std::nullopt : std::optional(text);
    };
    using Options = KestrelonInitOptions;
    const std::pair<const char*, std::optional<QString>> candidates[]{
        {"Server Zone", unlessDefault(&Options::serverZone, rawValue(options.serverZone))},
        {"Server URL", options.serverUrl},
        {"CDN URL", options.cdnUrl},
        {"Media URL", options.mediaUrl},
        {"Auto Screen Tracking", unlessDefault(&Options::ignoreAnalyticsAutomaticScreenTracking, "Enabled")},
        {"Log Level", unlessDefault(&Options::logLevel, logLevelName(options.logLevel))}};
    Entries entries;
    for (const auto& [label, value] : candidates) {
        if (value)
            entries.append({label, *value});
    }
    return entries;
}

// A text as it is, anything else as JSON.
QString propertyText(const QVariant& value) {
    // JSON would put quotes around a string. A value for which no JSON text can be made comes out
    // empty.
    return value.typeId() == QMetaType::QString ? value.toString() : toJSONString(value).value_or(QString());
}

} // namespace

View InstallationTypeRow(InstallationType installationType) {
    // The logo is white, so it needs a ground here.
    const View logo = SvgImage(resourcePath("images/KestrelonLogoOnly.svg"))
                          .padding(2)
                          .background(Circle().fill(Palette::debugBlue))
                          .frame({.width = 16, .height = 16});
    return DebugTitledRow(LocalizedText("Type").lineLimit(2),
                          HStack({.spacing = 6}, {installationType == InstallationType::plugin ? logo : EmptyView(),
                                                  valueText(localized(rawValue(installationType)))}));
}

View ConfigurationRow(const KestrelonInitOptions& options) {
    const Entries entries = customEntries(options);
    const QString summary = entries.isEmpty() ? "Default" : QString::number(entries.size()) + " custom";
    return SetupExpandableRow{"Configuration", summary, entries};
}

// Absent and empty properties look alike: "None" as the summary and "No properties" as the text to
// copy. QMap goes through its keys in order, so plan = "pro" and tier = "gold" give "2 properties"
// and are copied as "plan: pro" and "tier: gold" on two lines.
View UserPropertiesRow(const std::optional<QMap<QString, AnyCodable>>& userProperties) {
    const QMap<QString, AnyCodable> properties = userProperties.value_or(QMap<QString, AnyCodable>());
    Entries entries;
    QStringList lines;
    for (const auto& [key, property] : properties.asKeyValueRange()) {
        // The line limit shortens a long value only on the screen; the copied line below takes the
        // whole of it.
        entries.append({.title = key, .value = propertyText(property.value()), .valueLineLimit = 1});
        lines.append(key + ": " + entries.last().value);
    }
    const QString title = "Properties";
    const QString summary = entries.isEmpty() ? "None" : QString::number(entries.size()) + " properties";
    // The lambda captures copies, since CopyableRow calls it from its own body and not while this
    // function runs.
    return CopyableRow{title, lines.isEmpty() ? "No properties" : lines.join('\n'),
                       [=](const View& copyButton) -> View {
                           return SetupExpandableRow{title, summary, entries, copyButton};
                       }};
}

View EventFlowRow(const QString& title, bool isConnected) {
    const View mark = Symbol(isConnected ? "checkmark.square.fill" : "xmark.square.fill")
                          .foregroundColor(isConnected ? Palette::debugStatusSuccess : Palette::debugStatusError);
    // The mark has no words of its own, so the combined row gives its state as the accessibility
    // value.
    return HStack({Text(title).foregroundColor(Palette::debugSlate), Spacer(), mark})
        .font(TextStyle::subheadline)
        .padding()
        .background(Palette::debugWhite)
        .accessibilityCombined()
        .accessibilityValue(localized(isConnected ? "Connected" : "Not connected"));
}

} // namespace kestrelon
