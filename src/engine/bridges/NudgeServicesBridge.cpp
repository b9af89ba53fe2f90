#include "engine/bridges/NudgeServicesBridge.h"

#include "engine/AppStoreReview.h"
#include "engine/DeviceProperties.h"
#include "engine/bridges/DelegateCalls.h"
#include "engine/bridges/HeldTheme.h"
#include "engine/bridges/LinkExecutable.h"
#include "engine/js/JSContext.h"
#include "model/Nudge.h"
#include "model/SurveyResponse.h"
#include "platform/FreedMemory.h"
#include "platform/RunLoop.h"
#include "platform/host/Controls.h"
#include "platform/host/LastColorScheme.h"
#include "support/JsonReader.h"
#include "targeting/TargetLookup.h"
#include "theme/NudgeTheme.h"

#include <kestrelon/FlutterElementStore.h>
#include <kestrelon/KestrelonLogger.h>

#include <QJsonDocument>
#include <QScopeGuard>

#include <atomic>

namespace kestrelon {
namespace {

using Delegate = std::weak_ptr<EngineDelegate>;

void render(EngineDelegate& sdk, const Nudge& nudge, int stepIndex, const ThemeData& theme,
            const SurveyResponses& answers) {
    logger()->debug("Rendering nudge on UI thread");
    const FormFactorType formFactorType = nudge.steps[stepIndex].formFactor.type();
    sdk.renderNudge(nudge, stepIndex, NudgeTheme::resolve(theme, std::nullopt, formFactorType), answers);
    logger()->debug("Nudge displayed successfully");
}

bool refuseRender(const QString& reason) {
    logger()->warn("Nudge rendering failed: " + reason);
    return false;
}

// A theme as the renders that name it draw it: prepared at once, or later by the background queue, while the renders
// wait in the engine's outbox.
struct PreparedTheme {
    ThemeData data; // written before `isReady`, and read only after it
    std::atomic<bool> isReady = false;
};

std::shared_ptr<PreparedTheme> preparedNow(const QJsonObject& definition) {
    auto prepared = std::make_shared<PreparedTheme>();
    prepared->data = ThemeData::prepare(definition);
    prepared->isReady = true;
    return prepared;
}

// The definition that the engine's text of `{mode, theme}` would have been.
QJsonObject definitionOf(const HeldTheme& held, const QString& mode) {
    return {{"mode", mode}, {"theme", held.value()}};
}

// A theme of many MiB takes a second or two to parse and prepare, which is the background queue's time, not the
// engine's. What it holds is let go of there too.
std::shared_ptr<PreparedTheme> preparedLater(std::shared_ptr<const HeldTheme> held, const QString& mode) {
    auto prepared = std::make_shared<PreparedTheme>();
    backgroundQueue().post([prepared, held = std::move(held), mode]() mutable {
        // A theme that no render waits for, and that the engine has replaced, is never drawn.
        if (prepared.use_count() == 1)
            return;
        // The file was read and let go of on other threads, whose free memory this one's allocations do not reuse:
        // handed back to the system first, it leaves the peak at what the theme itself needs.
        handBackFreedMemory();
        // The renders that wait for it are let go however it goes, and what the engine sent after them with them.
        const auto letGo = qScopeGuard([&prepared] {
            prepared->isReady = true;
            EngineOutbox::wake();
        });
        try {
            prepared->data = ThemeData::prepared(definitionOf(*std::exchange(held, {}), mode));
        } catch (...) {
            logger()->error(
                "A theme of the nudge file could not be prepared: its steps are drawn with the default theme");
        }
    });
    return prepared;
}

// The theme of the last render whose theme came apart from its request, under the number that the engine gave it.
struct SentTheme {
    std::optional<double> number;
    std::shared_ptr<PreparedTheme> theme;
};

std::optional<QJsonObject> parsedObject(const JSValue& text, qsizetype* size = nullptr) {
    QJsonDocument document;
    text.readUtf8([&document, size](QByteArrayView bytes) {
        document = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (size)
            *size += bytes.size();
    });
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

// The holder of a nudge file's theme that came beside the request, or null.
std::shared_ptr<const HeldTheme> heldTheme(const JSArguments& arguments) {
    const std::any held = arguments.context().held(arguments[1]);
    const auto* theme = std::any_cast<std::shared_ptr<const HeldTheme>>(&held);
    return theme ? *theme : nullptr;
}

bool hasTheme(const QJsonObject& request, const JSArguments& arguments) {
    if (request.contains("theme"))
        return request["theme"].isObject();
    return request["themeNumber"].isDouble() && (arguments[1].tag() == JSTag::string || heldTheme(arguments));
}

// The request's own theme, or the one that came beside it: its JSON text, or the holder of a nudge file's theme with
// the mode in the request. The engine gives that one a number, which it changes whenever the theme does, so that a
// theme of many megabytes is parsed and prepared once however often it is drawn. Null when the text beside the request
// is no JSON object.
std::shared_ptr<PreparedTheme> themeOf(const QJsonObject& request, const JSArguments& arguments, SentTheme& sent,
                                       qsizetype& read) {
    if (request.contains("theme"))
        return preparedNow(request["theme"].toObject());
    if (const double number = request["themeNumber"].toDouble(); sent.number != number) {
        if (auto held = heldTheme(arguments)) {
            sent = {number, preparedLater(std::move(held), request["themeMode"].toString())};
        } else {
            const auto theme = parsedObject(arguments[1], &read);
            if (!theme)
                return nullptr;
            sent = {number, preparedNow(*theme)};
        }
    }
    return sent.theme;
}

bool acceptRender(const Delegate& delegate, const QJsonObject& request, const JSArguments& arguments, SentTheme& sent,
                  qsizetype& read) {
    const auto stepIndex = JsonReader(request).lenient<qint64>("stepIndex");
    if (!request["nudge"].isObject() || !stepIndex || !hasTheme(request, arguments))
        return refuseRender("missing or invalid nudge parameters");
    try {
        const auto nudge = JsonReader(request["nudge"]).as<Nudge>();
        if (*stepIndex < 0 || *stepIndex >= nudge.steps.size())
            return refuseRender("Invalid step index");
        // The references of a theme are resolved off the main thread, so that a theme of thousands of variables keeps
        // it waiting no longer than their conversion takes.
        const auto theme = themeOf(request, arguments, sent, read);
        if (!theme)
            return refuseRender("missing or invalid nudge parameters");
        // Only what is decoded crosses to the main thread: the request holds every text at its full length.
        postToDelegate(
            delegate,
            [nudge, index = static_cast<int>(*stepIndex), theme,
             answers = decodeSurveyResponses(request["surveyResponses"].toObject())](EngineDelegate& sdk) {
                render(sdk, nudge, index, theme->data, answers);
            },
            [theme] { return theme->isReady.load(); }, EngineOutbox::Supersedes{nudge.variantId, true});
        return true;
    } catch (const DecodingError& error) {
        return refuseRender("error initializing Nudge " + error.description());
    }
}

// The request as JSON text, and beside it the theme's text or holder when the request has a "themeNumber" in its place.
ConvertibleWithJavascript renderNudge(const Delegate& delegate, const std::shared_ptr<SentTheme>& sent,
                                      const JSArguments& arguments) {
    // Read from the engine's own bytes: a request may carry tens of megabytes of text, which as UTF-16 and again as
    // UTF-8 would cost several times their size.
    qsizetype read = 0;
    auto request = parsedObject(arguments[0], &read);
    if (!request)
        return failWith("Failed to parse arguments JSON for renderNudge", false);
    logger()->debug("Starting to render nudge");
    const bool isAccepted = acceptRender(delegate, *std::exchange(request, {}), arguments, *sent, read);
    // The main thread lays the step out next, while what parsing its texts and theme took here lies free.
    if (read >= smallestHandedBack)
        handBackFreedMemory();
    return isAccepted;
}

ConvertibleWithJavascript closeStep(const Delegate& delegate, const JSArguments& arguments) {
    const auto text = arguments[0].toString();
    if (!text || !arguments[1].toDouble())
        return failWith("Failed to perform closeStep, invalid parameters", false);
    try {
        auto nudge = decodeJson<Nudge>(*text);
        // A close that takes the place of a render which never ran closes a nudge that was never drawn, not one that
        // has gone missing.
        const auto hasDroppedRender = std::make_shared<bool>(false);
        const EngineOutbox::Supersedes closing{nudge.variantId, false, hasDroppedRender};
        postToDelegate(
            delegate,
            [nudge = std::move(nudge), hasDroppedRender](EngineDelegate& sdk) {
                if (*hasDroppedRender)
                    sdk.closeStepOfDroppedRender(nudge);
                else
                    sdk.closeStep(nudge);
            },
            {}, closing);
        return true;
    } catch (const DecodingError&) {
        return failWith("Failed to perform closeStep, unable to initialize nudge from string: " + *text, false);
    }
}

void click(const QString& selector) {
    if (FlutterElementStore::shared().triggerTap(selector))
        return logger()->log("clickElement forwarded to Flutter for selector: " + selector);
    if (QWidget* view = findTargetView(selector); view && sendTapAction(view))
        return logger()->log("clickElement performed successfully");
    logger()->error("Failed to perform clickElement, unable to find view with selector: " + selector);
}

ConvertibleWithJavascript clickElement(const Delegate& delegate, const JSArguments& arguments) {
    const auto selector = arguments[0].toString();
    if (!selector)
        return failWith("Failed to perform clickElement, invalid parameters", false);
    postToDelegate(delegate, [selector = *selector](EngineDelegate&) { click(selector); });
    return true;
}

ConvertibleWithJavascript appReviewExecutable(const Delegate& delegate, const JSArguments& arguments) {
    const auto text = arguments[0].toString();
    if (!text)
        return failWith("Failed to perform appReviewExecutable, invalid parameters", false);
    try {
        postToDelegate(delegate, [id = decodeJson<AppReviewAction>(*text).appStoreId](EngineDelegate&) {
            requestAppStoreReview(id);
        });
        return true;
    } catch (const DecodingError& error) {
        return failWith(
            "Failed to perform appReviewExecutable, unable to decode app review action: " + error.description(), false);
    }
}

QString getDefaultUIMode(const JSArguments&) {
    return lastColorScheme() == ColorScheme::dark ? "darkMode" : "lightMode";
}

QString supportedBreakingFeatures(const JSArguments&) {
    return R"(["0001","0002","0003","0004","0006","0007"])";
}

} // namespace

NudgeServicesBridge::NudgeServicesBridge(JSContext& context, const Delegate& delegate)
    : NativeBridge(context, "nudgeServices") {
    addFunction({"clickElement", 1, std::bind_front(clickElement, delegate)});
    addFunction({"getDefaultUIMode", 0, getDefaultUIMode});
    addFunction({"closeStep", 2, std::bind_front(closeStep, delegate)});
    addFunction({"linkExecutable", 2, std::bind_front(linkExecutable, delegate)});
    addFunction({"appReviewExecutable", 1, std::bind_front(appReviewExecutable, delegate)});
    addFunction({"renderNudge", 2, std::bind_front(renderNudge, delegate, std::make_shared<SentTheme>())});
    addFunction({"supportedBreakingFeatures", 0, supportedBreakingFeatures});
    addFunction({"enrichUser", 0, [](const JSArguments&) { return deviceProperties(); }});
}

} // namespace kestrelon
