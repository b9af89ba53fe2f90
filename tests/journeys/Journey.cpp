/*
 * Builds nudges for the journey tests and turns the events that the SDK sent into short lines to
 * compare. A test composes steps with the builders and passes them to start, which serves them
 * before it boots the SDK. It then acts through tap and reads the outcome from story.
 */
#include "Journey.h"

namespace kestrelon::test {
namespace {

// For example, "[Lumivo] Nudge Viewed" with step_index 0 becomes "Viewed 0". Events with a
// block_id give "name block=answer" instead.
QString summary(const SdkFixture::Event& event) {
    const QVariantMap& properties = event.properties;
    const QString name = QString(event.type).remove(QRegularExpression(R"(^\[Lumivo\] (Nudge |Question )?)"));
    if (properties.contains("block_id")) {
        // A text converts to a list of one, and other_text is added after the chosen values. A
        // number converts to an empty list, hence the fallback to toString.
        const QStringList values = properties["value"].toStringList() + properties["other_text"].toStringList();
        const QString answer = values.isEmpty() ? properties["value"].toString() : values.join(',');
        return QString("%1 %2=%3").arg(name, properties["block_id"].toString(), answer);
    }
    // A url wins over the step index where an event has both.
    return name + ' ' + properties.value("url", properties["step_index"]).toString();
}

} // namespace

QJsonObject Journey::step(const QString& title, const QJsonObject& formFactor, const QList<QJsonObject>& content) {
    return stepJson(formFactor, content, {{"title", title}});
}

QJsonObject Journey::button(const QString& label, const QString& actionJson) {
    return buttonJson(label, {}, {{"action", json(actionJson)}});
}

QJsonObject Journey::openPin(const QString& anchor, const QJsonObject& extra) {
    return pinJson(anchor, merged({{"isOpenByDefault", true}, {"position", "bottom"}}, extra));
}

QJsonObject Journey::markedTooltip(const QString& anchor) {
    const QJsonValue positioning = json(R"({"position": "right", "offset": {"x": "-40", "y": "0"}})");
    return tooltipJson(anchor,
                       {{"marker", markerJson("icon", {{"icon", "helpCircle"}, {"positioning", positioning}})}});
}

void Journey::start(const QList<QJsonObject>& steps, const QJsonObject& extra) {
    sdk.serve({nudgeJson(steps, extra)}, {{"theme", themeJson()}});
    sdk.boot();
}

void Journey::tap(const QString& name) const {
    screen.click(name);
    advanceClock(1s);
}

QStringList Journey::story() const {
    QStringList lines;
    std::ranges::transform(sdk.events(), std::back_inserter(lines), summary);
    return lines;
}

} // namespace kestrelon::test
