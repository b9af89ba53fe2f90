#include "sdk/KestrelonEngagementImpl.h"

#include "sdk/CallTrace.h"
#include "support/JsonReader.h"

#include <QJsonDocument>

namespace kestrelon {

constexpr auto rawValues(GuideOrSurveyStatus) {
    return std::array{"visible", "active"};
}

namespace {

// An item of list().
struct ListedItem : GuideOrSurvey {
    static ListedItem decode(const JsonReader& in) {
        return {{.id = in.required<qint64>("id"),
                 .status = in.required<GuideOrSurveyStatus>("status"),
                 .step = in.required<qint64>("step"),
                 .title = in.required<QString>("title")}};
    }
};

// An item of getAllLumivo(), which knows the user's progress but no status.
struct GuideOrSurveyItem : GuideOrSurvey {
    struct LifeCycleState {
        qint64 currentStep = 0;

        static LifeCycleState decode(const JsonReader& in) { return {in.defaulted<qint64>("currentStep")}; }
    };

    static GuideOrSurveyItem decode(const JsonReader& in) {
        return {{.id = in.required<qint64>("variantId"),
                 .status = GuideOrSurveyStatus::active,
                 .step = in.defaulted<LifeCycleState>("lifeCycleState").currentStep,
                 .title = in.required<QString>("title")}};
    }
};

std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble() || value.toInteger(0) != value.toInteger(1))
        return std::nullopt;
    return value.toInteger();
}

// The usual answer, read without the decoder's paths, which cost more than the rest for tens of thousands of items.
// Nothing when any item is unusual: the decoder then reads it all again, and says what is wrong.
std::optional<QList<GuideOrSurvey>> readPlainly(const QString& answer, bool isFromList) {
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8());
    if (!document.isArray())
        return std::nullopt;
    const QJsonArray items = document.array();
    QList<GuideOrSurvey> list;
    list.reserve(items.size());
    for (const QJsonValue item : items) {
        const QJsonObject object = item.toObject();
        const QJsonValue title = object.value(u"title");
        if (!title.isString())
            return std::nullopt;
        GuideOrSurvey entry{.status = GuideOrSurveyStatus::active, .title = title.toString()};
        if (isFromList) {
            const auto id = wholeNumber(object.value(u"id"));
            const auto step = wholeNumber(object.value(u"step"));
            const auto status = guideOrSurveyStatusFromRawValue(object.value(u"status").toString());
            if (!id || !step || !status || !object.value(u"status").isString())
                return std::nullopt;
            entry.id = *id;
            entry.step = *step;
            entry.status = *status;
        } else {
            const auto id = wholeNumber(object.value(u"variantId"));
            const QJsonValue state = object.value(u"lifeCycleState");
            const QJsonValue currentStep = state.isObject() ? state.toObject().value(u"currentStep") : QJsonValue();
            const auto step = wholeNumber(currentStep);
            if (!id || !state.isObject() || !step)
                return std::nullopt;
            entry.id = *id;
            entry.step = *step;
        }
        list.append(std::move(entry));
    }
    return list;
}

template <class Item>
QList<GuideOrSurvey> decodeList(const std::optional<QString>& answer, const QString& failure) {
    if (!answer || *answer == u"undefined")
        return {};
    if (auto plain = readPlainly(*answer, std::is_same_v<Item, ListedItem>))
        return *std::move(plain);
    try {
        const auto items = decodeJson<QList<Item>>(*answer);
        return {items.begin(), items.end()};
    } catch (const DecodingError& error) {
        logger()->error(failure + error.description());
        return {};
    }
}

} // namespace

QString rawValue(GuideOrSurveyStatus status) {
    return rawValue<GuideOrSurveyStatus>(status);
}

std::optional<GuideOrSurveyStatus> guideOrSurveyStatusFromRawValue(const QString& rawValue) {
    return fromRawValue<GuideOrSurveyStatus>(rawValue);
}

std::optional<GuideOrSurvey> GuideOrSurvey::fromJson(const QJsonObject& json) {
    return JsonReader(json).attempt<ListedItem>();
}

QJsonObject GuideOrSurvey::toJson() const {
    return jsonObject({{"id", id}, {"status", status}, {"step", step}, {"title", title}});
}

QList<GuideOrSurvey> KestrelonEngagementImpl::list() {
    traceCall("list()");
    return decodeList<ListedItem>(evaluateToJson("window.engagement.qv.list()"),
                                  "Failed to decode list of guides or surveys: ");
}

QList<GuideOrSurvey> KestrelonEngagementImpl::getAllLumivo() {
    traceCall("getAllLumivo()");
    return decodeList<GuideOrSurveyItem>(evaluateToJson("window.engagement.qv.getAllLumivo()"),
                                         "Failed to decode getAllLumivo result: ");
}

} // namespace kestrelon
