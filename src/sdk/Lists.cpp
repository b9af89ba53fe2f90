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

// Reads the answer as the engine's JSON.stringify writes it: no space, the keys in the order that the engine gives
// them. Tens of thousands of items are then read in a few milliseconds, where a JSON document and the decoder take
// several times as long as the engine's own work. Anything else gives nothing, and the decoder reads the answer.
class PlainAnswer {
public:
    explicit PlainAnswer(QStringView text) : text_(text) {}

    bool expect(QStringView literal) {
        if (!text_.sliced(at_).startsWith(literal))
            return false;
        at_ += literal.size();
        return true;
    }

    bool isAtEnd() const { return at_ == text_.size(); }

    std::optional<qint64> integer() {
        const qsizetype start = at_;
        if (at_ < text_.size() && text_[at_] == u'-')
            ++at_;
        const qsizetype digits = at_;
        while (at_ < text_.size() && text_[at_].isDigit() && text_[at_].unicode() < 0x80 && at_ - digits < 18)
            ++at_;
        if (at_ == digits || (text_[digits] == u'0' && at_ - digits > 1) ||
            (at_ < text_.size() && (text_[at_].isDigit() || text_[at_] == u'.' || text_[at_] == u'e')))
            return std::nullopt;
        return text_.sliced(start, at_ - start).toLongLong();
    }

    // `known` is a text that the string may be, which is then given back in place of a new copy.
    std::optional<QString> string(const QString* known = nullptr) {
        if (!expect(u"\""))
            return std::nullopt;
        QString value;
        for (qsizetype runStart = at_; at_ < text_.size(); ++at_) {
            const char16_t unit = text_[at_].unicode();
            if (unit == u'"') {
                const QStringView run = text_.sliced(runStart, at_ - runStart);
                if (known && value.isEmpty() && run == *known) {
                    ++at_;
                    return *known;
                }
                value.append(run);
                ++at_;
                return value;
            }
            if (unit != u'\\')
                continue;
            value.append(text_.sliced(runStart, at_ - runStart));
            if (++at_ == text_.size())
                return std::nullopt;
            static constexpr std::u16string_view escapes = u"\"\\/bfnrt", meanings = u"\"\\/\b\f\n\r\t";
            if (const auto found = escapes.find(text_[at_].unicode()); found != std::u16string_view::npos) {
                value.append(QChar(meanings[found]));
            } else {
                // A surrogate in an escape is a lone one, which the decoder treats its own way.
                const auto code = text_[at_] == u'u' ? hexUnit(at_ + 1) : std::nullopt;
                if (!code || QChar::isSurrogate(*code))
                    return std::nullopt;
                value.append(QChar(*code));
                at_ += 4;
            }
            runStart = at_ + 1;
        }
        return std::nullopt;
    }

private:
    std::optional<char16_t> hexUnit(qsizetype from) const {
        if (from + 4 > text_.size())
            return std::nullopt;
        char16_t code = 0;
        for (const QChar digit : text_.sliced(from, 4)) {
            const int value = QStringView(&digit, 1).toInt(nullptr, 16);
            if (digit.unicode() >= 0x80 || !isxdigit(digit.unicode()))
                return std::nullopt;
            code = char16_t(code * 16 + value);
        }
        return code;
    }

    QStringView text_;
    qsizetype at_ = 0;
};

// `before` is the item in the same place of the last answer, if there was one.
std::optional<GuideOrSurvey> listedItem(PlainAnswer& in, const GuideOrSurvey* before) {
    GuideOrSurvey item;
    if (!in.expect(u"{\"id\":"))
        return std::nullopt;
    const auto id = in.integer();
    if (!id)
        return std::nullopt;
    if (in.expect(u",\"status\":\"visible\""))
        item.status = GuideOrSurveyStatus::visible;
    else if (in.expect(u",\"status\":\"active\""))
        item.status = GuideOrSurveyStatus::active;
    else
        return std::nullopt;
    const auto step = in.expect(u",\"step\":") ? in.integer() : std::nullopt;
    auto title = step && in.expect(u",\"title\":") ? in.string(before ? &before->title : nullptr) : std::nullopt;
    if (!title || !in.expect(u"}"))
        return std::nullopt;
    item.id = *id;
    item.step = *step;
    item.title = *std::move(title);
    return item;
}

std::optional<GuideOrSurvey> guideOrSurveyItem(PlainAnswer& in, const GuideOrSurvey* before) {
    const auto id = in.expect(u"{\"variantId\":") ? in.integer() : std::nullopt;
    auto title = id && in.expect(u",\"title\":") ? in.string(before ? &before->title : nullptr) : std::nullopt;
    const auto step = title && in.expect(u",\"lifeCycleState\":{\"currentStep\":") ? in.integer() : std::nullopt;
    if (!step || !in.expect(u"}}"))
        return std::nullopt;
    return GuideOrSurvey{.id = *id, .status = GuideOrSurveyStatus::active, .step = *step, .title = *std::move(title)};
}

// An answer read just before, most of whose titles are often the same in the same places, lends them to this one:
// tens of thousands of titles are then not made again.
std::optional<QList<GuideOrSurvey>> readPlainly(const QString& answer, bool isFromList,
                                                const QList<GuideOrSurvey>& before) {
    PlainAnswer in(answer);
    QList<GuideOrSurvey> list;
    list.reserve(before.size());
    if (!in.expect(u"["))
        return std::nullopt;
    if (in.expect(u"]"))
        return in.isAtEnd() ? std::optional(list) : std::nullopt;
    do {
        const GuideOrSurvey* inPlace = list.size() < before.size() ? &before[list.size()] : nullptr;
        auto item = isFromList ? listedItem(in, inPlace) : guideOrSurveyItem(in, inPlace);
        if (!item)
            return std::nullopt;
        list.append(*std::move(item));
    } while (in.expect(u","));
    if (!in.expect(u"]") || !in.isAtEnd())
        return std::nullopt;
    return list;
}

template <class Item>
QList<GuideOrSurvey> decodeList(const std::optional<QString>& answer, const QString& failure) {
    if (!answer || *answer == u"undefined")
        return {};
    // A host may list at every turn of its loop, and the answer for tens of thousands of nudges takes a while to
    // read: one like the last that was read on this thread is not read again.
    thread_local std::pair<QString, QList<GuideOrSurvey>> last;
    if (*answer == last.first)
        return last.second;
    if (auto plain = readPlainly(*answer, std::is_same_v<Item, ListedItem>, last.second)) {
        last = {*answer, *plain};
        return *std::move(plain);
    }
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
