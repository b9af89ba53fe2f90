/*
 * Joins an app window, a local server that serves a nudge file, and an SDK pointed at that server,
 * then shows nudges on request or saves pictures of them. The constructor needs the file before
 * the server and the server before the SDK, because each is built from the one before. To take a
 * picture, the code grabs the app without the nudge, shows the nudge, waits until it is really
 * drawn and saves the settled window. Gallery and kind pictures first close whatever is open.
 * Problems such as an unhandled link or a nudge that doesn't appear are thrown as
 * std::runtime_error.
 */
#include "Demo.h"

#include "NudgesPage.h"
#include "Screenshots.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>

#include <iostream>

namespace demo {
namespace {

QJsonObject answerOfServer(QJsonObject nudges, const Options& options) {
    // `nudges` is a copy, so the flag reaches the server's answer but not `file_.json`. Without
    // the option, the file's own value stands.
    if (options.isTestUser)
        nudges["isTestUser"] = true;
    return nudges;
}

QWidget* declareAnchor(QWidget* forecast) {
    return kestrelon::kestrelonView(forecast, "forecast");
}

// The kind of nudge as the nudge file's reference names it: a carousel, or the form factor of the first step.
QString kindOf(const QJsonObject& nudge) {
    // The flag wins over the form factor of the steps. A nudge without steps yields an empty
    // string, since Qt's JSON lookups give undefined values instead of failing.
    if (nudge["isCarousel"].toBool())
        return "carousel";
    return nudge["steps"].toArray().at(0)["formFactor"]["type"].toString();
}

// As a screen reader or a host's UI test would: the first element of that name that can be pressed.
bool press(QAccessibleInterface* element, const QString& name) {
    // Qt returns null for an object without an accessible interface, so both the first call and
    // the recursion can arrive here with nothing.
    if (!element)
        return false;
    // An element with the right name but no actions, such as a plain label, doesn't end the
    // search; its children are tried next.
    if (element->text(QAccessible::Name) == name && element->actionInterface()) {
        element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }
    for (int index = 0; index < element->childCount(); ++index)
        if (press(element->child(index), name))
            return true;
    return false;
}

// The part of the window that the SDK draws in and that differs from the bare app, with a margin, at 60 %.
QImage nudgePart(QWidget& window, const QImage& picture, const QImage& bareApp) {
    // Unites the visible hosting views in window coordinates. The class name is compared by its
    // end because Qt reports it with its namespace.
    QRect drawnIn;
    for (const QWidget* child : window.findChildren<QWidget*>())
        if (child->isVisible() && QByteArray(child->metaObject()->className()).endsWith("HostingView"))
            drawnIn |= QRect(child->mapTo(&window, QPoint()), child->size());
    // Widgets are measured in logical pixels, the grabbed picture in device pixels. At a ratio of
    // 2, a view of 100 x 50 at (10, 20) becomes 200 x 100 at (20, 40).
    const qreal ratio = picture.devicePixelRatio();
    const QRect area(drawnIn.topLeft() * ratio, drawnIn.size() * ratio);
    QRect changed;
    // A hosting view can be larger than what it draws, so the area shrinks to the pixels that
    // differ. Changes of the app outside the views don't count. Both pictures must have the same
    // size.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixel(x, y) != bareApp.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    const int margin = qRound(16 * ratio);
    // Cut to the picture's bounds, because QImage::copy would fill anything beyond them with blank
    // pixels.
    const QImage part = picture.copy(changed.adjusted(-margin, -margin, margin, margin) & picture.rect());
    // Dividing by the ratio gives the same output size on any screen: 400 x 200 device pixels at a
    // ratio of 2 become 120 x 60.
    return part.scaled(part.size() * 0.6 / ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

Demo::Demo(Options options)
    : options_(std::move(options)), file_(NudgeFile::read(options_.nudgesPath)),
      server_(answerOfServer(file_.json, options_)), window_(declareAnchor) {
    // The window's page can be gone by the time a late event arrives, so the event handler holds a
    // QPointer, which turns null when the page is deleted.
    const QPointer page = new NudgesPage(file_, [this](const QString& key) { show(key); });
    window_.addScreen("Nudges", page);
    window_.resize(options_.size);
    window_.show();

    // Integrations are called on the engine's thread.
    const auto onEvent = [page](const QString& type, const QVariantMap& properties) {
        // Moves the event to the main thread, where widgets may be touched. The page is tested
        // there and not before the hop, as it could be deleted in between.
        QMetaObject::invokeMethod(qApp, [=] { page ? page->addEvent(type, properties) : void(); });
    };
    engagement_ = (options_.usesPlugin ? Engagement::asPlugin : Engagement::standalone)(server_.origin(), onEvent);

    auto* sdk = engagement_.sdk.get();
    sdk->setThemeMode(options_.isDark ? kestrelon::ThemeMode::dark : kestrelon::ThemeMode::light);
    sdk->setRouter([this](const QString& screen) { window_.showScreen(screen); });
    sdk->addCallback("saveDate", [page] { page->addEvent("Callback saveDate"); });
    // Reports the screen that is already showing; the connection below only hears of later changes
    // and ends with `connections_`.
    sdk->screen(window_.screenName());
    QObject::connect(&window_, &WayfarerWindow::screenChanged, &connections_,
                     [this, sdk] { sdk->screen(window_.screenName()); });
}

// A link and a key can both be given, and the link is handled first. "App Opened" is tracked only
// in a plain run: no key, link, screenshot path or test user.
void Demo::start() {
    if (!options_.link.isEmpty() && !engagement_.sdk->handleUrl(options_.link))
        throw std::runtime_error("the SDK does not handle the link " + options_.link.toString().toStdString());
    if (!options_.keyToShow.isEmpty())
        show(file_.entry(options_.keyToShow).key);
    else if (options_.link.isEmpty() && options_.screenshotPath.isEmpty() && !options_.isTestUser)
        engagement_.track("App Opened");
}

void Demo::show(const QString& key) {
    window_.showScreen("Home"); // The anchors are there.
    engagement_.sdk->show(key);
}

void Demo::saveScreenshot(const QString& path) {
    // Has to be grabbed before `start`, which may already bring up the nudge that this picture is
    // compared with.
    const QImage bareApp = window_.grab().toImage();
    start();
    if (!options_.keyToShow.isEmpty())
        waitForNudge(options_.keyToShow, bareApp);
    savePng(settledPicture(window_), path);
}

void Demo::saveGallery(const QString& folder) {
    QDir().mkpath(folder);
    for (const auto& entry : std::as_const(file_.entries)) {
        // Without this, the previous nudge would be part of the next `bareApp`.
        engagement_.sdk->closeAll();
        const QImage bareApp = settledPicture(window_);
        show(entry.key);
        waitForNudge(entry.key, bareApp);
        // Replaces everything except word characters and hyphens, so that a key such as "promo/a
        // b" becomes promo_a_b.png and not a path into another folder.
        const QString fileName = QString(entry.key).replace(QRegularExpression("[^\\w-]"), "_") + ".png";
        savePng(settledPicture(window_), QDir(folder).filePath(fileName));
    }
    std::cout << "Saved " << file_.entries.size() << " screenshots in " << qPrintable(QDir(folder).canonicalPath())
              << "\n";
}

void Demo::saveKindPictures(const QString& folder) {
    QDir().mkpath(folder);
    QStringList kinds;
    for (const auto& value : file_.json["nudges"].toArray()) {
        const QJsonObject nudge = value.toObject();
        const QString kind = kindOf(nudge);
        // The first nudge of each kind in the file stands for its kind, which also names the
        // picture.
        if (kinds.contains(kind))
            continue;
        kinds.append(kind);
        const QString key = nudge["flagKey"].toString();
        engagement_.sdk->closeAll();
        const QImage bareApp = settledPicture(window_);
        show(key);
        waitForNudge(key, bareApp);
        // A tooltip shows its marker first; the picture is of the tooltip that it opens.
        if (kind == "tooltip" &&
            !waitFor([&] { return press(QAccessible::queryAccessibleInterface(&window_), "More information"); }))
            throw std::runtime_error("the marker of \"" + key.toStdString() + "\" could not be pressed");
        savePng(nudgePart(window_, settledPicture(window_), bareApp), QDir(folder).filePath(kind + ".png"));
    }
    std::cout << "Saved pictures of " << qPrintable(kinds.join(", ")) << " in "
              << qPrintable(QDir(folder).canonicalPath()) << "\n";
}

// The engine's word is not enough: something must have been drawn, too.
void Demo::waitForNudge(const QString& key, const QImage& bareApp) {
    // The SDK lists nudges by variant id, so the key is translated once, before the waiting
    // starts.
    const auto isShown = [id = file_.entry(key).variantId](const kestrelon::GuideOrSurvey& nudge) {
        return nudge.id == id && nudge.status == kestrelon::GuideOrSurveyStatus::visible;
    };
    // The window is grabbed only once the engine reports the nudge as visible, which spares a
    // picture on the earlier attempts.
    if (!waitFor([&] {
            return std::ranges::any_of(engagement_.sdk->list(), isShown) && window_.grab().toImage() != bareApp;
        }))
        throw std::runtime_error("the nudge \"" + key.toStdString() + "\" did not appear");
}

} // namespace demo
