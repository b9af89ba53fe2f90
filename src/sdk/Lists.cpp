#include "sdk/KestrelonEngagementImpl.h"

#include "sdk/CallTrace.h"
#include "support/JsonReader.h"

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

template <class Item>
QList<GuideOrSurvey> decodeList(const std::optional<QString>& answer, const QString& failure) {
    if (!answer || *answer == u"undefined")
        return {};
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
